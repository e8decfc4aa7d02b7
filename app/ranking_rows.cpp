/*
 * Turns standings into rows and formats their values, names and places as text. globalRows copies
 * the source into display boards first; the place functions then build a line from a row or a
 * board, using valueText for the numbers and nameText for a row's name. A missing rank or value
 * becomes "-", and control characters become question marks.
 */
#include "app/ranking_rows.h"

#include "engine/ui/glyph_pages.h"

namespace pawsprint {
namespace {

// Width a rank is padded to before its dot, so ranks of up to "99,999" end in the same column.
constexpr std::size_t kRankColumn = 6;

std::string padLeft(std::string text, std::size_t width) {
  // Longer text is kept whole rather than cut: "123,456" takes seven places and pushes the name
  // right.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

bool isContinuation(char byte) {
  // UTF-8 continuation bytes have 10 as their top two bits. Counting the bytes that fail this test
  // counts characters.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::array<GlobalRankingBoard, ranking::kBoardCount> globalRows(
    const ranking::GlobalStandings& standings) {
  std::array<GlobalRankingBoard, ranking::kBoardCount> boards{};
  for (std::size_t at = 0; at < standings.size(); ++at) {
    const ranking::GlobalBoard& source = standings[at];
    GlobalRankingBoard& board = boards[at];
    board.players = source.players;
    board.own.board = static_cast<int>(at);
    board.own.rank = source.yourRank;
    board.own.value = source.yourValue;
    // Set even when the player has no rank, so the flag alone does not mean a place on the board;
    // ownPlaceText tests the rank.
    board.own.you = true;
    for (const ranking::GlobalRow& row : source.rows) {
      RankingRow shown;
      shown.board = static_cast<int>(at);
      shown.rank = row.rank;
      shown.name = row.name;
      shown.value = row.value;
      shown.you = row.you;
      board.top.push_back(std::move(shown));
    }
  }
  return boards;
}

std::string valueText(std::optional<std::int64_t> value) {
  if (!value) {
    return "-";
  }
  const bool negative = *value < 0;
  // Through the unsigned magnitude: the smallest value has no positive twin.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value);
  std::string digits;
  int inGroup = 0;
  // Builds from the lowest digit, adding a comma only when a fourth digit follows a group: 999
  // stays "999", 1234567 becomes "1,234,567". The body runs once even for zero, which gives "0".
  do {
    if (inGroup == 3) {
      digits.insert(digits.begin(), ',');
      inGroup = 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++inGroup;
  } while (magnitude != 0);
  return negative ? "-" + digits : digits;
}

std::string atlasText(std::string_view utf8) {
  std::string shown;
  for (const char byte : utf8) {
    if (byte >= ' ' && byte <= '~') {
      shown += byte;
    } else if (!isContinuation(byte)) {
      // Only the lead byte leaves a mark and the continuation bytes vanish, so E3 81 82 becomes a
      // single "?".
      shown += '?';
    }
  }
  return shown;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) {
    count += isContinuation(byte) ? 0 : 1;
  }
  return count;
}

std::string nameText(std::string_view name) {
  std::string shown;
  for (const char32_t code : engine::decodeUtf8(name)) {
    // Covers the control characters on both sides of printable ASCII, including 0x7F.
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      shown += '?';
    } else if (code < 0x80) {
      shown += static_cast<char>(code);
    } else {
      // Re-encoded from the decoded character: a broken sequence is U+FFFD, never its bytes.
      const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
      // Each branch writes all but the last byte, which the line after the branches adds. U+3042
      // gives E3 and 81 here, then 82.
      if (code < 0x800) {
        shown += byte(0xC0 | (code >> 6));
      } else if (code < 0x10000) {
        shown += byte(0xE0 | (code >> 12));
        shown += byte(0x80 | ((code >> 6) & 0x3F));
      } else {
        shown += byte(0xF0 | (code >> 18));
        shown += byte(0x80 | ((code >> 12) & 0x3F));
        shown += byte(0x80 | ((code >> 6) & 0x3F));
      }
      shown += byte(0x80 | (code & 0x3F));
    }
  }
  return shown;
}

std::string placeText(const RankingRow& row) {
  // Rank 7 becomes five spaces, "7. " and the name.
  return padLeft(row.rank ? valueText(*row.rank) : "-", kRankColumn) + ". " + nameText(row.name);
}

std::string ownPlaceText(const GlobalRankingBoard& board) {
  const std::string players = valueText(board.players);
  // Without a rank the player's value is left out: "- / 250". Rank 12 of 3400 with value 1500
  // reads "#12 / 3,400  1,500".
  if (!board.own.rank) {
    return "- / " + players;
  }
  return "#" + valueText(board.own.rank) + " / " + players + "  " + valueText(board.own.value);
}

}  // namespace pawsprint
