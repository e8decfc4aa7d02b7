// The local ranking: the best value per board survives a restart; a damaged file costs only its
// bad lines; boards outside 0-8 change nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "host/ranking_boards.h"
#include "tests/support/temp_folder.h"

namespace {

using host::RankingBoards;

// Checks the ranking store from both ends: RankingBoards, which keeps the higher value on submit
// and writes its file, and the parse and format functions for that file's text. A record is an
// optional best, a date and the best it beat. Several tests write through one object and read
// through a second on the same path, so what they compare has really passed through the file.
// rec() builds the expected records, where an empty date and an absent previous best mean "not
// known".
host::BoardRecord rec(std::optional<int> best, std::string date = "",
                      std::optional<int> previous = std::nullopt) {
  return {best, std::move(date), previous};
}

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
  // A fresh object shares no memory with the first, so 310 can only come from the file.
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
    // Line by line: 1 gets 50, and the later 40 loses to it; 9 and -1 are no boards; "x" is no
    // number; 99999999999 does not fit an int; 5 keeps its 8 despite the extra word; -5 is a valid
    // best.
    file << "# comment\n1 50\nnot a line\n9 70\n-1 3\n3 x\n4 99999999999\n1 40\n5 8 extra\n6 -5\n";
  }
  RankingBoards boards(folder.file("ranking.txt"));
  boards.load();
  EXPECT_EQ(boards.best(1), 50);
  EXPECT_EQ(boards.best(6), -5);
  // A best followed by an unreadable date keeps the best (the date is what is lost).
  EXPECT_EQ(boards.record(5), rec(8));
  // Boards 3 and 4 appear only in refused lines, the others in none.
  for (const int board : {0, 2, 3, 4, 7, 8}) {
    EXPECT_EQ(boards.best(board), std::nullopt) << "board " << board;
  }
  boards.submit(9, 1);
  boards.submit(-1, 1);
  // Asking for a board out of range gives no value, just as submitting to one has no effect.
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
  // The temporary file is named by adding ".tmp" to the path, so an empty path taken as a name
  // would leave this file in the working folder.
  EXPECT_FALSE(engine::readFile(".tmp").has_value());
}

TEST(RankingBoards, AreWrittenWithTheSaveFilesStepsPrivateAndThroughNoPlantedLink) {
  const testing_support::TempFolder outside;
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  const std::string victim = outside.file("victim");
  {
    std::ofstream file(victim);
    file << "someone else's file\n";
  }
  // The link sits where the temporary file will go. Opening that name and following the link would
  // overwrite the victim's text.
  ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
  RankingBoards boards(path);
  boards.load();
  boards.submit(3, 120);
  EXPECT_EQ(engine::readFile(victim), "someone else's file\n");
  struct stat info {};
  // lstat looks at the entry itself, so a link left at the final path would show up here instead
  // of being followed.
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // symlink_status does not follow links either, so even a dangling one would count as left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));

  // A write that fails (here: a file-size limit) leaves no temporary file and the old boards;
  // the value stays in memory and goes with the next write.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // Eight bytes are fewer than one dated line needs, so the write cannot finish. Only the soft
  // limit drops, which lets the process raise it again. It holds for the whole process and is
  // therefore lifted straight after the submit.
  limited.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  boards.submit(4, 77);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
  EXPECT_EQ(host::parseRankingFile(*engine::readFile(path), path)[4].best, std::nullopt);
  EXPECT_EQ(boards.best(4), 77);
  // A submit to another board writes all the records, which also carries the 77 held in memory to
  // disk.
  boards.submit(0, 1);
  RankingBoards again(path);
  again.load();
  EXPECT_EQ(again.best(3), 120);
  EXPECT_EQ(again.best(4), 77);
}

TEST(RankingFile, FormatsWhatItParses) {
  host::BoardRecords records{};
  // The smallest int is spelt as a subtraction because 2147483648 alone does not fit an int.
  records[0] = rec(-2147483647 - 1);
  // Zero and negative values must stay distinct from "no value" on the way through the text.
  records[5] = rec(0, "2026-01-31", -4);
  records[8] = rec(2147483647, "1999-12-01", 2147483646);
  EXPECT_EQ(host::parseRankingFile(host::formatRankingFile(records), "ranking.txt"), records);
  // The middle line is skipped without stopping the parse, the higher 9 replaces the 2, and the
  // last line counts without a newline.
  const auto bad = host::parseRankingFile("1 2\n\x1b[2J 5\n1 9", "ranking.txt");
  EXPECT_EQ(bad[1].best, 9);
  // Board 1 is the one filled, so the other eight of the nine records are still empty.
  EXPECT_EQ(std::count(bad.begin(), bad.end(), host::BoardRecord{}), 8);
}

// Each line alone, as board 3 reads it: older files' two fields, this version's four, and the
// damage a file can take (the best survives whatever follows it).
struct LineCase {
  const char* line;
  host::BoardRecord read;
  bool logged;
};

TEST(RankingFile, ReadsOldAndNewLinesAndKeepsTheBestOfADamagedOne) {
  // A "-" stands for an absent field and is not damage. Date and previous best stand or fall
  // together: "2026-12-25 1e3" loses its good date, and "2026-13-01 100" its good 100.
  const LineCase cases[] = {
      {"3 120", rec(120), false},
      {"3 120 2026-12-25 100", rec(120, "2026-12-25", 100), false},
      {"3 120 - -", rec(120), false},
      {"3 120 2026-12-25 -", rec(120, "2026-12-25"), false},
      {"3 120 - 90", rec(120, "", 90), false},
      {"3 120 2026-13-01 100", rec(120), true},
      {"3 120 2026-12-25", rec(120), true},
      {"3 120 2026-12-25 1e3", rec(120), true},
      {"3 120 yesterday 100", rec(120), true},
      {"3 120 2026-12-25 100 more", rec(120), true},
      {"3 120 ", {}, true},
      {"3 x 2026-12-25 100", {}, true},
  };
  for (const LineCase& c : cases) {
    int lines = 0;
    // The sink counts into a variable local to this pass, so the previous sink must be back before
    // the pass ends.
    const engine::LogSink previous = engine::setLogSink(
        [&lines](engine::LogLevel, std::string_view, std::string_view) { ++lines; });
    const host::BoardRecords records = host::parseRankingFile(c.line, "ranking.txt");
    engine::setLogSink(previous);
    EXPECT_EQ(records[3], c.read) << c.line;
    EXPECT_EQ(lines > 0, c.logged) << c.line;
  }
}

TEST(RankingBoards, DateEachNewBestAndKeepTheOneItBeat) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  {
    // A file of an older version: bests without dates.
    std::ofstream file(path);
    file << "# PawSprint ranking boards: BOARD BEST\n0 300\n7 12\n";
  }
  std::string today = "2026-12-24";
  // The clock reads today by reference, so assigning to it changes the date the next submit
  // records; today must outlive boards.
  RankingBoards boards(path, [&today] { return today; });
  boards.load();
  EXPECT_EQ(boards.record(0), rec(300));
  today = "2026-12-25";
  boards.submit(0, 250);  // worse: nothing changes
  EXPECT_EQ(boards.record(0), rec(300));
  boards.submit(0, 420);
  boards.submit(4, 80);
  // 420 beats 300, so 300 becomes the previous best; board 4 had none and gets only the date.
  EXPECT_EQ(boards.record(0), rec(420, "2026-12-25", 300));
  EXPECT_EQ(boards.record(4), rec(80, "2026-12-25"));

  RankingBoards again(path);
  again.load();
  EXPECT_EQ(again.records(), boards.records());
  // Rewriting the file for other boards gives an old undated line no date.
  EXPECT_EQ(again.record(7), rec(12));
  EXPECT_EQ(again.record(9), host::BoardRecord{});
}

TEST(RankingDate, IsTheLocalDayInItsFileForm) {
  EXPECT_TRUE(host::isRankingDate(host::localDate())) << host::localDate();
  // In turn: empty, a month without its zero, month 0, day 32, wrong separators, and full-width
  // digits, which are not ASCII.
  for (const char* bad :
       {"", "2026-1-25", "2026-00-10", "2026-12-32", "2026/12/25", "２０２６-12-25"}) {
    EXPECT_FALSE(host::isRankingDate(bad)) << bad;
  }
  EXPECT_TRUE(host::isRankingDate("2026-12-31"));
}

}  // namespace
