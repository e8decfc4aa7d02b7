// The local ranking: the best value per board survives a restart; a damaged file costs only its
// bad lines; boards outside 0-8 change nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "host/ranking_boards.h"
#include "tests/support/temp_folder.h"

namespace {

using host::RankingBoards;

TEST(RankingBoards, KeepTheBestOfEachBoardAcrossRuns) {
  const testing_support::TempFolder folder;
  {
    RankingBoards boards(folder.file("ranking.txt"));
    boards.load();
    boards.submit(2, 300);
    boards.submit(2, 250);  // worse: kept out
    boards.submit(2, 310);
    boards.submit(7, 12);
  }
  RankingBoards again(folder.file("ranking.txt"));
  again.load();
  EXPECT_EQ(again.best(2), 310);
  EXPECT_EQ(again.best(7), 12);
  EXPECT_EQ(again.best(0), std::nullopt);
}

TEST(RankingBoards, SkipBadLinesAndUnknownBoards) {
  const testing_support::TempFolder folder;
  {
    std::ofstream file(folder.file("ranking.txt"));
    file << "# comment\n1 50\nnot a line\n9 70\n-1 3\n3 x\n4 99999999999\n1 40\n5 8 extra\n6 -5\n";
  }
  RankingBoards boards(folder.file("ranking.txt"));
  boards.load();
  EXPECT_EQ(boards.best(1), 50);
  EXPECT_EQ(boards.best(6), -5);
  for (const int board : {0, 2, 3, 4, 5, 7, 8}) {
    EXPECT_EQ(boards.best(board), std::nullopt) << "board " << board;
  }
  boards.submit(9, 1);
  boards.submit(-1, 1);
  EXPECT_EQ(boards.best(9), std::nullopt);
  std::ostringstream printed;
  boards.print(printed);
  EXPECT_NE(printed.str().find("50"), std::string::npos);
}

TEST(RankingBoards, WriteNothingOutsideTheirFile) {
  // In memory only: an empty path never turns into a file name.
  RankingBoards boards("");
  boards.load();
  boards.submit(0, 5);
  EXPECT_EQ(boards.best(0), 5);
  EXPECT_FALSE(engine::readFile(".tmp").has_value());
}

}  // namespace
