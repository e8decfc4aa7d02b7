// Outputs the program makes on request: complete under their name or not there at all, every
// failure told, and a name that is not a regular file written straight as any writer would.
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries(const testing_support::TempFolder& folder) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder.path()), {}));
}

TEST(OutputFile, TakesItsNameOnlyOnceCompleteAndReplacesAnOlderFileWhole) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("shot.png");
  std::ofstream(path) << "older";
  {
    engine::OutputFile file(path);
    ASSERT_TRUE(file.ok()) << file.problem();
    EXPECT_TRUE(file.write("new "));
    EXPECT_EQ(contentOf(path), "older");  // not yet
    EXPECT_TRUE(file.write("bytes"));
    EXPECT_TRUE(file.finish());
    EXPECT_TRUE(file.finish());
  }
  EXPECT_EQ(contentOf(path), "new bytes");
  EXPECT_EQ(entries(folder), 1u);
  // Left unfinished (an error path of the caller), nothing of it stays.
  {
    engine::OutputFile file(path);
    file.write("half");
  }
  EXPECT_EQ(contentOf(path), "new bytes");
  EXPECT_EQ(entries(folder), 1u);
}

TEST(OutputFile, EveryFailureIsToldAndLeavesNothingUnderTheName) {
  const testing_support::TempFolder folder;
  std::filesystem::create_directory(folder.file("folder"));
  const struct {
    const char* name;
    std::string path;
    rlim_t sizeLimit;  // 0: none
    const char* problem;
  } cases[] = {
      {"a full device", "/dev/full", 0, "No space left on device"},
      {"a file-size limit", folder.file("limited"), 3, "File too large"},
      {"a folder in the way", folder.file("folder"), 0, "it is a folder"},
      {"no such folder", folder.file("missing/out"), 0, "No such file or directory"},
  };
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = c.sizeLimit ? c.sizeLimit : previous.rlim_cur;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    engine::OutputFile file(c.path);
    const bool wrote = file.write("more than three bytes") && file.finish();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(file.finish());
    EXPECT_NE(file.problem().find(c.problem), std::string::npos) << file.problem();
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(entries(folder), 1u);  // the folder only: no temporary file, no partial output
}

TEST(OutputFile, APipeIsWrittenStraightAsAnyWriterWould) {
  const testing_support::TempFolder folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = contentOf(fifo); });
  {
    engine::OutputFile file(fifo);  // blocks until the reader opens the pipe
    EXPECT_TRUE(file.write("through the pipe"));
    EXPECT_TRUE(file.finish()) << file.problem();
  }
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));  // still the pipe, not replaced by a file
  engine::OutputFile null("/dev/null");
  EXPECT_TRUE(null.write("gone") && null.finish());
}

}  // namespace
