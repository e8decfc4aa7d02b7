/*
 * Exercises a file-backed settings store against real files: what survives a save and reopening,
 * and what happens when the file is damaged, unreadable or cannot be written. A typical test puts
 * something at settings.bin, opens a FileStore on it, looks at the entries, the set-aside path and
 * the captured log lines, then flushes and opens another store to see what reached the disk. The
 * helpers at the top build file images byte by byte, which lets badFiles() break one field at a
 * time. A LogCapture must exist before the store is opened wherever the opening's own log lines
 * are counted.
 */
#include "engine/store/file_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store/settings_file.h"
#include "tests/engine/store/store_test_support.h"

namespace {

using engine::FileStore;
using store_test::contentOf;
using store_test::exists;
using store_test::LogCapture;
using store_test::TempFolder;
using store_test::writeContent;
using testing::HasSubstr;
using namespace std::string_literals;

// Spells the value as four bytes, lowest first, whatever the byte order of the machine: 300 is
// 0x12C and gives 2C 01 00 00.
std::string u32le(std::uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  return bytes;
}

// A file with a correct header around `body`, so that only the body's own checks can reject it.
std::string fileAround(const std::string& body, std::uint32_t version = 1) {
  // The header takes 20 bytes: magic at 0 to 7, version at 8 to 11, body length at 12 to 15,
  // checksum at 16 to 19. badFiles() cuts and splices at these offsets, so they have to change
  // together. The checksum covers the body alone, which is why a different version needs no other
  // adjustment.
  return "\x89PAWS\r\n\x1a"s + u32le(version) + u32le(static_cast<std::uint32_t>(body.size())) +
         u32le(engine::settingsChecksum(body)) + body;
}

// One text and one integer, written by the real writer. Several tests read the 70 back to prove
// that the file was loaded or left alone, so the value is repeated there.
std::string validFile() {
  return *engine::writeSettingsFile({{"DF_Selected_Cat", "\x13\x10"s}, {"DF_Option_Bgm_Vol", 70}});
}

// The seed is fixed and the standard defines the generator's sequence, so each run tests the same
// bytes and a failure can be repeated.
std::string randomBytes(std::size_t count) {
  std::mt19937 generator(7);
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<char>(generator() & 0xFF));
  }
  return bytes;
}

TEST(FileStore, AllKindsRoundTripByteExactThroughTheFile) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  // 5009 bytes: 6 mixed ones, 5000 zeros and 3 high ones. The s suffix keeps the embedded zero; as
  // a plain literal the text would end after "a". A reader or writer that stops at a zero byte
  // fails here.
  const std::string text = "a\0b\xff\x80\x01"s + std::string(5000, '\0') + "\xe7\x8c\xab"s;
  {
    // The inner block ends this store before the file is opened again, so the values checked below
    // can only have come from the disk.
    FileStore store(path);
    store.setBool("flag", true);
    store.setBool("off", false);
    store.setInt("low", INT_MIN);
    store.setInt("high", INT_MAX);
    store.setString("text", text);
    store.setString("empty", "");
    ASSERT_TRUE(store.flush());
  }
  LogCapture log;
  const FileStore reopened(path);
  EXPECT_TRUE(reopened.getBool("flag"));
  EXPECT_FALSE(reopened.getBool("off"));
  EXPECT_EQ(reopened.getInt("low"), INT_MIN);
  EXPECT_EQ(reopened.getInt("high"), INT_MAX);
  EXPECT_EQ(reopened.getString("text"), text);
  EXPECT_EQ(reopened.entries().size(), 6u);  // "off" and "empty" are kept, not dropped as defaults
  // The capture began just before the reopening, so this shows that loading a good file logs
  // nothing.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(exists(path + ".tmp"));
}

TEST(FileStore, MissingKeysAndOtherKindsReadAsDefaultsAfterReopening) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  {
    FileStore store(path);
    store.setBool("bool", true);
    store.setInt("int", 1);
    store.setString("text", "1");
    ASSERT_TRUE(store.flush());
  }
  const FileStore store(path);
  // A kind must come back as itself: an integer 1 is not a true boolean nor the text "1".
  EXPECT_EQ(store.getInt("bool"), 0);
  EXPECT_EQ(store.getString("bool"), "");
  EXPECT_FALSE(store.getBool("int"));
  EXPECT_EQ(store.getString("int"), "");
  EXPECT_FALSE(store.getBool("text"));
  EXPECT_EQ(store.getInt("text"), 0);
  EXPECT_FALSE(store.getBool("missing"));
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_EQ(store.getString("missing"), "");
}

// Uses one store for two flushes, so the second has to replace a file that the same store wrote.
// The capture starts before the opening and runs to the end, covering the missing file, both saves
// and the reopening.
TEST(FileStore, ALaterFlushReplacesTheEarlierFileAndAMissingFileIsAQuietStart) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  LogCapture log;
  FileStore store(path);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(exists(path));  // opening alone writes nothing
  store.setInt("DF_Total_Play", 1);
  ASSERT_TRUE(store.flush());
  store.setInt("DF_Total_Play", 2);
  store.setString("DF_Total_Play_Text", "two");
  ASSERT_TRUE(store.flush());
  const FileStore reopened(path);
  // Comparing the whole entry sets also catches a leftover or lost key, which reading single
  // values would miss.
  EXPECT_EQ(reopened.entries(), store.entries());
  EXPECT_TRUE(log.lines().empty());
}

struct BadFile {
  const char* name;
  // A std::string rather than a C string, because many of these images contain zero bytes.
  std::string bytes;
  const char* problem;  // part of the logged reason, proving which check caught it
};

// Builds the images that must be refused. Some are cut or spliced from a valid file; others go
// through fileAround(), whose matching length and checksum let the reading get as far as the
// body's entries.
std::vector<BadFile> badFiles() {
  const std::string valid = validFile();
  std::string wrongMagic = valid;
  wrongMagic[1] = 'Q';
  std::string wrongChecksum = valid;
  // Flips one bit of the last body byte and leaves the header alone. The length still fits, so
  // only the checksum can tell.
  wrongChecksum.back() ^= 0x01;
  // A complete entry in 7 bytes: kind 1, key length 1, the key "k" and the value 1. Used twice in
  // a row it makes the repeated key.
  const std::string boolEntry = "\x01"s + u32le(1) + "k" + "\x01"s;
  // Entries are numbered from 0 in the logged reasons. The huge count is followed by one entry,
  // entry 0, so the reading stops at entry 1. The zero-filled body reads as a count of 0 with 60
  // bytes left over. In the last row "mIn" belongs before "max", because 'I' is 0x49 and 'a' is
  // 0x61; an order that ignores case would accept the pair.
  return {
      {"empty file", "", "empty"},
      {"random bytes", randomBytes(300), "unknown header"},
      {"shorter than the header", valid.substr(0, 11), "too short"},
      {"header only, body cut off", valid.substr(0, 20), "truncated"},
      {"body truncated", valid.substr(0, valid.size() - 5), "truncated"},
      {"bytes appended", valid + "x", "trailing bytes"},
      {"wrong magic", wrongMagic, "unknown header"},
      {"text-mode copy", "\x89PAWS\n\x1a"s + valid.substr(8), "unknown header"},
      {"foreign file", R"({"DF_Selected_Cat": 1})", "unknown header"},
      {"newer version", fileAround(u32le(0), 2), "version 2"},
      {"wrong checksum", wrongChecksum, "checksum"},
      {"huge body length", valid.substr(0, 12) + u32le(0xFFFFFFFFu) + valid.substr(16),
       "truncated"},
      {"huge entry count", fileAround(u32le(0xFFFFFFFFu) + boolEntry), "entry 1: missing"},
      {"huge key length", fileAround(u32le(1) + "\x03"s + u32le(0xFFFFFFF0u) + "k"), "key length"},
      {"huge text length", fileAround(u32le(1) + "\x03"s + u32le(1) + "k" + u32le(0xFFFFFFFFu)),
       "text length"},
      {"unknown kind", fileAround(u32le(1) + "\x09"s + u32le(1) + "k" + "\x01"s), "unknown kind 9"},
      {"boolean neither 0 nor 1", fileAround(u32le(1) + "\x01"s + u32le(1) + "k" + "\x02"s),
       "boolean"},
      {"integer cut short", fileAround(u32le(1) + "\x02"s + u32le(1) + "k" + "\x01\x02"s),
       "integer"},
      {"zero-filled body", fileAround(std::string(64, '\0')), "after the last entry"},
      {"repeated key", fileAround(u32le(2) + boolEntry + boolEntry), "entry 1: key out of"},
      // Found by the fuzzer: accepted once, though no writer of ours puts keys out of order.
      {"keys out of byte order",
       fileAround(u32le(2) + "\x02"s + u32le(3) + "max" + u32le(1) + "\x02"s + u32le(3) + "mIn" +
                  u32le(2)),
       "entry 1: key out of"},
  };
}

TEST(FileStore, ADamagedOrForeignFileIsSetAsideReportedOnceAndTheStoreStartsEmpty) {
  for (const BadFile& bad : badFiles()) {
    SCOPED_TRACE(bad.name);
    // A new folder for each image, since a leftover .damaged file would change the name that the
    // next one is moved to.
    TempFolder folder;
    const std::string path = folder.file("settings.bin");
    writeContent(path, bad.bytes);
    LogCapture log;
    FileStore store(path);

    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.setAsidePath(), path + ".damaged");
    EXPECT_EQ(contentOf(store.setAsidePath()), bad.bytes);  // moved intact, not rewritten
    EXPECT_FALSE(exists(path));
    // A fatal check, because the lines below index the first log line and would read past the end
    // of an empty list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr(bad.problem));
    EXPECT_THAT(log.lines()[0], HasSubstr("'" + path + "'"));
    EXPECT_THAT(log.lines()[0], HasSubstr("'" + store.setAsidePath() + "'"));

    // Saving afterwards writes a fresh file and leaves the set-aside copy alone.
    store.setInt("DF_Option_Bgm_Vol", 70);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(contentOf(store.setAsidePath()), bad.bytes);
    EXPECT_EQ(FileStore(path).getInt("DF_Option_Bgm_Vol"), 70);
    // Still the line from the opening: neither the save nor the reopening of the fresh file added
    // one.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(FileStore, ASecondDamagedFileDoesNotReplaceTheFirstSetAsideCopy) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  LogCapture log;
  writeContent(path, "first");
  // The store is a temporary that ends with this statement. Its opening moved the file away, which
  // frees the name for the second damaged file.
  EXPECT_EQ(FileStore(path).setAsidePath(), path + ".damaged");
  writeContent(path, "second");
  EXPECT_EQ(FileStore(path).setAsidePath(), path + ".damaged-2");
  EXPECT_EQ(contentOf(path + ".damaged"), "first");
  EXPECT_EQ(contentOf(path + ".damaged-2"), "second");
  EXPECT_EQ(log.lines().size(), 2u);
}

// Moving the folder aside is what lets the flush at the end succeed, as the regular file needs
// that name.
TEST(FileStore, AFolderWhereTheFileShouldBeIsSetAsideLikeADamagedFile) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  std::filesystem::create_directory(path);
  LogCapture log;
  FileStore store(path);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("is not a regular file"));
  store.setBool("DF_Make_First_Data", true);
  EXPECT_TRUE(store.flush());
}

// Opening a pipe for reading normally blocks until a writer comes, and /dev/zero has no end, so a
// store that simply opened and read its path would hang here rather than fail.
TEST(FileStore, WhatIsNotARegularFileOfASavesSizeIsSetAsideWithoutWaitingOrReadingIt) {
  const struct {
    const char* name;
    // Returns void because ASSERT_EQ, used in the first of these functions, leaves its function
    // with a plain return.
    void (*make)(const std::string& path);
    const char* problem;
  } cases[] = {
      {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a link to /dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "is not a regular file"},
      {"oversized",
       [](const std::string& path) {
         writeContent(path, validFile());
         // One byte past the limit, 16777217 in all. The front of the file is still a valid image,
         // so the expected reason has to come from the size and not from the header.
         std::filesystem::resize_file(path, engine::kLargestSaveFile + 1);
       },
       "is larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.file("settings.bin");
    c.make(path);
    // Taken before the opening, which moves the file. symlink_status does not follow links, so for
    // the link case it is the link itself that must turn up at the new name, not its target.
    const auto kind = std::filesystem::symlink_status(path).type();
    LogCapture log;
    FileStore store(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.setAsidePath(), path + ".damaged");
    EXPECT_EQ(std::filesystem::symlink_status(path + ".damaged").type(), kind);  // moved as is
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr(c.problem));
    store.setInt("DF_Total_Play", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(FileStore(path).getInt("DF_Total_Play"), 3);
  }
}

// The opposite of the damaged case: the content may be fine, so the file must be neither moved nor
// replaced, even though the store starts empty.
TEST(FileStore, AFileThatCannotBeReadIsLeftInPlaceAndNeverSavedOver) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  const std::string saved = validFile();
  writeContent(path, saved);
  LogCapture log;
  // The disk's answer at opening: the file is there, its bytes did not come.
  const engine::FileReading readError{engine::FileReading::Outcome::Failed, "",
                                      "cannot be read (Input/output error)"};
  // Handing the reading to the constructor stands in for a disk error, while the file at the path
  // stays valid and can be compared afterwards.
  FileStore store(path, readError);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.setAsidePath(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("'" + path + "' cannot be read (Input/output error)"));
  EXPECT_THAT(log.lines()[0], HasSubstr("saves nothing over it"));

  store.setInt("DF_Current_Catfood", 105);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(contentOf(path), saved);
  EXPECT_FALSE(exists(path + ".damaged"));
  EXPECT_FALSE(exists(path + ".tmp"));
  ASSERT_EQ(log.lines().size(), 2u);  // the opening, then the first refused flush only
  EXPECT_THAT(log.lines()[1], HasSubstr("not saving settings"));
  EXPECT_THAT(log.lines()[1], HasSubstr("Input/output error"));
  // Once the disk answers again, the next run finds the progress as it was.
  EXPECT_EQ(FileStore(path).getInt("DF_Option_Bgm_Vol"), 70);
}

TEST(FileStore, AStoreToldToSaveNothingWritesNothingAndSaysWhyOnce) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  writeContent(path, validFile());
  FileStore store(path);
  ASSERT_EQ(store.getInt("DF_Option_Bgm_Vol"), 70);
  // The first reason is kept: the second call must not change what notSavingReason() returns or
  // what the flush logs.
  store.saveNothing("another process holds the save folder");
  store.saveNothing("a later reason");
  EXPECT_EQ(store.notSavingReason(), "another process holds the save folder");
  // Started after both saveNothing() calls, so the single line counted below belongs to the
  // flushes.
  LogCapture log;
  store.setInt("DF_Option_Bgm_Vol", 10);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(contentOf(path), validFile());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("another process holds the save folder"));
}

// Renaming a file needs write access to its folder, so the read-only folder blocks the move. The
// damaged bytes must then stay where they are, and flushing must fail rather than replace them.
TEST(FileStore, ADamagedFileThatCannotBeMovedAsideIsKeptAndNeverOverwritten) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  writeContent(path, "not a settings file");
  // Made after the file is written, and declared after the TempFolder so that it is destroyed
  // first: the folder is writable again by the time it is deleted, also when the test skips.
  store_test::ReadOnlyFolder readOnly(folder.path());
  if (!readOnly.active()) {
    GTEST_SKIP() << "cannot make " << folder.path() << " read-only here";
  }
  LogCapture log;
  FileStore store(path);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.setAsidePath(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("could not move it aside"));

  store.setInt("DF_Current_Catfood", 5);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(contentOf(path), "not a settings file");

  // Once the folder can be changed, the next flush first moves the file aside, then saves.
  readOnly.release();
  // No value is set again here; the 5 comes from the entries kept through the refused flush.
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(contentOf(path + ".damaged"), "not a settings file");
  EXPECT_EQ(FileStore(path).getInt("DF_Current_Catfood"), 5);
  EXPECT_EQ(log.lines().size(), 2u);  // the opening and the refused flush
}

TEST(FileStore, FlushIntoAReadOnlyFolderFailsKeepsTheEntriesAndTheOldFile) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  FileStore store(path);
  store.setInt("DF_Total_Play", 1);
  ASSERT_TRUE(store.flush());
  // Saved while the folder could still be written. The file holds 1 and the store will hold 2, so
  // the checks can tell the old file from the kept entry.
  const std::string saved = contentOf(path);
  store_test::ReadOnlyFolder readOnly(folder.path());
  if (!readOnly.active()) {
    GTEST_SKIP() << "cannot make " << folder.path() << " read-only here";
  }
  LogCapture log;
  store.setInt("DF_Total_Play", 2);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.getInt("DF_Total_Play"), 2);
  EXPECT_EQ(contentOf(path), saved);
  EXPECT_FALSE(exists(path + ".tmp"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("'" + path + "'"));
}

TEST(FileStore, FlushIntoAMissingFolderFailsAndKeepsTheEntries) {
  struct Case {
    const char* name;
    // Null leaves the path empty. Otherwise a plain file with this content takes the folder's
    // name, so that the path runs through something that is not a folder.
    const char* blocker;  // what stands where the folder should be: nothing, or a plain file
  };
  const Case cases[] = {{"folder missing", nullptr}, {"a file in place of the folder", "file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    const std::string folder = root.file("save");
    const std::string path = folder + "/settings.bin";
    if (c.blocker) {
      writeContent(folder, c.blocker);
    }
    LogCapture log;
    FileStore store(path);
    store.setInt("DF_Total_Jump", 12);
    // Two bytes, a zero and the letter x: \0 is an octal escape that ends before the x.
    store.setString("DF_Review_Bonus", "\0x"s);

    EXPECT_FALSE(store.flush());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("'" + path + "'"));
    EXPECT_EQ(store.getInt("DF_Total_Jump"), 12);
    EXPECT_EQ(store.getString("DF_Review_Bonus"), "\0x"s);

    // Once the folder is there, the same store saves what it kept.
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(FileStore(path).entries(), store.entries());
  }
}

}  // namespace
