// The online ranking of a host with one thread (the browser's), driven through a transport whose
// answers and timers the test hands out one by one: what is sent when, what waits in the queue
// file, and what the panel is told.
#include "ranking/client/async_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/core/files.h"
#include "tests/support/temp_folder.h"

namespace ranking {
namespace {

using namespace std::chrono_literals;

// A body that makes the ranking accept the origin as its service, in contrast to the HTML pages
// used further down.
constexpr std::string_view kHealth = R"({"ok": true, "database": "sqlite"})";
constexpr std::string_view kStandings = R"({"boards": [{"board": 0, "players": 1,
    "rows": [{"rank": 1, "name": "Tama", "value": 1200, "you": true}],
    "you": {"rank": 1, "value": 1200}}]})";

// What the ranking asked of the network and the clock, answered by the test.
struct Network {
  struct Pending {
    HttpRequest request;
    std::function<void(HttpAnswer)> done;
  };
  struct Timer {
    std::chrono::milliseconds delay;
    std::function<void()> then;
  };
  // `requests` and `timers` hold what is still open, while `sent` keeps a copy of each request
  // even after its answer, so that a test can count them all.
  std::deque<Pending> requests;
  std::deque<Timer> timers;
  std::vector<HttpRequest> sent;

  /// Answers the oldest request; returns what it was.
  HttpRequest answer(int status, std::string_view body = {}, std::string retryAfter = {}) {
    // EXPECT_FALSE records a failure but does not leave the function, so the check below is still
    // needed: front() on an empty deque is undefined.
    EXPECT_FALSE(requests.empty()) << "no request to answer";
    if (requests.empty()) {
      return {};
    }
    // The entry leaves the deque before its callback runs, because the callback may fetch again at
    // once and push a new request onto the same deque.
    Pending pending = std::move(requests.front());
    requests.pop_front();
    pending.done({status, std::string(body), std::move(retryAfter)});
    return pending.request;
  }
  /// Lets the shortest timer run out; returns how long it was.
  std::chrono::milliseconds elapse() {
    EXPECT_FALSE(timers.empty()) << "no timer set";
    if (timers.empty()) {
      return {};
    }
    // With equal delays min_element returns the first, so such timers run in the order they were
    // set.
    const auto shortest =
        std::min_element(timers.begin(), timers.end(),
                         [](const Timer& a, const Timer& b) { return a.delay < b.delay; });
    // Moved out and erased before it runs: the callback may set a new timer, and a push would
    // invalidate the iterator `shortest`.
    Timer timer = std::move(*shortest);
    timers.erase(shortest);
    timer.then();
    return timer.delay;
  }
};

// Answers nothing by itself. It files each request and timer in the shared Network, and the
// callbacks run only when the test calls answer or elapse.
class FakeTransport : public AsyncTransport {
 public:
  explicit FakeTransport(std::shared_ptr<Network> network) : network_(std::move(network)) {}
  void fetch(const HttpRequest& request, std::function<void(HttpAnswer)> done) override {
    network_->sent.push_back(request);
    network_->requests.push_back({request, std::move(done)});
  }
  void after(std::chrono::milliseconds delay, std::function<void()> then) override {
    network_->timers.push_back({delay, std::move(then)});
  }

 private:
  std::shared_ptr<Network> network_;
};

const PlayerIdentity kPlayer{"0123456789abcdef0123456789abcdef", "Tama"};

// One run of the game with its own ranking. The Network is shared with the transport, so the test
// can still reach it once the ranking owns that transport. `ranking` is declared last and is
// therefore destroyed first, while the counter its callback writes to still exists.
struct Session {
  std::shared_ptr<Network> network = std::make_shared<Network>();
  // Counts each filesWritten call, which a saved player file triggers as well as the queue.
  int queueWrites = 0;
  std::unique_ptr<AsyncRanking> ranking;

  explicit Session(const std::string& queuePath, const std::string& identityPath = {}) {
    AsyncRankingSettings settings;
    settings.identity = kPlayer;
    settings.identityPath = identityPath;
    settings.queuePath = queuePath;
    settings.filesWritten = [this] { ++queueWrites; };
    ranking = std::make_unique<AsyncRanking>(settings, std::make_unique<FakeTransport>(network));
  }
  /// The service answers its health check and the first standings.
  void meetService() {
    // The health check is already waiting, since constructing the ranking sends it. The standings
    // are requested only after its answer, so the order of these two matters.
    EXPECT_EQ(network->answer(200, kHealth).path, "/v1/health");
    EXPECT_EQ(network->answer(200, kStandings).path, "/v1/standings?top=10");
  }
  void sendResult() {
    // Each board gets a value of its own, from 100 for board 0 to 108 for board 8, so a mix-up of
    // boards would show.
    for (int board = 0; board < kBoardCount; ++board) {
      ranking->send(board, 100 + board);
    }
  }
};

std::string queued(const std::string& path) {
  return engine::readFile(path).value_or("");
}

// Follows one result through its whole way: send only sets a timer, the timer writes the queue
// file and starts the delivery, and the answer empties the queue and asks for new standings.
TEST(AsyncRanking, AResultGoesInOneDeliveryAfterItsQueueIsWrittenAndTheStandingsFollow) {
  testing_support::TempFolder folder("pawsprint-async");
  const std::string queuePath = folder.file("ranking-queue");
  Session session(queuePath);
  session.meetService();
  EXPECT_EQ(session.ranking->standingsVersion(), 1u);
  ASSERT_TRUE(session.ranking->standings());
  EXPECT_EQ((*session.ranking->standings())[0].rows.at(0).name, "Tama");

  session.sendResult();
  EXPECT_TRUE(session.network->requests.empty()) << "nothing goes inside the game's own call";
  EXPECT_EQ(session.network->timers.size(), 1u) << "nine sends, one write at the end of the event";
  session.network->elapse();
  // The queue file holds one "board value" pair per line, so "8 108" is the last of the nine
  // values.
  EXPECT_NE(queued(queuePath).find("8 108"), std::string::npos) << "queued before it is sent";
  EXPECT_EQ(session.queueWrites, 1);

  const HttpRequest delivery = session.network->answer(200, R"({"kept": []})");
  EXPECT_EQ(delivery.method, "POST");
  EXPECT_EQ(delivery.path, "/v1/scores");
  EXPECT_EQ(delivery.authorization, "Bearer " + kPlayer.token);
  EXPECT_NE(delivery.body.find(R"({"board":8,"value":108})"), std::string::npos) << delivery.body;
  EXPECT_NE(delivery.body.find(R"("name":"Tama")"), std::string::npos);
  EXPECT_EQ(delivery.body.find(kPlayer.token), std::string::npos) << "the id goes in the header";
  EXPECT_FALSE(engine::readFile(queuePath)) << "an empty queue leaves no file";
  // The second call reports the removal of the file after the delivery.
  EXPECT_EQ(session.queueWrites, 2);

  EXPECT_EQ(session.network->answer(200, kStandings).path, "/v1/standings?top=10");
  EXPECT_EQ(session.ranking->standingsVersion(), 2u);
  EXPECT_TRUE(session.ranking->settled());
}

// Each failed delivery sets a timer, and running that timer sends the delivery again, so answer
// and elapse alternate here. The pauses grow as 2, 4, 8 and 16 s, with the third replaced by the
// service's own longer wait.
TEST(AsyncRanking, WhileTheServiceIsAwayTheValuesWaitWithGrowingPausesAndGoWhenItIsBack) {
  testing_support::TempFolder folder("pawsprint-async");
  const std::string queuePath = folder.file("ranking-queue");
  Session session(queuePath);
  session.meetService();
  session.sendResult();
  // Runs the write timer, which also puts the first delivery on its way.
  session.network->elapse();

  session.network->answer(0);  // unreachable
  EXPECT_EQ(session.network->elapse(), 2s);
  session.network->answer(503, R"({"error": "database unavailable"})");
  EXPECT_EQ(session.network->elapse(), 4s);
  // The ranking's own third pause would be 8 s, so the 30 s asked for by the service are used.
  session.network->answer(429, R"({"error": "too many"})", "30");
  EXPECT_EQ(session.network->elapse(), 30s) << "the service's Retry-After is longer: it wins";
  EXPECT_NE(queued(queuePath).find("0 100"), std::string::npos);

  // The fourth failure. Its 16 s timer remains set while the standings are asked for below.
  session.network->answer(0);

  // A panel opened during the pause asks for standings: they fail, the values still wait.
  session.ranking->requestStandings();
  // The delivery is waiting for its timer, so the standings request is the only one open.
  EXPECT_EQ(session.network->answer(0).path, "/v1/standings?top=10");
  EXPECT_TRUE(session.ranking->standingsFailed());
  EXPECT_FALSE(queued(queuePath).empty());

  // 16 s shows two things: the third failure counted as a step although its pause came from the
  // service, and the failed standings request did not add one.
  EXPECT_EQ(session.network->elapse(), 16s);
  session.network->answer(200, R"({"kept": []})");
  EXPECT_FALSE(engine::readFile(queuePath));
  session.network->answer(200, kStandings);
  EXPECT_FALSE(session.ranking->standingsFailed());
  EXPECT_TRUE(session.ranking->settled());
}

// Fails the health check ten times in a row. The pause doubles from 2 s to 256 s in eight steps.
// The ninth would be 512 s and is cut to 300 s, where it stays.
TEST(AsyncRanking, PausesDoubleUpToTheLongest) {
  Session session("");
  std::vector<std::chrono::milliseconds> pauses;
  for (int attempt = 0; attempt < 10; ++attempt) {
    session.network->answer(0);
    pauses.push_back(session.network->elapse());
  }
  const std::vector<std::chrono::milliseconds> expected{2s,  4s,   8s,   16s,  32s,
                                                        64s, 128s, 256s, 300s, 300s};
  EXPECT_EQ(pauses, expected);
}

TEST(AsyncRanking, AQueueLeftByAnEarlierSessionIsDeliveredAtStart) {
  testing_support::TempFolder folder("pawsprint-async");
  const std::string queuePath = folder.file("ranking-queue");
  {
    Session offline(queuePath);
    // The failed health check leaves a 2 s retry timer. The write timer set by sendResult must be
    // shorter, because the next elapse picks the shortest and has to hit the write.
    offline.network->answer(0);
    offline.sendResult();
    offline.network->elapse();  // the write
    ASSERT_FALSE(queued(queuePath).empty());
  }  // the page closed with a pause under way
  Session next(queuePath);
  next.network->answer(200, kHealth);
  // The queued values go directly after the health check, ahead of the standings and without a
  // timer or a new send.
  const HttpRequest delivery = next.network->answer(200, R"({"kept": []})");
  EXPECT_EQ(delivery.path, "/v1/scores");
  EXPECT_NE(delivery.body.find(R"({"board":3,"value":103})"), std::string::npos);
  EXPECT_FALSE(engine::readFile(queuePath));
}

// Each of the three answers to the health check settles the matter for the session: the service
// counts as absent, standings fail at once, and values are still written to the queue but not
// sent.
TEST(AsyncRanking, AnOriginThatIsNoRankingServiceKeepsEverythingLocal) {
  struct Case {
    const char* what;
    int status;
    std::string_view body;
  };
  const Case cases[] = {
      {"a plain file server", 404, "<html>not found</html>"},
      {"a page for every address", 200, "<!doctype html>"},
      {"a server that refuses the method", 405, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder("pawsprint-async");
    Session session(folder.file("ranking-queue"));
    session.network->answer(c.status, c.body);
    EXPECT_EQ(session.ranking->service(), AsyncRanking::Service::Absent);
    EXPECT_TRUE(session.ranking->standingsFailed());
    session.sendResult();
    // The only timer is the one for the queue file. After it has run, none may be left.
    session.network->elapse();
    session.ranking->requestStandings();
    EXPECT_TRUE(session.network->requests.empty()) << "nothing more is sent";
    EXPECT_TRUE(session.network->timers.empty()) << "and nothing is tried again";
    // The single request is the health check itself.
    EXPECT_EQ(session.network->sent.size(), 1u);
  }
}

// A refusal removes what was in the refused delivery and nothing newer. The values 500 and 900 for
// the same board show the difference.
TEST(AsyncRanking, RefusedValuesAreDroppedButHigherOnesSentMeanwhileStay) {
  testing_support::TempFolder folder("pawsprint-async");
  const std::string queuePath = folder.file("ranking-queue");
  Session session(queuePath);
  session.meetService();
  session.ranking->send(0, 500);
  session.network->elapse();
  ASSERT_EQ(session.network->requests.size(), 1u);
  session.ranking->send(0, 900);  // a better run while the first is on its way
  // Writes 900 to the queue file while the request with 500 is still unanswered.
  session.network->elapse();
  // Drops 500, but 900 is higher than what was sent, so it stays queued and goes out in the next
  // request without another timer.
  session.network->answer(422, R"({"error": "a best distance above the total"})");
  EXPECT_NE(queued(queuePath).find("0 900"), std::string::npos);
  const HttpRequest second = session.network->answer(200, R"({"kept": []})");
  EXPECT_NE(second.body.find(R"({"board":0,"value":900})"), std::string::npos) << second.body;
  EXPECT_FALSE(engine::readFile(queuePath));
}

// A 404 has a different effect once the service has been met: the state returns to Unknown instead
// of Absent, so after a pause the health check is repeated and the kept values follow.
TEST(AsyncRanking, AServiceThatLeavesTheOriginIsLookedForAgain) {
  Session session("");
  session.meetService();
  session.sendResult();
  session.network->elapse();
  session.network->answer(404, "<html>not found</html>");
  EXPECT_EQ(session.ranking->service(), AsyncRanking::Service::Unknown) << "the values are kept";
  EXPECT_EQ(session.network->elapse(), 2s);
  EXPECT_EQ(session.network->answer(200, kHealth).path, "/v1/health");
  EXPECT_EQ(session.network->answer(200, R"({"kept": []})").path, "/v1/scores");
}

TEST(AsyncRanking, AChosenNameIsKeptInThePlayerFileAndGoesWithTheNextValues) {
  testing_support::TempFolder folder("pawsprint-async");
  const std::string identityPath = folder.file("ranking-player");
  // saveIdentity gives a value that tests false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(saveIdentity(identityPath, kPlayer));
  Session session("", identityPath);
  session.meetService();
  EXPECT_EQ(session.ranking->displayName(), "Tama");
  // The player file is written inside this call, before any timer runs, while the service hears of
  // the name only with the next values.
  session.ranking->setDisplayName("Mike");
  EXPECT_EQ(session.queueWrites, 1) << "the player file goes to the browser's store";
  EXPECT_EQ(loadOrCreateIdentity(identityPath)->name, "Mike");
  // Renaming must keep the token, which is what the service knows the player by.
  EXPECT_EQ(loadOrCreateIdentity(identityPath)->token, kPlayer.token);
  session.ranking->send(0, 10);
  session.network->elapse();
  EXPECT_NE(session.network->answer(200, "{}").body.find(R"("name":"Mike")"), std::string::npos);
}

}  // namespace
}  // namespace ranking
