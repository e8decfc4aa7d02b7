// The guarded reader every reader of the save folder and of data/ goes through: each kind of
// thing that can stand at a path gives its outcome at once (no wait on a pipe, no endless read of
// a device), and a file that is there but unreadable is told apart from a missing one.
#include "engine/core/file_reading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::FileReading;
using Outcome = FileReading::Outcome;

constexpr std::size_t kCap = 4096;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RegularFileReading, EachKindOfFileGivesItsOutcomeWithoutWaiting) {
  const testing_support::TempFolder folder;
  writeFile(folder.file("regular"), "hello");
  writeFile(folder.file("empty"), "");
  writeFile(folder.file("at-cap"), std::string(kCap, 'x'));
  writeFile(folder.file("oversized"), std::string(kCap + 1, 'x'));
  ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.file("zero-link"));
  std::filesystem::create_symlink(folder.file("regular"), folder.file("good-link"));
  std::filesystem::create_symlink(folder.file("loop"), folder.file("loop"));
  std::filesystem::create_directory(folder.file("folder"));
  const struct {
    const char* name;
    Outcome outcome;
    const char* problem;
    std::size_t size;
  } cases[] = {
      {"regular", Outcome::Read, "", 5},
      {"empty", Outcome::Read, "", 0},
      {"at-cap", Outcome::Read, "", kCap},
      {"good-link", Outcome::Read, "", 5},
      {"oversized", Outcome::Refused, "is larger than 4096 bytes", 0},
      {"fifo", Outcome::Refused, "is not a regular file", 0},
      {"zero-link", Outcome::Refused, "is not a regular file", 0},
      {"folder", Outcome::Refused, "is not a regular file", 0},
      {"loop", Outcome::Failed, "cannot be opened (Too many levels of symbolic links)", 0},
      {"missing", Outcome::Missing, "", 0},
      {"regular/below", Outcome::Missing, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileReading reading = engine::readRegularFile(folder.file(c.name), kCap);
    EXPECT_EQ(reading.outcome, c.outcome);
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_EQ(reading.bytes.size(), c.size);
    const auto problem = engine::regularFileProblem(folder.file(c.name), kCap);
    EXPECT_EQ(problem.has_value(), c.outcome != Outcome::Read);
    if (problem) {
      EXPECT_EQ(problem->outcome, c.outcome);
      EXPECT_EQ(problem->problem, c.problem);
    }
    // The generic reader refuses the same files.
    EXPECT_EQ(engine::readFile(folder.file(c.name), kCap).has_value(), c.outcome == Outcome::Read);
  }
}

TEST(RegularFileReading, AFileThePlayerMayNotReadIsAFailureNotAMissingFile) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("private");
  writeFile(path, "someone else's");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);  // the folder can be searched, not the file
  const auto outcome = testing_support::resultAsAnotherUser(
      [&path] { return static_cast<int>(engine::readRegularFile(path, kCap).outcome); });
  if (!outcome) {
    GTEST_SKIP() << "cannot read as another user here";
  }
  EXPECT_EQ(static_cast<Outcome>(*outcome), Outcome::Failed);
}

}  // namespace
