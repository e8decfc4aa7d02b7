// The desktop program with an online ranking: a run played to its end reaches the service's boards
// as the player's own values, and the ranking button prints the global boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/custom_user_default.h"
#include "desktop/program.h"
#include "engine/core/files.h"
#include "ranking/client/player_identity.h"
#include "tests/ranking/api_client.h"
#include "tests/ranking/service_process.h"
#include "tests/support/saved_player.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DesktopOnlineRanking, AFinishedRunReachesTheServiceInTheBackground) {
  const testing_support::TempFolder folder("pawsprint-desktop-online");
  ranking_test::ServiceProcess service({"--db", folder.file("ranking.sqlite3")},
                                       folder.file("service.log"));
  ASSERT_TRUE(service.started());

  desktop::Options options;
  options.headless = true;
  options.frames = 60 * 60;  // Hard ends well before a minute
  options.width = 320;
  options.height = 180;
  options.seed = 5;
  options.saveDirectory = folder.file("save");
  options.dataDirectory = std::filesystem::absolute("data").string();
  options.language = "en";
  options.autoplayDifficulty = 2;
  options.rankingUrl = "http://127.0.0.1:" + std::to_string(service.port());
  options.rankingName = "Autopilot";
  std::ostringstream out;
  ASSERT_EQ(desktop::runProgram(options, out), 0);

  long long hard = 0;
  long long total = 0;
  testing_support::readSavedPlayer(folder.file("save") + "/save.dat",
                                   [&](const pawsprint::CustomUserDefault& player) {
                                     hard = player.mMaxMeter[2];
                                     total = player.mTotalScore;
                                   });
  ASSERT_GT(hard, 0);

  // The player's id was made beside the save file, and only there.
  const auto identity = ranking::loadOrCreateIdentity(folder.file("save") + "/ranking-player");
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->name, "Autopilot");
  const auto save = engine::readFile(folder.file("save") + "/save.dat");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->find(identity->token), std::string::npos);

  ranking_test::ApiClient api(service.port());
  const auto standings = api.get("/v1/standings", identity->token);
  ASSERT_EQ(standings.status, 200);
  EXPECT_EQ(standings.body["boards"][2]["you"]["value"], hard);
  EXPECT_EQ(standings.body["boards"][6]["you"]["value"], total);
  EXPECT_EQ(standings.body["boards"][2]["rows"][0]["name"], "Autopilot");
  EXPECT_TRUE(standings.body["boards"][0]["you"].is_null()) << "no Easy run was played";
  EXPECT_FALSE(std::filesystem::exists(folder.file("save") + "/ranking-queue"));
}

}  // namespace
