// The ranking service as its clients meet it: the real program on a loopback port, on SQLite and
// on PostgreSQL (the latter run by tests/ranking/with-postgres).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "catalogue/catalogue_tables.h"
#include "tests/ranking/api_client.h"
#include "tests/ranking/service_process.h"
#include "tests/ranking/test_database.h"

namespace ranking_test {
namespace {

using nlohmann::json;

// Each test runs once per database named at the instantiation below, on a TestDatabase of its own.
// A service is a local of the test body, so it is gone before the fixture's database is.
class ServiceTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!database_.available()) {
      // Skipping in SetUp keeps the test body from running, so a machine without PostgreSQL
      // reports these as skipped and not as failed.
      GTEST_SKIP() << "no PostgreSQL running: run through tests/ranking/with-postgres";
    }
  }

  // An argument replaces kNoLimits and is not added to it. A test that brings its own limits must
  // also pass --take-bare-values when it submits values, as the limits test does. The database
  // arguments are the same on each call, so a second start finds the data of the first.
  std::unique_ptr<ServiceProcess> start(std::vector<std::string> extra = kNoLimits) {
    std::vector<std::string> arguments = database_.arguments();
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto service = std::make_unique<ServiceProcess>(arguments, database_.file("service.log"));
    EXPECT_TRUE(service->started()) << "see " << database_.file("service.log");
    return service;
  }

  TestDatabase database_{GetParam()};
};

// The rows of a board answer as (rank, name, value) triples.
std::vector<std::tuple<long long, std::string, long long>> rows(const json& board) {
  // at() throws on a missing key, so a malformed answer fails the test instead of reading as an
  // empty row.
  std::vector<std::tuple<long long, std::string, long long>> result;
  for (const json& row : board.at("rows")) {
    result.emplace_back(row.at("rank").get<long long>(), row.at("name").get<std::string>(),
                        row.at("value").get<long long>());
  }
  return result;
}

TEST_P(ServiceTest, SubmittedValuesReadBackInRankOrderWithTiesSharingARank) {
  const auto service = start();
  ApiClient api(service->port());
  // On board 0 the values 1200, 900, 900 and 10 give the ranks 1, 2, 2 and 4: the rank after a tie
  // counts everyone ahead.
  const std::string mike = newToken(), tama = newToken(), kuro = newToken(), shiro = newToken();
  // Tama reaches 900 before Kuro does: equal rank, Tama listed first.
  ASSERT_EQ(api.submit(mike, ApiClient::values({{0, 1200}, {6, 5000}}, "Mike")).status, 200);
  ASSERT_EQ(api.submit(tama, ApiClient::values({{0, 900}, {6, 900}}, "Tama")).status, 200);
  ASSERT_EQ(api.submit(kuro, ApiClient::values({{0, 900}, {6, 4000}}, "Kuro")).status, 200);
  ASSERT_EQ(api.submit(shiro, ApiClient::values({{0, 10}, {7, 47}}, "Shiro")).status, 200);

  const Answer top = api.get("/v1/boards/0?top=3", kuro);
  ASSERT_EQ(top.status, 200);
  // Counts everyone on the board, not the three rows asked for.
  EXPECT_EQ(top.body.at("players"), 4);
  using Row = std::tuple<long long, std::string, long long>;
  EXPECT_EQ(rows(top.body),
            (std::vector<Row>{{1, "Mike", 1200}, {2, "Tama", 900}, {2, "Kuro", 900}}));
  EXPECT_EQ(top.body.at("rows").at(2).at("you"), true);
  EXPECT_EQ(top.body.at("rows").at(0).at("you"), false);
  EXPECT_EQ(top.body.at("you"), (json{{"rank", 2}, {"value", 900}}));

  // The same board by its key; without a player there is no "you".
  const Answer byKey = api.get("/v1/boards/easy");
  EXPECT_EQ(rows(byKey.body).size(), 4u);
  EXPECT_TRUE(byKey.body.at("you").is_null());

  // `count` is the number of rows on either side. Tama stands second in the list, so one above and
  // one below give three rows.
  const Answer around = api.get("/v1/boards/0/around?count=1", tama);
  ASSERT_EQ(around.status, 200);
  EXPECT_EQ(rows(around.body),
            (std::vector<Row>{{1, "Mike", 1200}, {2, "Tama", 900}, {2, "Kuro", 900}}));
  // Nobody stands below the last player, and the two rows above are not made up for from
  // elsewhere.
  const Answer last = api.get("/v1/boards/0/around?count=2", shiro);
  EXPECT_EQ(rows(last.body),
            (std::vector<Row>{{2, "Tama", 900}, {2, "Kuro", 900}, {4, "Shiro", 10}}));

  const Answer standings = api.get("/v1/standings?top=10", shiro);
  ASSERT_EQ(standings.status, 200);
  ASSERT_EQ(standings.body.at("boards").size(), 9u);
  // On the total distance Kuro passes Tama, whose place on board 0 has no say here. Shiro sent
  // nothing for this board and is missing from it, which is also why "you" is null below.
  EXPECT_EQ(rows(standings.body["boards"][6]),
            (std::vector<Row>{{1, "Mike", 5000}, {2, "Kuro", 4000}, {3, "Tama", 900}}));
  EXPECT_EQ(standings.body["boards"][7]["you"], (json{{"rank", 1}, {"value", 47}}));
  EXPECT_TRUE(standings.body["boards"][6]["you"].is_null());
}

TEST_P(ServiceTest, AValueIsKeptOnlyWhenItBeatsTheOneHeld) {
  const auto service = start();
  ApiClient api(service->port());
  const std::string player = newToken();
  ASSERT_EQ(api.submit(player, ApiClient::values({{2, 500}, {8, 70}}, "Hachi")).status, 200);

  struct Case {
    long long hard;
    long long fish;
    long long keptHard;
    bool improvedHard;
  };
  // The cases run in order on one player. 400 is below 500, and an equal 500 is no improvement, so
  // just 501 replaces the value. The fish total goes 70, 80, 80: a total may stand still without
  // being refused.
  for (const Case& c :
       {Case{400, 70, 500, false}, Case{500, 80, 500, false}, Case{501, 80, 501, true}}) {
    const Answer answer = api.submit(player, ApiClient::values({{2, c.hard}, {8, c.fish}}));
    ASSERT_EQ(answer.status, 200) << answer.body;
    // `kept` is read in the order the values were sent, so its first entry is the Hard board.
    EXPECT_EQ(answer.body["kept"][0],
              (json{{"board", 2}, {"value", c.keptHard}, {"improved", c.improvedHard}}))
        << "sent " << c.hard;
  }
  const Answer board = api.get("/v1/boards/hard", player);
  EXPECT_EQ(board.body.at("you").at("value"), 501);
  // A submission without a name keeps the one chosen earlier.
  EXPECT_EQ(board.body.at("rows").at(0).at("name"), "Hachi");
}

TEST_P(ServiceTest, ValuesNoGameCanProduceAreRefusedWholeWithTheReason) {
  const auto service = start();
  ApiClient api(service->port());
  const std::string player = newToken();
  // The values the shrinking cases below are measured against: 1000 meters, 5 trophies and 300
  // fish.
  ASSERT_EQ(api.submit(player, ApiClient::values({{6, 1000}, {7, 5}, {8, 300}})).status, 200);

  constexpr auto kTrophies = static_cast<long long>(pawsprint::catalogue::kTrophyCount);
  struct Case {
    const char* what;
    std::string token;
    std::string body;
    int status;
    std::string reason;
  };
  const auto body = [](std::initializer_list<std::pair<int, long long>> pairs) {
    return ApiClient::values(pairs).dump();
  };
  const std::string longName = ApiClient::values({{0, 5}}, "Abcdefghijklmnopq").dump();
  // Each row breaks one rule. The shrinking ones go just below what is held: 999 of 1000, 4 of 5,
  // 299 of 300. 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1
  // if cast to a signed one, so the answer must name the upper limit. It is written as text
  // because the helper takes signed values, and the broken UTF-8 because the JSON library would
  // refuse to write it.
  const Case cases[] = {
      {"zero", player, body({{0, 0}}), 422, "takes values from 1 to 999999999"},
      {"negative", player, body({{1, -5}}), 422, "takes values from 1"},
      {"over the counter cap", player, body({{1, 1'000'000'000}}), 422, "999999999"},
      {"beyond 64 bits", player, R"({"values":[{"board":1,"value":18446744073709551615}]})", 422,
       "999999999"},
      {"a trophy more than there are", player, body({{7, kTrophies + 1}}), 422,
       "from 1 to " + std::to_string(kTrophies)},
      {"no board 9", player, body({{9, 5}}), 422, "boards are numbered 0 to 8"},
      {"board twice", player, body({{0, 5}, {0, 6}}), 422, "sent twice"},
      {"best beyond total", player, body({{6, 2000}, {2, 2001}}), 422, "more than the total"},
      {"total distance shrinks", player, body({{0, 10}, {6, 999}}), 422, "cannot go down"},
      {"trophies shrink", player, body({{7, 4}}), 422, "cannot go down"},
      {"fish shrink", player, body({{8, 299}}), 422, "cannot go down"},
      {"not JSON", player, "{values", 400, "JSON object"},
      {"no values", player, "{}", 422, "'values'"},
      {"empty values", player, R"({"values":[]})", 422, "'values'"},
      {"value as text", player, R"({"values":[{"board":0,"value":"5"}]})", 422, "integers"},
      {"markup in the name", player, ApiClient::values({{0, 5}}, "<b>Tom</b>").dump(), 422,
       "not allowed"},
      {"name too long", player, longName, 422, "longer than 16"},
      {"control character", player, ApiClient::values({{0, 5}}, "Tom\u0007").dump(), 422,
       "not allowed"},
      {"broken UTF-8", player,
       R"({"name":")"
       "\xC3\x28"
       R"(","values":[{"board":0,"value":5}]})",
       400, "JSON"},
      {"no player", "", body({{0, 5}}), 401, "Bearer"},
      {"malformed player", "XYZ", body({{0, 5}}), 401, "32 lowercase hex"},
  };
  for (const Case& c : cases) {
    // Sent as it stands, so that bodies which are not JSON reach the service too.
    const Answer answer = api.submitRaw(c.token, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_NE(answer.body.value("error", std::string()).find(c.reason), std::string::npos)
        << c.what << ": " << answer.body;
  }
  // Nothing of a refused submission was kept: the good value beside the bad one neither.
  const Answer easy = api.get("/v1/boards/0", player);
  // The row whose total distance shrinks also sent a valid 10 for this board. Stored value by
  // value, it would show here.
  EXPECT_TRUE(easy.body.at("you").is_null()) << easy.body;
  EXPECT_EQ(api.get("/v1/boards/6", player).body.at("you").at("value"), 1000);

  // Spaces before a JSON text are legal and the rest is a good submission, so only the size can be
  // the reason.
  const Answer huge = api.submitRaw(player, std::string(5000, ' ') + body({{0, 5}}));
  EXPECT_EQ(huge.status, 413);
  // One above the largest count, as 100 is accepted in the concurrency test. It is refused, not
  // cut down to 100.
  const Answer badTop = api.get("/v1/boards/0?top=101");
  EXPECT_EQ(badTop.status, 400);
  EXPECT_EQ(api.get("/v1/boards/9").status, 404);
  // Without a player there is no place on the board to look around.
  EXPECT_EQ(api.get("/v1/boards/0/around").status, 401);
}

TEST_P(ServiceTest, NamesAreCheckedAndComeBackEscaped) {
  const auto service = start();
  ApiClient api(service->port());
  const std::string player = newToken();
  // Sent without a name, so the service shows a default one made for the player.
  ASSERT_EQ(api.submit(player, ApiClient::values({{0, 5}})).status, 200);
  EXPECT_EQ(api.get("/v1/boards/0").body["rows"][0]["name"].get<std::string>().substr(0, 4),
            "Cat-");

  const std::string japanese = "たまネコ三毛";
  ASSERT_EQ(api.submit(player, ApiClient::values({{0, 6}}, japanese)).status, 200);
  // A plain client, because ApiClient hands out parsed JSON, in which the escapes are already
  // turned back into characters.
  httplib::Client raw("127.0.0.1", service->port());
  const auto result = raw.Get("/v1/boards/0");
  ASSERT_TRUE(result);
  // Sent as \u escapes: the answer is plain ASCII whatever shows it.
  for (const char c : result->body) {
    // Where char is signed, a byte such as 0xE3 is negative and would pass the comparison without
    // the cast.
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << result->body;
  }
  EXPECT_EQ(json::parse(result->body)["rows"][0]["name"], japanese);
}

TEST_P(ServiceTest, SubmissionsAreLimitedPerPlayerAndPerAddress) {
  // Over an hour the player limit gives back one token every 1200 seconds and the address limit
  // one every 720, so none returns while the test runs.
  std::vector<std::string> limits{"--player-rate", "3/3600", "--address-rate", "5/3600",
                                  "--take-bare-values"};
  const auto service = start(limits);
  ApiClient api(service->port());
  const std::string first = newToken(), second = newToken();
  for (int run = 1; run <= 3; ++run) {
    ASSERT_EQ(api.submit(first, ApiClient::values({{6, run}})).status, 200) << "run " << run;
  }
  // A valid, growing total, so that only the limit can refuse it.
  const Answer tooMany = api.submit(first, ApiClient::values({{6, 4}}));
  EXPECT_EQ(tooMany.status, 429);
  EXPECT_NE(tooMany.body["error"].get<std::string>().find("player"), std::string::npos);
  // The 200 seconds below the full wait leave room for a slow machine.
  EXPECT_GE(std::stoi(tooMany.retryAfter), 1000);  // one token comes back every 20 minutes

  // Another player on the same address has two left before the address's five are used.
  EXPECT_EQ(api.submit(second, ApiClient::values({{6, 1}})).status, 200);
  // The address has been charged five times by now: three accepted submissions, the one refused
  // for its player, and this player's first. This player has used one of three, so the refusal has
  // to name the address.
  const Answer addressFull = api.submit(second, ApiClient::values({{6, 2}}));
  EXPECT_EQ(addressFull.status, 429);
  EXPECT_NE(addressFull.body["error"].get<std::string>().find("address"), std::string::npos);
  // The refused ones kept nothing; reads are not submissions.
  EXPECT_EQ(api.get("/v1/boards/6", first).body.at("you").at("value"), 3);
}

TEST_P(ServiceTest, ConcurrentSubmissionsAreKeptOrRefusedEachOnItsOwn) {
  // Submissions that arrive together may be committed together; a refused one among them must
  // cost the others nothing.
  const auto service = start();
  constexpr int kPlayers = 16;
  // A multiple of three, so the last run is a refused one and the values expected at the end come
  // from run 11: a total of 110 and a best of 11.
  constexpr int kRuns = 12;
  std::vector<std::string> tokens;
  for (int index = 0; index < kPlayers; ++index) {
    tokens.push_back(newToken());
  }
  // One int for each thread to write. A vector<bool> packs its elements into shared words, and
  // writing neighbours from several threads would be a data race.
  std::vector<int> wrongAnswers(kPlayers, 0);
  {
    // jthread joins when it is destroyed, so the closing brace of this block waits for every
    // client before the results are read.
    std::vector<std::jthread> clients;
    for (int index = 0; index < kPlayers; ++index) {
      clients.emplace_back([&, index] {
        ApiClient api(service->port());
        for (int run = 1; run <= kRuns; ++run) {
          // Every third submission sends a total below the one held.
          const bool shrinking = run % 3 == 0;
          // Run 3 sends 30 - 15 = 15 while 20 is held, and run 6 sends 45 against 50. The best
          // sent beside it, 3 or 6, would be an improvement and stays below the total, so the
          // shrinking total is the one reason to refuse.
          const long long total = shrinking ? run * 10 - 15 : run * 10;
          const Answer answer =
              api.submit(tokens[index], ApiClient::values({{6, total}, {1, run}}));
          if (answer.status != (shrinking ? 422 : 200)) {
            ++wrongAnswers[index];
          }
        }
      });
    }
  }
  ApiClient api(service->port());
  const Answer board = api.get("/v1/boards/6?top=100");
  EXPECT_EQ(board.body.at("players"), kPlayers);
  for (int index = 0; index < kPlayers; ++index) {
    EXPECT_EQ(wrongAnswers[index], 0) << "player " << index;
    const Answer mine = api.get("/v1/boards/6", tokens[index]);
    // 110: neither the refused 105 of run 12 nor a value of another player that was committed
    // along with it.
    EXPECT_EQ(mine.body["you"]["value"], (kRuns - 1) * 10) << "player " << index;
    // The Normal best of a refused submission was not kept either: the last kept run's.
    EXPECT_EQ(api.get("/v1/boards/1", tokens[index]).body["you"]["value"], kRuns - 1);
  }
}

TEST_P(ServiceTest, EveryAcknowledgedSubmissionSurvivesAKillInTheMiddle) {
  auto service = start();
  constexpr int kPlayers = 8;
  std::vector<std::string> tokens;
  for (int index = 0; index < kPlayers; ++index) {
    tokens.push_back(newToken());
  }
  // Each player's total distance grows by one per submission; the last acknowledged one must
  // still be there after the kill.
  std::vector<long long> acknowledged(kPlayers, 0);
  std::atomic<int> answered{0};
  std::atomic<int> stopped{0};
  std::atomic<bool> running{true};
  std::vector<std::thread> clients;
  for (int index = 0; index < kPlayers; ++index) {
    clients.emplace_back([&, index] {
      ApiClient api(service->port());
      for (long long value = 1; running; ++value) {
        // The best equals the total, which is allowed: only a best above the total is refused.
        const Answer answer =
            api.submit(tokens[index], ApiClient::values({{6, value}, {0, value}}));
        if (answer.status != 200) {
          break;
        }
        // Set after the 200 has arrived, so it holds what the service promised to keep and nothing
        // still on its way.
        acknowledged[index] = value;
        ++answered;
      }
      ++stopped;
    });
  }
  // Until enough went in, or the clients gave up (the service failed by itself: see its log).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waiting for 200 answers makes sure that the kill falls into steady traffic, and the deadline
  // ends the wait if the service hangs.
  while (answered < 200 && stopped < kPlayers && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Before `running` is cleared, so that clients are still sending when the service dies. The
  // other way round they could finish their last requests, and nothing would be cut off in the
  // middle.
  service->kill();
  running = false;
  for (auto& client : clients) {
    client.join();
  }
  // After the joins, since an ASSERT returns at once and a thread destroyed unjoined ends the
  // process.
  ASSERT_GE(answered, 200) << "the service stopped answering before the kill: see "
                           << database_.file("service.log");

  // Opens the same database as the killed service. The port may be another one, hence the new
  // client.
  const auto again = start();
  ApiClient api(again->port());
  for (int index = 0; index < kPlayers; ++index) {
    const Answer board = api.get("/v1/boards/6", tokens[index]);
    ASSERT_EQ(board.status, 200);
    // Nothing was promised to this player, so there may be no value to compare.
    if (acknowledged[index] == 0) {
      continue;
    }
    ASSERT_FALSE(board.body.at("you").is_null()) << "player " << index;
    // A client sends the next value only after the answer to the last. With 25 acknowledged, 25 or
    // 26 may be held: 24 is a lost promise, 27 a value nobody had sent.
    EXPECT_GE(board.body["you"]["value"].get<long long>(), acknowledged[index])
        << "player " << index;
    // At most the one submission in flight at the kill went in unacknowledged.
    EXPECT_LE(board.body["you"]["value"].get<long long>(), acknowledged[index] + 1);
  }
  // The restarted service takes submissions again.
  EXPECT_EQ(api.submit(tokens[0], ApiClient::values({{6, 1'000'000}})).status, 200);
}

// The parameter becomes the end of the test's name, where GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ServiceTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Only PostgreSQL can be taken away under a running service (with-postgres gives the means).
class OutageTest : public ServiceTest {};

TEST_P(OutageTest, ADatabaseThatWentAwayIsUsedAgainOnceItIsBack) {
  // A command that takes "stop" or "start" as its argument, run through the shell below. A result
  // of 0 means that it succeeded.
  const char* control = std::getenv("PAWSPRINT_TEST_POSTGRES_CONTROL");
  ASSERT_NE(control, nullptr);
  const auto service = start();
  ApiClient api(service->port());
  const std::string player = newToken();
  ASSERT_EQ(api.submit(player, ApiClient::values({{6, 100}})).status, 200);

  ASSERT_EQ(std::system((std::string(control) + " stop").c_str()), 0);
  // A value that must stay out: after the 503 the read further down still gives 100.
  const Answer away = api.submit(player, ApiClient::values({{6, 200}}));
  EXPECT_EQ(away.status, 503) << away.body;
  EXPECT_NE(away.body.value("error", std::string()).find("try again later"), std::string::npos);
  // Alive, but not ready: a load balancer sends its players elsewhere meanwhile.
  EXPECT_EQ(api.get("/v1/health").status, 200);
  const Answer unready = api.get("/v1/ready");
  EXPECT_EQ(unready.status, 503) << unready.body;
  // The default is true, so an answer that lacks the field fails as well.
  EXPECT_EQ(unready.body.value("ready", true), false);
  // Reads come from the rank index, which holds what was committed: they go on being answered.
  const Answer read = api.get("/v1/boards/6", player);
  EXPECT_EQ(read.status, 200) << read.body;
  EXPECT_EQ(read.body["you"]["value"], 100);

  ASSERT_EQ(std::system((std::string(control) + " start").c_str()), 0);
  // The first request meets a lost connection, and is answered on a fresh one.
  EXPECT_EQ(api.submit(player, ApiClient::values({{6, 300}})).status, 200);
  EXPECT_EQ(api.get("/v1/boards/6", player).body["you"]["value"], 300);
  // Asked after a submission went through, when the connection is known to be back.
  EXPECT_EQ(api.get("/v1/ready").status, 200);
}

INSTANTIATE_TEST_SUITE_P(Databases, OutageTest, testing::Values("postgresql"),
                         [](const auto& info) { return info.param; });

TEST(ServiceFiles, ServesTheFolderAndNothingOutsideIt) {
  testing_support::TempFolder folder("pawsprint-ranking-files");
  const std::filesystem::path site = folder.path() / "site";
  std::filesystem::create_directories(site / "pic");
  // Each stream is a temporary and closes at the end of its line, so the files are complete before
  // the service starts.
  std::ofstream(site / "index.html") << "<p>PawSprint</p>";
  std::ofstream(site / "pic" / "cat.png") << "PNG";
  std::ofstream(site / "sw.js") << "self.addEventListener('fetch', () => {});";
  std::ofstream(site / "manifest.webmanifest") << "{}";
  std::ofstream(site / ".secret") << "hidden";
  // Its text marks a leak: the word must appear in no answer, whichever path or link was tried.
  std::ofstream(folder.path() / "outside.txt") << "outside";
  std::filesystem::create_symlink(folder.path() / "outside.txt", site / "link.txt");
  ServiceProcess service({"--db", folder.file("r.sqlite3"), "--static", site.string()},
                         folder.file("service.log"));
  ASSERT_TRUE(service.started());
  httplib::Client client("127.0.0.1", service.port());

  struct Case {
    const char* path;
    int status;
    const char* type;
  };
  // The folder's parent is tried plainly, percent-encoded and from a subfolder, and the link leads
  // there from inside. They get the same 404 as a missing file, so an answer does not tell what
  // exists. A null type is not compared.
  const Case cases[] = {
      {"/", 200, "text/html; charset=utf-8"},
      {"/pic/cat.png", 200, "image/png"},
      // A service worker must come as JavaScript, the web app manifest as one, or the browser
      // refuses them.
      {"/sw.js", 200, "text/javascript; charset=utf-8"},
      {"/manifest.webmanifest", 200, "application/manifest+json"},
      {"/../outside.txt", 404, nullptr},
      {"/%2e%2e/outside.txt", 404, nullptr},
      {"/pic/../../outside.txt", 404, nullptr},
      {"/.secret", 404, nullptr},
      {"/link.txt", 404, nullptr},
      {"/missing.js", 404, nullptr},
  };
  for (const Case& c : cases) {
    const auto result = client.Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    if (c.type != nullptr) {
      EXPECT_EQ(result->get_header_value("Content-Type"), c.type) << c.path;
    }
    EXPECT_EQ(result->body.find("outside"), std::string::npos) << c.path;
  }
  EXPECT_EQ(client.Get("/")->body, "<p>PawSprint</p>");
  // The site is served from the root, and the service's own paths must still win over it.
  EXPECT_EQ(client.Get("/v1/health")->status, 200);
}

TEST(ServiceFiles, SendsTheGzippedTwinOfTheProgramToABrowserThatTakesGzip) {
  testing_support::TempFolder folder("pawsprint-ranking-files");
  const std::filesystem::path site = folder.path() / "site";
  std::filesystem::create_directories(site);
  // The contents are no real program and no real gzip, so the body alone tells which of the two
  // files was sent.
  std::ofstream(site / "game.wasm") << "plain";
  std::ofstream(site / "game.wasm.gz") << "zipped";
  std::ofstream(site / "alone.data") << "no twin";
  std::ofstream(folder.path() / "outside.gz") << "outside";
  // A twin that leads outside the folder is no twin.
  std::filesystem::create_symlink(folder.path() / "outside.gz", site / "alone.data.gz");
  std::ofstream(site / "page.js") << std::string(2000, 'x');
  std::ofstream(site / "page.js.gz") << "never sent";
  ServiceProcess service({"--db", folder.file("r.sqlite3"), "--static", site.string()},
                         folder.file("service.log"));
  ASSERT_TRUE(service.started());
  httplib::Client client("127.0.0.1", service.port());
  // Otherwise the client would try to unpack "zipped", which is not gzip.
  client.set_decompress(false);  // the bytes as they travel

  struct Case {
    const char* path;
    const char* acceptEncoding;
    const char* body;
    const char* contentEncoding;
  };
  // An empty last column means that no Content-Encoding was sent, because the client gives an
  // empty string for a missing header. "deflate" alone must get the plain file, as the twin is
  // gzip. A null body is only checked for not being the twin's.
  const Case cases[] = {
      {"/game.wasm", "gzip, deflate, br", "zipped", "gzip"},
      {"/game.wasm", "", "plain", ""},
      {"/game.wasm", "deflate", "plain", ""},
      {"/alone.data", "gzip", "no twin", ""},
      // Text is compressed by the service itself, never from its twin.
      {"/page.js", "gzip", nullptr, "gzip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with '" + c.acceptEncoding + "'");
    httplib::Headers headers{{"Accept-Encoding", c.acceptEncoding}};
    const auto result = client.Get(c.path, headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    if (c.body != nullptr) {
      EXPECT_EQ(result->body, c.body);
    } else {
      EXPECT_NE(result->body, "never sent");
    }
    EXPECT_EQ(result->get_header_value("Content-Encoding"), c.contentEncoding);
  }
  // Browsers compile WebAssembly while it streams in only when it comes with this type.
  EXPECT_EQ(client.Get("/game.wasm")->get_header_value("Content-Type"), "application/wasm");
}

TEST(ServiceLog, NeverShowsThePlayerId) {
  testing_support::TempFolder folder("pawsprint-ranking-log");
  const std::string token = newToken();
  {
    ServiceProcess service({"--db", folder.file("r.sqlite3"), "--take-bare-values"},
                           folder.file("service.log"));
    ASSERT_TRUE(service.started());
    ApiClient api(service.port());
    ASSERT_EQ(api.submit(token, ApiClient::values({{0, 5}})).status, 200);
    // A read with the player's id, so that the log is searched after both kinds of request.
    ASSERT_EQ(api.get("/v1/boards/0/around", token).status, 200);
    // Stopped before the files are read, so that the log and the database are complete.
    EXPECT_EQ(service.stop(), 0);
  }
  std::ifstream log(folder.file("service.log"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // Shows that the submission was logged with a player tag. Without this, an empty log would pass
  // the search for the token.
  EXPECT_NE(text.find("POST /v1/scores 200 player "), std::string::npos) << text;
  EXPECT_EQ(text.find(token), std::string::npos) << text;
  // Nor does the database file.
  std::ifstream database(folder.file("r.sqlite3"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(database)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find(token), std::string::npos);
}

TEST(ServiceProxies, TheClientAddressComesFromXForwardedForOnlyBehindATrustedProxy) {
  testing_support::TempFolder folder("pawsprint-ranking-proxy");
  const auto from = [](const std::string& forwarded) {
    return httplib::Headers{{"X-Forwarded-For", forwarded}};
  };
  struct Case {
    std::vector<std::string> proxies;
    // Two reads allowed per address: the third of the same client is refused.
    std::vector<std::pair<std::string, int>> reads;
  };
  // A proxy adds the address it saw at the right end of the list, so that entry is the one to
  // count by. In the first case the second and third reads carry different addresses on the left
  // and the same one on the right, which makes the third read that client's third and gets it
  // refused. The last two clients are new and pass.
  const std::vector<Case> cases{
      // Behind the trusted proxy each client counts on its own; what a client put left of its
      // own address changes nothing.
      {{"--trusted-proxy", "127.0.0.1"},
       {{"1.2.3.4", 200},
        {"9.9.9.9, 1.2.3.4", 200},
        {"8.8.8.8, 1.2.3.4", 429},
        {"5.6.7.8", 200},
        {"2001:db8::1", 200}}},
      // Not trusted: the header is the client's own word, and everyone here is 127.0.0.1.
      {{}, {{"1.2.3.4", 200}, {"5.6.7.8", 200}, {"10.0.0.1", 429}}},
  };
  for (const Case& c : cases) {
    // Two reads in 600 seconds give one back every 300, so a slow run does not turn the expected
    // 429 into a 200.
    std::vector<std::string> arguments{"--db", folder.file("r.sqlite3"), "--read-rate", "2/600"};
    arguments.insert(arguments.end(), c.proxies.begin(), c.proxies.end());
    // A new service for each case starts with unused limits. The one before is ended by its
    // destructor at the end of the loop body, before the next opens the same database file.
    ServiceProcess service(arguments, folder.file("service.log"));
    ASSERT_TRUE(service.started());
    ApiClient api(service.port());
    for (const auto& [forwarded, status] : c.reads) {
      EXPECT_EQ(api.get("/v1/boards/0", "", from(forwarded)).status, status)
          << forwarded << (c.proxies.empty() ? " (no trusted proxy)" : "");
    }
  }
}

}  // namespace
}  // namespace ranking_test
