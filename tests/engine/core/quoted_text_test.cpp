// Input quoted in a message: nothing a terminal would act on gets through, and a huge field
// becomes a short line that still says how long it was.
#include "engine/core/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(QuotedText, EscapesEveryByteOutsidePrintableAscii) {
  struct Case {
    std::string input;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain text 1.5", "'plain text 1.5'"},
      {"", "''"},
      {"\x1b[31mred\x1b[0m", "'\\x1b[31mred\\x1b[0m'"},
      {"a\nb\tc\rd", "'a\\nb\\tc\\x0dd'"},
      {"nul\0byte"s, "'nul\\x00byte'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\x7f\xc3\xa9", "'\\x7f\\xc3\\xa9'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::quotedText(c.input), c.quoted);
  }
}

TEST(QuotedText, ALongInputIsCutAndItsLengthGiven) {
  const std::string huge(10 * 1024 * 1024, '\x1b');
  const std::string quoted = engine::quotedText(huge);
  EXPECT_LT(quoted.size(), 4 * engine::kQuotedTextLength + 40);
  EXPECT_EQ(quoted.find('\x1b'), std::string::npos);
  EXPECT_NE(quoted.find("(10485760 bytes)"), std::string::npos) << quoted;

  EXPECT_EQ(engine::quotedText("abcdef", 3), "'abc'... (6 bytes)");
  const std::string longPath = "/" + std::string(300, 'p');
  EXPECT_EQ(engine::quotedPath(longPath), "'" + longPath + "'") << "paths are never cut";
}

}  // namespace
