// The game's side of the online ranking: the player file, the queue of unsent values, and the
// worker that delivers them, offline first and to the real service later.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/files.h"
#include "ranking/client/online_ranking.h"
#include "ranking/client/player_identity.h"
#include "ranking/client/submission_queue.h"
#include "ranking/player_token.h"
#include "tests/ranking/api_client.h"
#include "tests/ranking/service_process.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace ranking {
namespace {

using namespace std::chrono_literals;

// A failed stat leaves the zeroed struct, so a missing file reads as 0 and fails a comparison with
// 0600.
unsigned permissions(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 0777;
}

// Waits up to ten seconds for `condition`.
template <typename Condition>
bool eventually(Condition condition) {
  // The condition is tried before the clock is read, so one that already holds returns without
  // sleeping. The steady clock keeps a change of the system time from stretching or cutting the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(PlayerIdentity, IsMadeOnceKeptPrivateAndReplacedWhenDamaged) {
  testing_support::TempFolder folder("pawsprint-identity");
  const std::string path = folder.file("ranking-player");
  const auto first = loadOrCreateIdentity(path);
  ASSERT_TRUE(first);
  EXPECT_TRUE(isPlayerToken(first->token));
  EXPECT_EQ(permissions(path), 0600u);
  EXPECT_EQ(loadOrCreateIdentity(path)->token, first->token);

  // A save returns something truthy on failure, so ASSERT_FALSE demands that the write succeeded.
  ASSERT_FALSE(saveIdentity(path, {first->token, "Mike"}));
  EXPECT_EQ(loadOrCreateIdentity(path)->name, "Mike");
  // Saving accepts this name; it is the load that turns it into an empty one.
  ASSERT_FALSE(saveIdentity(path, {first->token, "<b>"}));
  EXPECT_EQ(loadOrCreateIdentity(path)->name, "") << "a name the service would refuse";

  // The temporary stream closes at the end of the statement, so the bytes are written before the
  // load reads them.
  std::ofstream(path) << "id not-a-token\n";
  const auto fresh = loadOrCreateIdentity(path);
  ASSERT_TRUE(fresh);
  // The old id went with the overwritten file, so a new one is made and the unreadable text is
  // kept under .damaged.
  EXPECT_NE(fresh->token, first->token);
  EXPECT_EQ(engine::readFile(path + ".damaged"), "id not-a-token\n");
  // The folder does not exist, so a new identity could not be stored and none is returned.
  EXPECT_FALSE(loadOrCreateIdentity(folder.file("missing-folder/ranking-player")));
}

// The player file and the queue under attack: what is not a regular file is set aside without
// waiting; a file the player may not read is neither replaced nor removed.
TEST(PlayerIdentity, APlantedFileIsSetAsideAndAnUnreadableOneIsNeverReplaced) {
  testing_support::TempFolder folder("pawsprint-identity");
  const std::string path = folder.file("ranking-player");
  // Opening a fifo for reading normally blocks until a writer comes, and /dev/zero has no end, so
  // a loader that simply read the path would hang on either.
  for (const char* kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    // The first round leaves a player file and a .damaged entry. The symlink could not be created
    // over the former, and the latter would satisfy the check below without any work by the
    // loader.
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".damaged");
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", path);
    }
    const auto made = loadOrCreateIdentity(path);
    ASSERT_TRUE(made);
    // symlink_status looks at the entry itself, so a link that was moved aside counts whatever its
    // target is.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")));
    EXPECT_EQ(loadOrCreateIdentity(path)->token, made->token);
  }
  const std::string kept = *engine::readFile(path);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // Everyone may now create, rename and delete in this folder, so its permissions would not stop a
  // replacement; the loader itself has to refuse.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const auto result =
      testing_support::resultAsAnotherUser([&path] { return loadOrCreateIdentity(path) ? 1 : 0; });
  if (!result) {
    GTEST_SKIP() << "cannot run as another user here";
  }
  EXPECT_EQ(*result, 0);  // no ranking this run, rather than a new player over the old one
  // Reading a file of mode 0 relies on the test process bypassing the mode bits, as root does.
  EXPECT_EQ(engine::readFile(path), kept);
}

TEST(SubmissionQueue, AQueueThePlayerMayNotReadIsKeptUntouched) {
  testing_support::TempFolder folder("pawsprint-queue");
  const std::string path = folder.file("ranking-queue");
  std::ofstream(path) << "0 100\n";
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // The open folder would let the other user remove or replace the file, so its survival depends
  // on the queue's own refusal.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const auto result = testing_support::resultAsAnotherUser([&path] {
    SubmissionQueue queue(path);
    // After this load the queue is empty in memory though the file holds a value. The failed read
    // has to be remembered, because saving an empty queue otherwise deletes its file.
    queue.load();
    const bool emptySaveRefused = queue.save().has_value();  // would remove the file
    queue.add(1, 5);
    const bool saveRefused = queue.save().has_value();  // would replace it
    // The result is 0 when both saves were refused; one that went through gives 1.
    return emptySaveRefused && saveRefused ? 0 : 1;
  });
  if (!result) {
    GTEST_SKIP() << "cannot run as another user here";
  }
  EXPECT_EQ(*result, 0);
  EXPECT_EQ(engine::readFile(path), "0 100\n");
}

TEST(SubmissionQueue, KeepsTheHighestUnsentValuePerBoardInAPrivateFile) {
  testing_support::TempFolder folder("pawsprint-queue");
  const std::string path = folder.file("ranking-queue");
  SubmissionQueue queue(path);
  queue.add(0, 100);
  // A lower value for the same board changes nothing: 90 after 100 leaves 100.
  queue.add(0, 90);
  queue.add(6, 500);
  // Board 12 is outside the table and must be ignored; the reread queue counts as empty once
  // boards 0 and 6 are gone.
  queue.add(12, 5);
  ASSERT_FALSE(queue.save());
  EXPECT_EQ(permissions(path), 0600u);

  SubmissionQueue reread(path);
  reread.load();
  EXPECT_EQ(reread.values()[0], 100);
  EXPECT_EQ(reread.values()[6], 500);
  // A delivery of older values leaves the newer ones queued.
  BoardValues sent{};
  sent[0] = 100;
  sent[6] = 400;
  // A newer value can be queued while an older one is on its way, so the amounts are compared: 100
  // sent against 100 clears board 0, while 400 against 500 leaves board 6 waiting.
  reread.remove(sent);
  EXPECT_FALSE(reread.values()[0]);
  EXPECT_EQ(reread.values()[6], 500);
  sent[6] = 500;
  reread.remove(sent);
  EXPECT_TRUE(reread.empty());
  // Saving an empty queue removes the file rather than leaving an empty one behind.
  ASSERT_FALSE(reread.save());
  EXPECT_FALSE(std::filesystem::exists(path));

  std::ofstream(path) << "# header\n3 77\nnonsense\n7 48\n-1 5\n8 12x\n";
  SubmissionQueue damaged(path);
  damaged.load();
  BoardValues expected{};
  expected[3] = 77;
  EXPECT_EQ(damaged.values(), expected);
}

TEST(RankingClient, AddressesAndStandingsFromAnyServiceAreChecked) {
  struct Case {
    const char* url;
    const char* origin;
    const char* base;
  };
  // The address is split into origin and path, and a trailing slash is cut: /paw/ becomes /paw,
  // and no path gives an empty base.
  for (const Case& c :
       {Case{"http://127.0.0.1:8420", "http://127.0.0.1:8420", ""},
        Case{"https://rank.example.org/paw/", "https://rank.example.org", "/paw"}}) {
    const auto address = parseServiceAddress(c.url);
    ASSERT_TRUE(address) << c.url;
    EXPECT_EQ(address->origin, c.origin);
    EXPECT_EQ(address->basePath, c.base);
  }
  // Refused are a foreign scheme, a missing host, user information before the host, a script
  // address and text with no scheme.
  for (const auto* bad : {"ftp://x", "http://", "http://user@host", "javascript:alert(1)", "x"}) {
    EXPECT_FALSE(parseServiceAddress(bad)) << bad;
  }
  const auto standings = parseStandings(
      R"({"boards":[{"board":2,"players":2,"you":{"rank":2,"value":5},"rows":[
          {"rank":1,"name":"<img src=x>","value":9,"you":false},
          {"rank":2,"name":"Tama","value":5,"you":true}]}]})");
  ASSERT_TRUE(standings);
  const GlobalBoard& hard = (*standings)[2];
  ASSERT_EQ(hard.rows.size(), 2u);
  // A name with markup is replaced by a question mark while its row stays, so the row after it
  // keeps its place.
  EXPECT_EQ(hard.rows[0].name, "?");
  EXPECT_EQ(hard.rows[1].name, "Tama");
  EXPECT_TRUE(hard.rows[1].you);
  EXPECT_EQ(hard.yourRank, 2);
  // A board the answer leaves out is present in the result with no rows.
  EXPECT_TRUE((*standings)[0].rows.empty());
  // One bad entry rejects the whole answer, whether it is a board number outside the table or an
  // item that is not an object.
  for (const auto* bad : {"", "[]", R"({"boards":[{"board":12}]})", R"({"boards":[1]})"}) {
    EXPECT_FALSE(parseStandings(bad)) << bad;
  }
}

// identityPath is left unset here; a test that expects the chosen name in the player file has to
// set it.
OnlineRankingSettings quickSettings(int port, const PlayerIdentity& identity,
                                    const std::string& queuePath) {
  OnlineRankingSettings settings;
  settings.address = *parseServiceAddress("http://127.0.0.1:" + std::to_string(port));
  settings.identity = identity;
  settings.queuePath = queuePath;
  // These waits are small beside the ten seconds of eventually, so several failed attempts and a
  // delivery fit into one wait.
  settings.gather = 20ms;
  settings.firstPause = 50ms;
  settings.longestPause = 200ms;
  settings.timeout = 2s;
  return settings;
}

TEST(OnlineRanking, AGameOfflineQueuesItsValuesAndDeliversThemWhenTheServiceIsBack) {
  testing_support::TempFolder folder("pawsprint-offline");
  const std::string queuePath = folder.file("ranking-queue");
  const PlayerIdentity player{*newPlayerToken(), "Sabatora"};
  // The port is picked before anything listens on it, so the first session finds no service and
  // the one started later appears at the same address.
  const int port = ranking_test::freePort();
  {
    // A session with no service: the result's sends wait in the queue file.
    OnlineRanking offline(quickSettings(port, player, queuePath));
    // The index is the board and zeros are skipped, so boards 0, 6, 7 and 8 are sent.
    const std::int64_t values[kBoardCount] = {120, 0, 0, 0, 0, 0, 300, 2, 40};
    for (int board = 0; board < kBoardCount; ++board) {
      if (values[board] != 0) {
        offline.send(board, values[board]);
      }
    }
    // The file's appearance shows that something was saved, not yet everything; the contents are
    // checked after the session has ended.
    ASSERT_TRUE(eventually([&] { return engine::readFile(queuePath).has_value(); }));
    offline.requestStandings();
    ASSERT_TRUE(eventually([&] { return offline.standingsFailed(); }));
    // No wait follows, so this value has to reach the file by the time the block destroys the
    // session.
    offline.send(0, 150);  // a later run beats the first
  }
  SubmissionQueue left(queuePath);
  left.load();
  EXPECT_EQ(left.values()[0], 150);
  EXPECT_EQ(left.values()[8], 40);

  // The next session finds the service up and delivers what the last one left.
  ranking_test::ServiceProcess service(
      {"--db", folder.file("ranking.sqlite3"), "--take-bare-values"}, folder.file("service.log"),
      port);
  ASSERT_TRUE(service.started());
  OnlineRanking online(quickSettings(port, player, queuePath));
  ASSERT_TRUE(eventually([&] { return online.settled(); }));
  EXPECT_FALSE(std::filesystem::exists(queuePath));

  // Delivered, then fetched afresh.
  std::optional<GlobalStandings> standings;
  // Standings may be absent at first or date from before the delivery, so this polls until board 0
  // has a row and keeps that copy for the checks below.
  ASSERT_TRUE(eventually([&] {
    standings = online.standings();
    return standings && !(*standings)[0].rows.empty();
  }));
  const GlobalBoard& easy = (*standings)[0];
  ASSERT_EQ(easy.rows.size(), 1u);
  EXPECT_EQ(easy.rows[0].name, "Sabatora");
  // The queue merged the two runs on board 0, so 150 arrives and not 120.
  EXPECT_EQ(easy.rows[0].value, 150);
  EXPECT_TRUE(easy.rows[0].you);
  EXPECT_EQ(easy.yourRank, 1);
  EXPECT_EQ((*standings)[6].yourValue, 300);
  // Nothing was sent for board 1, so the player has no rank there.
  EXPECT_FALSE((*standings)[1].yourRank);
  // The version is read before the request, so even a very quick answer counts as a change.
  const auto version = online.standingsVersion();
  online.requestStandings();
  ASSERT_TRUE(eventually([&] { return online.standingsVersion() > version; }));

  // A value the service refuses (a total that shrank) is dropped, not retried for ever.
  online.send(6, 100);
  ASSERT_TRUE(eventually([&] { return online.settled(); }));
  ranking_test::ApiClient api(service.port());
  // The refused 100 has left the stored 300 in place.
  EXPECT_EQ(api.get("/v1/boards/6", player.token).body["you"]["value"], 300);
}

TEST(OnlineRanking, ValuesSentWhileTheServiceIsDownGoAsSoonAsItIsUp) {
  testing_support::TempFolder folder("pawsprint-outage");
  const PlayerIdentity player{*newPlayerToken(), ""};
  const int port = ranking_test::freePort();
  OnlineRanking session(quickSettings(port, player, folder.file("ranking-queue")));
  session.send(2, 640);
  ASSERT_TRUE(
      eventually([&] { return engine::readFile(folder.file("ranking-queue")).has_value(); }));
  std::this_thread::sleep_for(300ms);  // a few failed attempts
  ranking_test::ServiceProcess service(
      {"--db", folder.file("ranking.sqlite3"), "--take-bare-values"}, folder.file("service.log"),
      port);
  ASSERT_TRUE(service.started());
  // The same session delivers by its own retries, with no further send and no restart.
  ASSERT_TRUE(eventually([&] { return session.settled(); }));
  ranking_test::ApiClient api(service.port());
  // The service also takes a board by name: hard is board 2, the one sent to above.
  EXPECT_EQ(api.get("/v1/boards/hard", player.token).body["you"]["value"], 640);
}

// The name chosen in the ranking panel: kept in the player file beside the id (not among the
// game's keys), carried by the next submission, and there again at the next start.
TEST(OnlineRanking, AChosenNameGoesWithTheNextSubmissionAndIsKeptInThePlayerFile) {
  testing_support::TempFolder folder("pawsprint-rename");
  const std::string identityPath = folder.file("ranking-player");
  const auto player = loadOrCreateIdentity(identityPath);
  ASSERT_TRUE(player.has_value());
  ranking_test::ServiceProcess service(
      {"--db", folder.file("ranking.sqlite3"), "--take-bare-values"}, folder.file("service.log"));
  ASSERT_TRUE(service.started());
  ranking_test::ApiClient api(service.port());
  {
    OnlineRankingSettings settings =
        quickSettings(service.port(), *player, folder.file("ranking-queue"));
    // With this path set, the session can write a new name back to the file the identity came
    // from.
    settings.identityPath = identityPath;
    OnlineRanking online(std::move(settings));
    online.send(0, 500);
    ASSERT_TRUE(eventually([&] { return online.settled(); }));
    EXPECT_NE(api.get("/v1/boards/0", player->token).body["rows"][0]["name"], "Kuro");

    online.setDisplayName("Kuro");
    EXPECT_EQ(online.displayName(), "Kuro");
    ASSERT_TRUE(eventually([&] { return online.settled(); }));
    EXPECT_EQ(loadOrCreateIdentity(identityPath)->name, "Kuro");
    // Renaming rewrites the player file, which must keep the id, or the player would lose their
    // place in the ranking, and must stay private.
    EXPECT_EQ(loadOrCreateIdentity(identityPath)->token, player->token);
    EXPECT_EQ(permissions(identityPath), 0600u);

    // The value is above the stored 500, so this is an improvement for the new name to travel
    // with.
    online.send(0, 510);
    ASSERT_TRUE(eventually([&] { return online.settled(); }));
    EXPECT_EQ(api.get("/v1/boards/0", player->token).body["rows"][0]["name"], "Kuro");
  }
  // The session is gone by now, so this reads what a next start would find.
  const auto again = loadOrCreateIdentity(identityPath);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->name, "Kuro");
}

}  // namespace
}  // namespace ranking
