// The one writer of the player's files: whatever stands at the temporary name (a planted link, a
// stale file) is removed, never written through; the files are 0600 and the folders it makes
// 0700 whatever the umask; a file-size limit fails the write instead of ending the process.
#include "engine/store/private_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/store/file_store.h"
#include "tests/engine/store/store_test_support.h"

namespace {

using store_test::contentOf;
using store_test::exists;
using store_test::TempFolder;
using store_test::writeContent;
using testing::HasSubstr;

// Uses lstat so that a link reports its own type instead of its target's. The check is non-fatal
// because ASSERT cannot be used in a function that returns a value; if lstat fails, the zeroed
// struct gives mode 0, which matches none of the expected modes.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// Sets the umask for a scope.
class Umask {
 public:
  // umask() returns the mask it replaces, so one call both sets and saves. The mask belongs to the
  // whole process, hence the restoring destructor.
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

// Sets the soft file-size limit (ulimit -f) for a scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Copies both limits and lowers only the soft one. An unprivileged process may raise its soft
    // limit up to the hard one but cannot raise the hard one, so changing that too could make the
    // restore fail.
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Tests assert this first, as without the limit the write would succeed and prove nothing.
  bool active() const { return active_; }

 private:
  rlimit previous_{};
  bool active_ = false;
};

// Plants something at the .tmp name before the write, then checks both ends: the new content at
// the path, and the file outside the folder unchanged.
TEST(PrivateFile, WhatStandsAtTheTemporaryNameIsRemovedAndNeverWrittenThrough) {
  struct Case {
    const char* name;
    bool linkToOutside;  // a link to a file outside the folder; else a stale file of junk
    bool dangling;       // the link points nowhere
  };
  const Case cases[] = {{"a link to a file outside", true, false},
                        {"a dangling link", true, true},
                        {"a stale temporary file", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder outside;
    TempFolder folder;
    const std::string victim = outside.file("victim");
    const std::string path = folder.file("save.dat");
    // A dangling link gets no target, so the victim's name stays free until something writes
    // through the link.
    if (!c.dangling) {
      writeContent(victim, "someone else's file");
    }
    if (c.linkToOutside) {
      ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    } else {
      writeContent(path + ".tmp", "half a save");
    }

    EXPECT_EQ(engine::replaceFile(path, "the new save"), std::nullopt);

    EXPECT_EQ(contentOf(path), "the new save");
    EXPECT_TRUE(S_ISREG(modeOf(path))) << "the file must not become a link";
    EXPECT_FALSE(exists(path + ".tmp"));
    if (c.dangling) {
      // Opening the link for writing with creation allowed would have made this file, so its
      // absence shows that the link was not followed.
      EXPECT_FALSE(exists(victim));
    } else {
      EXPECT_EQ(contentOf(victim), "someone else's file");
    }
  }
}

TEST(PrivateFile, AFolderAtTheTemporaryNameFailsTheWriteAndKeepsTheFile) {
  TempFolder folder;
  const std::string path = folder.file("save.dat");
  writeContent(path, "old");
  // A folder cannot be unlinked like a file or link, so the write has to give up, and it must do
  // so before touching the old file.
  ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0700), 0);
  const auto problem = engine::replaceFile(path, "new");
  ASSERT_TRUE(problem.has_value());
  EXPECT_THAT(*problem, HasSubstr("folder"));
  EXPECT_EQ(contentOf(path), "old");
}

TEST(PrivateFile, FilesAreReadableByThePlayerOnlyAndNewFoldersTooWhateverTheUmask) {
  // With a mask of 0 the system takes no permission bits away, so the 0600 and 0700 below must be
  // asked for by the code itself.
  const Umask permissive(0);
  TempFolder root;
  // 0755 differs from the 0700 given to new folders, so a change to the existing root would show.
  ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
  // The doubled and the trailing slash must not count as folders: the path stands for a, a/b and
  // a/b/c.
  const std::string folder = root.file("a/b//c/");
  EXPECT_EQ(engine::makePrivateFolders(folder), std::nullopt);
  for (const char* made : {"a", "a/b", "a/b/c"}) {
    EXPECT_EQ(modeOf(root.file(made)) & 0777, 0700u) << made;
  }
  EXPECT_EQ(modeOf(root.path()) & 0777, 0755u) << "a folder that exists is left as it is";
  EXPECT_EQ(engine::makePrivateFolders(folder), std::nullopt) << "existing folders are fine";

  const std::string path = root.file("a/b/c/ranking.txt");
  writeContent(path, "an old file anyone could read");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(engine::replaceFile(path, "boards"), std::nullopt);
  // The old file was 0644, so its mode must not carry over to the replacement.
  EXPECT_EQ(modeOf(path) & 0777, 0600u);

  writeContent(root.file("file"), "");
  const auto problem = engine::makePrivateFolders(root.file("file/sub"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_THAT(*problem, HasSubstr("file/sub"));
  // A path that exists but is a plain file is an error too, unlike the existing folders accepted
  // above.
  EXPECT_TRUE(engine::makePrivateFolders(root.file("file")).has_value());
}

TEST(PrivateFile, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  TempFolder folder;
  const std::string path = folder.file("save.dat");
  writeContent(path, "old");
  {
    // Without SIGXFSZ ignored the kernel ends this test program right here.
    const FileSizeLimit limit(16);
    ASSERT_TRUE(limit.active());
    // 4096 bytes against a limit of 16. Going over the limit raises SIGXFSZ, which ends a process
    // by default; when it is ignored, the write fails with "File too large" instead.
    const auto problem = engine::replaceFile(path, std::string(4096, 's'));
    ASSERT_TRUE(problem.has_value());
    EXPECT_THAT(*problem, HasSubstr("File too large"));
  }
  EXPECT_EQ(contentOf(path), "old");
  EXPECT_FALSE(exists(path + ".tmp")) << "no partial temporary file is left";
}

TEST(FileStore, AFailedFlushKeepsTheEntriesForTheNextFlushThatCanWrite) {
  TempFolder folder;
  const std::string path = folder.file("save.dat");
  engine::FileStore store(path);
  store.setInt("DF_Total_Play", 1);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.flushState(), engine::FlushState::Stored);
  const std::string first = contentOf(path);
  store.setString("DF_Review_Bonus", std::string(8192, 'x'));
  {
    // The limit is the size of the first save, so the next image, which adds a text of 8192 bytes,
    // cannot fit. The block then lifts the limit before the flush is tried again.
    const FileSizeLimit limit(static_cast<rlim_t>(first.size()));
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(store.flushState(), engine::FlushState::Failed);
  EXPECT_EQ(contentOf(path), first);
  // Nothing is set between the two flushes, so the long text must come from the entries kept after
  // the failure.
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.flushState(), engine::FlushState::Stored);
  EXPECT_EQ(engine::FileStore(path).getString("DF_Review_Bonus"), std::string(8192, 'x'));
  EXPECT_EQ(modeOf(path) & 0777, 0600u);
}

}  // namespace
