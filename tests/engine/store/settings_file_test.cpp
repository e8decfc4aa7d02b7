#include "engine/store/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using engine::MemoryStore;
using namespace std::string_literals;

TEST(SettingsChecksum, MatchesTheStandardCrc32CheckValue) {
  // The check value every CRC-32 (zlib, PNG, gzip) gives for these nine digits.
  EXPECT_EQ(engine::settingsChecksum("123456789"), 0xCBF43926u);
  EXPECT_EQ(engine::settingsChecksum(""), 0u);
}

TEST(SettingsFile, LayoutMatchesTheDocumentedFormat) {
  // Saved files outlive builds: an accidental change of layout must show here first.
  const MemoryStore::Entries entries{{"n", -2}, {"t", "\0\xff"s}};
  const std::string expected =
      "\x89PAWS\r\n\x1a"s           // magic
      "\x01\x00\x00\x00"s           // version 1
      "\x1a\x00\x00\x00"s           // body length 26
      "\x6e\x82\x3c\x4a"s           // CRC-32 of the body
      "\x02\x00\x00\x00"s           // two entries
      "\x02\x01\x00\x00\x00n"s      // integer "n"
      "\xfe\xff\xff\xff"s           // -2
      "\x03\x01\x00\x00\x00t"s      // text "t"
      "\x02\x00\x00\x00\x00\xff"s;  // 2 bytes: 00 ff
  EXPECT_EQ(engine::writeSettingsFile(entries), expected);
}

TEST(SettingsFile, EveryKindAndAnyBytesSurviveWritingAndReading) {
  const MemoryStore::Entries entries{
      {"", "empty key"s},
      {"bool false", false},
      {"bool true", true},
      {"int max", INT_MAX},
      {"int min", INT_MIN},
      {"int zero", 0},
      {"key with \0 and \xe7\x8c\xab"s, 7},
      {"text empty", ""s},
      {"text zeros", "\0\0a\0"s},
      {"text high bytes", "\x80\xff\xfe\x01\x7f"s},
      {"text long", std::string(70000, '\xa5')},
  };
  const auto bytes = engine::writeSettingsFile(entries);
  ASSERT_TRUE(bytes);
  const auto content = engine::readSettingsFile(*bytes);
  ASSERT_TRUE(content.entries) << content.problem;
  EXPECT_EQ(*content.entries, entries);
  EXPECT_TRUE(content.problem.empty());
}

TEST(SettingsFile, AnEmptyStoreIsAValidFile) {
  const auto bytes = engine::writeSettingsFile({});
  ASSERT_TRUE(bytes);
  const auto content = engine::readSettingsFile(*bytes);
  ASSERT_TRUE(content.entries) << content.problem;
  EXPECT_TRUE(content.entries->empty());
}

}  // namespace
