// The service as several processes on one PostgreSQL and one Redis, as it runs where players
// outgrow one machine: started together, answering alike, limiting together, and one player's
// submissions racing on two of them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/ranking/api_client.h"
#include "tests/ranking/redis_server.h"
#include "tests/ranking/service_process.h"
#include "tests/ranking/test_database.h"

namespace ranking_test {
namespace {

using nlohmann::json;

class ClusterTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!database_.available()) {
      GTEST_SKIP() << "no PostgreSQL running: run through tests/ranking/with-postgres";
    }
    ASSERT_TRUE(redis_.available()) << "no redis-server: scripts/setup-deps --dev installs it";
    ASSERT_TRUE(redis_.start());
  }

  // `count` processes started at the same moment.
  std::vector<std::unique_ptr<ServiceProcess>> startTogether(
      int count, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = database_.arguments();
    // The boards are filled with bare values here: the read path across processes.
    arguments.insert(arguments.end(),
                     {"--redis", redis_.address(), "--quiet", "--take-bare-values"});
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<std::unique_ptr<ServiceProcess>> processes(static_cast<std::size_t>(count));
    std::vector<std::thread> starters;
    for (auto& process : processes) {
      starters.emplace_back([&] {
        process = std::make_unique<ServiceProcess>(arguments, database_.file("service.log"));
      });
    }
    for (auto& starter : starters) {
      starter.join();
    }
    return processes;
  }

  TestDatabase database_{GetParam()};
  RedisServer redis_;
};

TEST_P(ClusterTest, ProcessesStartedTogetherAnswerAlikeAndCountLimitsTogether) {
  const auto processes = startTogether(
      4, {"--player-rate", "6/600", "--address-rate", "100000/1", "--read-rate", "100000/1"});
  for (const auto& process : processes) {
    ASSERT_TRUE(process->started()) << "see " << database_.file("service.log");
  }
  // Ten submissions of one player spread over the four: six are let through, as by one process.
  const std::string mike = newToken();
  int accepted = 0;
  int limited = 0;
  for (int index = 0; index < 10; ++index) {
    ApiClient api(processes[static_cast<std::size_t>(index % 4)]->port());
    const Answer answer = api.submit(mike, ApiClient::values({{0, 100 + index}}, "Mike"));
    accepted += answer.status == 200 ? 1 : 0;
    limited += answer.status == 429 ? 1 : 0;
  }
  EXPECT_EQ(accepted, 6);
  EXPECT_EQ(limited, 4);

  const std::string tama = newToken();
  ASSERT_EQ(ApiClient(processes[1]->port())
                .submit(tama, ApiClient::values({{0, 200}, {6, 900}}, "Tama"))
                .status,
            200);
  for (const auto& process : processes) {
    ApiClient api(process->port());
    const Answer board = api.get("/v1/boards/0/around?count=3", mike);
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body["players"], 2);
    EXPECT_EQ(board.body["rows"][0]["name"], "Tama");
    EXPECT_EQ(board.body["you"], (json{{"rank", 2}, {"value", 105}}));
  }

  // Redis lost: reads are counted in the database meanwhile, and agree once it is back.
  redis_.kill();
  const Answer away = ApiClient(processes[2]->port()).get("/v1/boards/0", tama);
  ASSERT_EQ(away.status, 200) << away.body;
  EXPECT_EQ(away.body["you"], (json{{"rank", 1}, {"value", 200}}));
  const std::string kuro = newToken();
  ASSERT_EQ(
      ApiClient(processes[3]->port()).submit(kuro, ApiClient::values({{0, 300}}, "Kuro")).status,
      200);
  ASSERT_TRUE(redis_.start());
  for (const auto& process : processes) {
    const Answer board = ApiClient(process->port()).get("/v1/boards/0", kuro);
    EXPECT_EQ(board.body["players"], 3);
    EXPECT_EQ(board.body["you"], (json{{"rank", 1}, {"value", 300}}));
  }
  // The operators' command rebuilds the ranks in Redis from the database.
  std::vector<std::string> rebuild = database_.arguments();
  rebuild.insert(rebuild.end(), {"--redis", redis_.address(), "--rebuild-ranks"});
  std::string command = serviceProgram();
  for (const std::string& argument : rebuild) {
    command += " '" + argument + "'";
  }
  EXPECT_EQ(std::system((command + " 2>>" + database_.file("service.log")).c_str()), 0);
  const Answer rebuilt = ApiClient(processes[0]->port()).get("/v1/standings?top=3", tama);
  EXPECT_EQ(rebuilt.body["boards"][0]["rows"].size(), 3u);
  EXPECT_EQ(rebuilt.body["boards"][6]["you"], (json{{"rank", 1}, {"value", 900}}));
}

TEST_P(ClusterTest, OnePlayersSubmissionsRacingOnTwoProcessesAreEachAnswered) {
  const auto processes = startTogether(2, kNoLimits);
  ASSERT_TRUE(processes[0]->started() && processes[1]->started());
  const std::string player = newToken();
  std::atomic<int> answered{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> senders;
  for (int sender = 0; sender < 8; ++sender) {
    senders.emplace_back([&, sender] {
      ApiClient api(processes[static_cast<std::size_t>(sender % 2)]->port());
      for (int round = 0; round < 25; ++round) {
        const long long value = 1 + sender * 100 + round;
        // The same boards in opposite orders: rows locked in different orders if nothing orders
        // them.
        const json body = sender % 2 == 0
                              ? ApiClient::values({{0, value}, {6, value * 10}, {8, value}})
                              : ApiClient::values({{8, value}, {6, value * 10}, {0, value}});
        const Answer answer = api.submit(player, body);
        (answer.status == 200 || answer.status == 422 ? answered : failed)++;
      }
    });
  }
  for (auto& sender : senders) {
    sender.join();
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(answered, 200);
  const Answer board = ApiClient(processes[1]->port()).get("/v1/boards/0", player);
  EXPECT_EQ(board.body["you"]["value"], 725);
}

INSTANTIATE_TEST_SUITE_P(Databases, ClusterTest, testing::Values("postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ranking_test
