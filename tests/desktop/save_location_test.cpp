// The save folder: --save-dir wins; otherwise SDL's preference folder, also when XDG_DATA_HOME is
// set but empty (SDL would put the folder at the root of the file system then).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>

#include "desktop/save_location.h"
#include "tests/support/temp_folder.h"

namespace {

// Missing parents are made as well, and the trailing slash is dropped from the returned path:
// "a/b/" gives "a/b".
TEST(SaveFolder, TheRequestedFolderIsMadeAndUsed) {
  const testing_support::TempFolder folder;
  const std::string requested = folder.file("a/b/");
  EXPECT_EQ(desktop::saveFolder(requested), folder.file("a/b"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("a/b")));
}

TEST(SaveFolder, TheFoldersItMakesArePrivate) {
  const testing_support::TempFolder folder;
  // With this mask a folder made in the ordinary way would get mode 0777 & ~022 = 0755, so 0700
  // below shows that the mode is restricted on purpose. The mask belongs to the whole process and
  // is put back after the call.
  const mode_t previous = ::umask(022);
  EXPECT_EQ(desktop::saveFolder(folder.file("a/b")), folder.file("a/b"));
  ::umask(previous);
  for (const char* made : {"a", "a/b"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.file(made).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
}

// A null pointer and an empty string are different cases here: the variable is absent, or present
// with no value.
struct XdgCase {
  const char* xdgDataHome;  // nullptr: unset
  const char* expectedUnderHome;
};

std::ostream& operator<<(std::ostream& out, const XdgCase& c) {
  return out << (c.xdgDataHome ? (*c.xdgDataHome ? "set" : "empty") : "unset");
}

class PreferenceFolder : public ::testing::TestWithParam<XdgCase> {};

TEST_P(PreferenceFolder, LiesUnderTheUsersDataFolder) {
  const testing_support::TempFolder home;
  setenv("HOME", home.path().c_str(), 1);
  if (GetParam().xdgDataHome) {
    // An empty value must stay empty. Joining it to the home folder would turn it into a real path
    // and lose the case under test.
    const std::string value =
        *GetParam().xdgDataHome ? home.file(GetParam().xdgDataHome) : std::string();
    setenv("XDG_DATA_HOME", value.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(desktop::saveFolder(""), home.file(GetParam().expectedUnderHome));
}

INSTANTIATE_TEST_SUITE_P(XdgDataHome, PreferenceFolder,
                         ::testing::Values(XdgCase{nullptr, ".local/share/pawsprint"},
                                           XdgCase{"", ".local/share/pawsprint"},
                                           XdgCase{"data", "data/pawsprint"}));

// An empty string is how saveFolder reports that it has no folder to offer.
TEST(SaveFolder, AFileInTheWayGivesNoFolder) {
  const testing_support::TempFolder folder;
  {
    std::FILE* file = std::fopen(folder.file("taken").c_str(), "w");
    std::fclose(file);
  }
  EXPECT_EQ(desktop::saveFolder(folder.file("taken")), "");
}

}  // namespace
