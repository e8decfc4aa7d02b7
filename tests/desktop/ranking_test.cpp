// The local ranking: the best value per board survives a restart; a damaged file costs only its
// bad lines; boards outside 0-8 change nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "host/ranking_boards.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

using host::RankingBoards;

// Tests the ranking file at two levels: the text functions alone, fed with strings, and
// RankingBoards working on a file in a temporary folder. What reaches the disk is checked by
// loading the same path into a second RankingBoards or by parsing the file's bytes, since submit()
// writes at once and keeps the values in memory too. Expected records are built by the helper
// below, where an omitted date or previous best equals what "-" or an older two-field line reads
// as. Tests that count or silence log lines swap the log sink and must put the old one back.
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
  // A second object on the same path knows only what the first one wrote, so 310 here has been
  // through the file.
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
    // Board 1 stands twice and the larger value wins, whichever comes first: 50 then 40 gives 50.
    // 99999999999 does not fit an int, so board 4 stays empty, while -5 is a valid best.
    file << "# comment\n1 50\nnot a line\n9 70\n-1 3\n3 x\n4 99999999999\n1 40\n5 8 extra\n6 -5\n";
  }
  RankingBoards boards(folder.file("ranking.txt"));
  boards.load();
  EXPECT_EQ(boards.best(1), 50);
  EXPECT_EQ(boards.best(6), -5);
  // A best followed by an unreadable date keeps the best (the date is what is lost).
  EXPECT_EQ(boards.record(5), rec(8));
  for (const int board : {0, 2, 3, 4, 7, 8}) {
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

TEST(RankingBoards, AreWrittenWithTheSaveFilesStepsPrivateAndThroughNoPlantedLink) {
  const testing_support::TempFolder outside;
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  const std::string victim = outside.file("victim");
  {
    std::ofstream file(victim);
    file << "someone else's file\n";
  }
  // The link takes the name of the temporary file the boards write through. A write that opened
  // that name and followed it would replace the victim's text in the other folder.
  ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
  RankingBoards boards(path);
  boards.load();
  boards.submit(3, 120);
  EXPECT_EQ(engine::readFile(victim), "someone else's file\n");
  struct stat info {};
  // lstat looks at the entry itself; stat would follow a link and report its target as a regular
  // file.
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // symlink_status does not follow links, so a leftover link counts as existing even if its target
  // is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));

  // A write that fails (here: a file-size limit) leaves no temporary file and the old boards;
  // the value stays in memory and goes with the next write.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // Eight bytes are too few for even one board's line with its header. Only the soft limit is
  // lowered, so the old one can be set again; it holds for the whole process and is lifted
  // straight after the one submit.
  limited.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  boards.submit(4, 77);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
  EXPECT_EQ(host::parseRankingFile(*engine::readFile(path), path)[4].best, std::nullopt);
  EXPECT_EQ(boards.best(4), 77);
  boards.submit(0, 1);
  RankingBoards again(path);
  again.load();
  EXPECT_EQ(again.best(3), 120);
  EXPECT_EQ(again.best(4), 77);
}

TEST(RankingFile, FormatsWhatItParses) {
  host::BoardRecords records{};
  // Both ends of int must survive the round trip. The lowest is spelled as a subtraction because
  // 2147483648 alone does not fit an int.
  records[0] = rec(-2147483647 - 1);
  records[5] = rec(0, "2026-01-31", -4);
  records[8] = rec(2147483647, "1999-12-01", 2147483646);
  EXPECT_EQ(host::parseRankingFile(host::formatRankingFile(records), "ranking.txt"), records);
  // The later 9 beats the 2 before it, and the last line counts without a newline at its end.
  const auto bad = host::parseRankingFile("1 2\n\x1b[2J 5\n1 9", "ranking.txt");
  EXPECT_EQ(bad[1].best, 9);
  // Eight of the nine boards are empty: the line that starts with a control character set none.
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
  // A whole line has two fields or four, with "-" for an absent one. Three or five fields, month
  // 13 or a previous best of 1e3 cost both the date and the previous best but keep 120. With only
  // a space after the best, the whole line is lost.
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
    // The sink holds a reference to this pass's counter, so the previous sink must be back before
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
  // The boards ask this function for the day, so the test moves the calendar by assigning to the
  // string, which has to outlive them.
  RankingBoards boards(path, [&today] { return today; });
  boards.load();
  EXPECT_EQ(boards.record(0), rec(300));
  today = "2026-12-25";
  boards.submit(0, 250);  // worse: nothing changes
  EXPECT_EQ(boards.record(0), rec(300));
  boards.submit(0, 420);
  boards.submit(4, 80);
  // 420 beat 300, so 300 moves to the previous best and the day is the 25th. Board 4 had nothing
  // to beat and gets a date alone.
  EXPECT_EQ(boards.record(0), rec(420, "2026-12-25", 300));
  EXPECT_EQ(boards.record(4), rec(80, "2026-12-25"));

  RankingBoards again(path);
  again.load();
  EXPECT_EQ(again.records(), boards.records());
  // The undated best of the older file is still undated after the whole file was rewritten for
  // other boards.
  EXPECT_EQ(again.record(7), rec(12));
  EXPECT_EQ(again.record(9), host::BoardRecord{});
}

TEST(RankingDate, IsTheLocalDayInItsFileForm) {
  EXPECT_TRUE(host::isRankingDate(host::localDate())) << host::localDate();
  for (const char* bad :
       {"", "2026-1-25", "2026-00-10", "2026-12-32", "2026/12/25", "２０２６-12-25"}) {
    EXPECT_FALSE(host::isRankingDate(bad)) << bad;
  }
  EXPECT_TRUE(host::isRankingDate("2026-12-31"));
}

}  // namespace

namespace {

// Values differ on each board, so a mix-up between boards would show: board 2 holds 2123,
// 2026-12-22 and 14. The date takes a single digit from the board number, so it stays valid only
// for boards below 10.
host::BoardRecords fullBoards() {
  host::BoardRecords records{};
  for (int board = 0; board < host::kRankingBoardCount; ++board) {
    records[static_cast<std::size_t>(board)] =
        rec(1000 * board + 123, "2026-12-2" + std::to_string(board), board * 7);
  }
  return records;
}

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects log lines for as long as it lives, then restores the sink it replaced. The sink holds
// this object's address, so it must not be copied or moved.
struct QuietLog {
  QuietLog()
      : previous(engine::setLogSink([this](engine::LogLevel, std::string_view,
                                           std::string_view line) { lines.emplace_back(line); })) {}
  ~QuietLog() { engine::setLogSink(previous); }
  // Has to stay declared before the saved sink: members are built in this order, and initialising
  // the other one already installs the sink that appends here.
  std::vector<std::string> lines;
  engine::LogSink previous;
};

TEST(RankingFile, EverySingleBitFlipOfAWrittenFileIsDetected) {
  const QuietLog quiet;
  for (const host::BoardRecords& records : {fullBoards(), host::BoardRecords{}}) {
    const std::string written = host::formatRankingFile(records);
    // The untouched text must read clean first; otherwise damage reported below would prove
    // nothing about the flip.
    ASSERT_EQ(host::readRankingFile(written, "ranking.txt").damage, "");
    ASSERT_EQ(host::readRankingFile(written, "ranking.txt").records, records);
    int undetected = 0;
    for (std::size_t at = 0; at < written.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = written;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
        // Many flips leave a line that still parses, such as a '0' turned into '1', so skipping
        // bad lines is not enough to notice them.
        if (host::readRankingFile(flipped, "ranking.txt").damage.empty()) {
          ++undetected;
          ADD_FAILURE() << "byte " << at << " bit " << bit << " undetected";
        }
      }
    }
    EXPECT_EQ(undetected, 0);
  }
}

TEST(RankingFile, FilesOfOlderVersionsReadWithoutACheckAndStrangeLinesMarkDamage) {
  const QuietLog quiet;
  // A missing check line is accepted, since older files have none, but one that is present must
  // both read and match.
  const struct {
    const char* text;
    bool damaged;
  } cases[] = {
      {"# PawSprint ranking boards: BOARD BEST\n0 300\n7 12\n", false},
      {"# PawSprint ranking boards: BOARD BEST DATE PREVIOUS\n0 300 2026-12-01 -\n", false},
      {"0 300\n\n7 12\n", false},
      {"", false},
      {"0 300\n7 1x\n", true},                                    // a line that does not read
      {"0 300 2026-12-0! -\n", true},                             // a best whose date does not read
      {"# PawSprint rankinf boards: BOARD BEST\n0 300\n", true},  // no writer wrote that
      {"0 300\n# check 00000000\n", true},                        // a check that fails
      {"0 300\n# check 0000000g\n", true},                        // one that does not read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(!host::readRankingFile(c.text, "ranking.txt").damage.empty(), c.damaged);
  }
  EXPECT_EQ(host::readRankingFile(cases[0].text, "r").records[0], rec(300));
}

TEST(RankingBoards, ADamagedFileIsSetAsideBeforeAnyWriteAndItsReadableBestsAreKept) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  std::string damaged = host::formatRankingFile(fullBoards());
  // '2' is 0x32, and flipping 0x04 gives 0x36, '6'. The line still reads as a valid best, so the
  // checksum is what reveals the change.
  damaged[damaged.find("2123")] ^= 0x04;  // board 2's best: 2123 becomes 6123
  writeFile(path, damaged);
  const QuietLog log;
  RankingBoards boards(path);
  boards.load();
  EXPECT_EQ(engine::readFile(path + ".damaged"), damaged);  // moved, byte for byte
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("checksum"), std::string::npos) << log.lines[0];
  EXPECT_EQ(boards.best(8), 8123);  // what still reads stays
  boards.load();                    // loaded again before any write: still there
  EXPECT_EQ(boards.best(8), 8123);
  // 5000 beats board 0's 123; a lower value would write nothing and leave no file to read below.
  boards.submit(0, 5000);
  const auto rewritten = host::readRankingFile(*engine::readFile(path), path);
  EXPECT_EQ(rewritten.damage, "");
  EXPECT_EQ(rewritten.records, boards.records());
  EXPECT_EQ(engine::readFile(path + ".damaged"), damaged);
}

TEST(RankingBoards, WhatIsNotARegularFileIsSetAsideWithoutWaiting) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  // Opening a pipe to read can wait for a writer, and /dev/zero has no end, so a plain open and
  // read could hang here. The oversized file is all blank lines, which are valid by themselves, so
  // its size is the reason it is refused.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a folder", [&] { std::filesystem::create_directory(path); }},
      {"oversized", [&] { writeFile(path, std::string(2 * 1024 * 1024, '\n')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left under both names. A link is removed itself, not its
    // target, and a folder goes too.
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(path + ".damaged");
    c.make();
    const QuietLog log;
    RankingBoards boards(path);
    boards.load();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")));
    boards.submit(1, 10);
    EXPECT_EQ(host::parseRankingFile(*engine::readFile(path), path)[1].best, 10);
  }
}

TEST(RankingBoards, AFileThePlayerMayNotReadIsNeverWrittenOver) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("ranking.txt");
  const std::string saved = host::formatRankingFile(fullBoards());
  writeFile(path, saved);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);  // the folder itself can be written
  // Mode 0 does not stop root from reading, so the refusal can be seen only as another user. The
  // count of log lines comes back as the result.
  const auto result = testing_support::resultAsAnotherUser([&path] {
    const QuietLog log;
    RankingBoards boards(path);
    boards.load();
    boards.submit(0, 1);  // a run's new best, on boards that could not be read
    return static_cast<int>(log.lines.size());
  });
  if (!result) {
    GTEST_SKIP() << "cannot run as another user here";
  }
  EXPECT_EQ(*result, 2);  // the refused read, then the refused write
  // The mode is still 0, so this read needs a user whom file modes do not bind, such as root.
  EXPECT_EQ(engine::readFile(path), saved);
  // A file that cannot be read is not taken for a damaged one: it stays under its own name.
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

}  // namespace
