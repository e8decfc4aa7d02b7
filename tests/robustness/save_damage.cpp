/*
 * Damages a good save at two levels, first the entry map, then the bytes of the file written from
 * it, and records what was done. damageSave applies the entry changes, has the store's own writer
 * turn the map into a file, and in half the cases passes that file to damageBytes. The entries it
 * returns are therefore the content before any byte damage. Randomness comes from the caller's
 * generator alone, so the order of draws matters: adding or moving one changes the cases a given
 * seed produces.
 */
#include "tests/robustness/save_damage.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "core/scrambled_value.h"
#include "engine/store/settings_file.h"

namespace robustness {
namespace {

using Entries = engine::MemoryStore::Entries;
using Value = engine::MemoryStore::Value;

// The settings file's header: magic (8), version (4), body length (4), body checksum (4).
constexpr std::size_t kHeaderSize = 20;
// Magic and version come first, 8 + 4 = 12; the checksum follows the length at 12 + 4 = 16.
constexpr std::size_t kLengthOffset = 12;
constexpr std::size_t kChecksumOffset = 16;

// The distribution includes both ends, so a count of 5 gives 0 to 4. The count must be at least 1,
// or the range would be empty.
int below(std::mt19937& random, int count) {
  return std::uniform_int_distribution<int>(0, count - 1)(random);
}

bool chance(std::mt19937& random, double probability) {
  return std::bernoulli_distribution(probability)(random);
}

// Little-endian: starts from the highest byte and shifts it up, so 01 02 00 00 reads as 0x0201,
// 513. The cast to an unsigned byte keeps a char of 0x80 or more from filling the upper bits with
// its sign.
std::uint32_t readU32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  }
  return value;
}

void writeU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// Makes the header agree with the body again, as a tool that rewrote the file would.
void reseal(std::string& bytes) {
  // The view stays valid because both writes change header bytes in place and never resize the
  // string. Magic and version are left as they are.
  const std::string_view body = std::string_view(bytes).substr(kHeaderSize);
  writeU32(bytes, kLengthOffset, static_cast<std::uint32_t>(body.size()));
  writeU32(bytes, kChecksumOffset, engine::settingsChecksum(body));
}

std::string randomBytes(std::mt19937& random, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(below(random, 256)));
  return text;
}

int foreignInt(std::mt19937& random) {
  constexpr int kCandidates[] = {INT_MIN, INT_MAX, -1, 0, 1'000'000'000, 999'999'999, 6, 100};
  if (chance(random, 0.5)) return kCandidates[below(random, std::size(kCandidates))];
  // The generator yields 32 bits, so the upper half of its range turns negative: 4294967295
  // becomes -1.
  return static_cast<int>(random());
}

std::string foreignText(std::mt19937& random) {
  switch (below(random, 5)) {
    case 0:
      return randomBytes(random, below(random, 25));
    case 1:
      return pawsprint::scrambleInt(foreignInt(random));  // well formed, any value
    case 2:
      return std::to_string(foreignInt(random));  // a number that was never scrambled
    case 3:
      return randomBytes(random, 2'000 + below(random, 2'000));
    default:
      return {};
  }
}

// Keeps the type and changes the content. A bool has just one other value, while an int or text
// drawn here may happen to equal the old one.
Value foreignValueLike(const Value& value, std::mt19937& random) {
  if (const bool* flag = std::get_if<bool>(&value)) return !*flag;
  if (std::holds_alternative<int>(value)) return foreignInt(random);
  return foreignText(random);
}

Value otherType(const Value& value, std::mt19937& random) {
  // Adding 1 or 2 modulo 3 never lands on the old index: from 2 it gives 0 or 1. The branches
  // below rely on the variant holding bool, int and text in that order.
  const std::size_t type = (value.index() + 1 + static_cast<std::size_t>(below(random, 2))) % 3;
  if (type == 0) return chance(random, 0.5);
  if (type == 1) return foreignInt(random);
  return foreignText(random);
}

// Needs at least one entry. The reference points into the map and dies with its entry.
const std::string& randomKey(const Entries& entries, std::mt19937& random) {
  return std::next(entries.begin(), below(random, static_cast<int>(entries.size())))->first;
}

// Changes one entry of `entries` and says how.
std::string damageEntry(Entries& entries, std::mt19937& random) {
  // A copy, because the erase below destroys the map's own key while the description still needs
  // its text.
  const std::string key = randomKey(entries, random);
  switch (below(random, 4)) {
    case 0:
      entries[key] = foreignValueLike(entries[key], random);
      return "foreign value in " + key;
    case 1:
      entries[key] = otherType(entries[key], random);
      return "other type in " + key;
    case 2:
      entries.erase(key);
      return "drop " + key;
    default: {
      const std::string foreign = "DF_" + randomBytes(random, 1 + below(random, 12));
      // The int has index 1, so otherType picks 2 or 0: the new entry holds text or a bool.
      entries[foreign] = otherType(Value{0}, random);
      return "foreign key added";
    }
  }
}

// The bytes of one entry as the file lays it out.
std::string entryBytes(const std::string& key, const Value& value) {
  const std::optional<std::string> alone = engine::writeSettingsFile(Entries{{key, value}});
  return alone->substr(kHeaderSize + 4);  // after the header and the entry count
}

// Damages the bytes of a whole file and says how; `mustBeRefused` tells whether the file's
// own checks are bound to notice.
std::string damageBytes(std::string& bytes, const Entries& entries, std::mt19937& random,
                        bool& mustBeRefused) {
  switch (below(random, 5)) {
    case 0: {
      // CRC-32 catches every change of up to three bits in a file of this size.
      const int count = 1 + below(random, 3);
      for (int i = 0; i < count; ++i) {
        bytes[static_cast<std::size_t>(below(random, static_cast<int>(bytes.size())))] ^=
            static_cast<char>(1 << below(random, 8));
      }
      mustBeRefused = true;
      return "flip " + std::to_string(count) + " bits";
    }
    case 1: {
      const int count = 1 + below(random, 8);
      for (int i = 0; i < count; ++i) {
        // Starts at byte 20, so the header is hit by none of these flips and reseal can bring it
        // back into agreement.
        const int at = static_cast<int>(kHeaderSize) +
                       below(random, static_cast<int>(bytes.size() - kHeaderSize));
        bytes[static_cast<std::size_t>(at)] ^= static_cast<char>(1 << below(random, 8));
      }
      // The length and checksum match again, so whether the file loads depends on what the flips
      // hit; mustBeRefused is left alone.
      reseal(bytes);
      return "flip " + std::to_string(count) + " body bits under a fresh checksum";
    }
    case 2:
      // The new size is 0 to one less than the old, so at least one byte goes and the file may end
      // up empty.
      bytes.resize(static_cast<std::size_t>(below(random, static_cast<int>(bytes.size()))));
      mustBeRefused = true;
      return "cut to " + std::to_string(bytes.size()) + " bytes";
    case 3:
      // Without a reseal the header still gives the old body length.
      bytes += randomBytes(random, 1 + below(random, 64));
      mustBeRefused = true;
      return "bytes appended";
    default: {
      const std::string& key = randomKey(entries, random);
      const std::string entry = entryBytes(key, entries.at(key));
      // The entry is found because `bytes` was written from these same `entries`; the search
      // starts after the entry count, at byte 24.
      const std::size_t at = bytes.find(entry, kHeaderSize + 4);
      bytes.insert(at + entry.size(), entry);
      // With the count raised and the header resealed, the repeated key is the one thing left to
      // object to.
      writeU32(bytes, kHeaderSize, readU32(bytes, kHeaderSize) + 1);
      reseal(bytes);
      mustBeRefused = true;
      return "entry " + key + " written twice";
    }
  }
}

}  // namespace

DamagedSave damageSave(const Entries& saved, std::mt19937& random) {
  DamagedSave damaged;
  damaged.entries = saved;
  const bool bytesToo = chance(random, 0.5);
  // Byte damage counts as one kind: with it come 0 to 3 entry damages, without it 1 to 4. The loop
  // stops early on an empty map, since randomKey needs an entry.
  const int entryDamages = below(random, 4) + (bytesToo ? 0 : 1);
  for (int i = 0; i < entryDamages && !damaged.entries.empty(); ++i) {
    damaged.description += damageEntry(damaged.entries, random) + "; ";
  }
  damaged.bytes = *engine::writeSettingsFile(damaged.entries);
  if (bytesToo) {
    damaged.wellFormed = false;
    damaged.description +=
        damageBytes(damaged.bytes, damaged.entries, random, damaged.mustBeRefused);
  }
  return damaged;
}

}  // namespace robustness
