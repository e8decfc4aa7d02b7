// Settings file format, version 1. Every integer is unsigned and little-endian.
//
//   offset  size  field
//   0       8     magic: 89 'P' 'A' 'W' 'S' 0D 0A 1A. The high first byte and the CR LF pair
//                 expose a file that went through a 7-bit or text-mode copy, as PNG's does.
//   8       4     format version, 1. A newer version is refused rather than half understood.
//   12      4     body length in bytes. The file is exactly 20 + body length bytes long, so a
//                 truncated file or one with bytes appended is recognised before anything else.
//   16      4     CRC-32 of the body (zlib's: polynomial 0xEDB88320, reflected, inverted).
//   20      ...   body: entry count (4 bytes), then that many entries, then nothing.
//
// Entry: kind (1 byte: 1 boolean, 2 integer, 3 text), key length (4 bytes), key bytes, value.
//   boolean  1 byte, 0 or 1
//   integer  4 bytes, two's complement
//   text     length (4 bytes), then the bytes as given: any value, zero bytes included
// Keys are any bytes, in strictly increasing byte order (so each appears once), which makes the
// encoding of a set of entries unique.
//
// Anything else (short header, other magic or version, wrong length or checksum, an unknown kind,
// a length running past the end, a boolean other than 0 or 1, a key out of order or repeated,
// bytes after the last entry) makes the whole file unreadable: a half-read save would be worse than
// a clean start.
#include "engine/store/settings_file.h"

#include <zlib.h>

#include <limits>
#include <variant>

namespace engine {
namespace {

constexpr std::string_view kMagic{"\x89PAWS\r\n\x1a", 8};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 20;

enum class Kind : std::uint8_t { Boolean = 1, Integer = 2, Text = 3 };

void putU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// Reads forward through the bytes; every read checks what is left first.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size(); }

  std::optional<std::uint8_t> byte() {
    if (bytes_.empty()) {
      return std::nullopt;
    }
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }

  std::optional<std::uint32_t> u32() {
    if (bytes_.size() < 4) {
      return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
      value = (value << 8) | static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(i)]);
    }
    bytes_.remove_prefix(4);
    return value;
  }

  std::optional<std::string_view> take(std::uint64_t count) {
    if (count > bytes_.size()) {
      return std::nullopt;
    }
    const std::string_view taken = bytes_.substr(0, static_cast<std::size_t>(count));
    bytes_.remove_prefix(taken.size());
    return taken;
  }

  // A length-prefixed run of bytes (key or text).
  std::optional<std::string_view> sized() {
    const auto length = u32();
    if (!length) {
      return std::nullopt;
    }
    return take(*length);
  }

 private:
  std::string_view bytes_;
};

SettingsFileContent failure(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

std::string entryProblem(std::uint32_t index, std::string_view what) {
  return "entry " + std::to_string(index) + ": " + std::string(what);
}

// The value of an entry of `kind`, or what is wrong with it.
std::variant<MemoryStore::Value, std::string> readValue(Cursor& cursor, std::uint8_t kind) {
  switch (static_cast<Kind>(kind)) {
    case Kind::Boolean: {
      const auto flag = cursor.byte();
      if (!flag || *flag > 1) {
        return std::string("boolean is missing or not 0/1");
      }
      return MemoryStore::Value{*flag == 1};
    }
    case Kind::Integer: {
      const auto number = cursor.u32();
      if (!number) {
        return std::string("integer runs past the end");
      }
      return MemoryStore::Value{static_cast<int>(*number)};  // two's complement, since C++20
    }
    case Kind::Text: {
      const auto text = cursor.sized();
      if (!text) {
        return std::string("text length runs past the end");
      }
      return MemoryStore::Value{std::string(*text)};
    }
  }
  return "unknown kind " + std::to_string(kind);
}

}  // namespace

std::uint32_t settingsChecksum(std::string_view bytes) {
  const uLong start = crc32_z(0, Z_NULL, 0);
  return static_cast<std::uint32_t>(
      crc32_z(start, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

SettingsFileContent readSettingsFile(std::string_view bytes) {
  if (bytes.empty()) {
    return failure("the file is empty");
  }
  if (bytes.size() < kHeaderSize) {
    return failure("too short for a settings file (" + std::to_string(bytes.size()) + " bytes)");
  }
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    return failure("not a settings file (unknown header)");
  }
  Cursor header(bytes.substr(kMagic.size(), kHeaderSize - kMagic.size()));
  const std::uint32_t version = *header.u32();
  const std::uint32_t bodyLength = *header.u32();
  const std::uint32_t checksum = *header.u32();
  if (version != kVersion) {
    return failure("format version " + std::to_string(version) + " is not supported (this build " +
                   "reads version " + std::to_string(kVersion) + ")");
  }
  const std::string_view body = bytes.substr(kHeaderSize);
  if (body.size() != bodyLength) {
    return failure((body.size() < bodyLength ? "truncated: " : "trailing bytes: ") +
                   std::to_string(bodyLength) + " body bytes declared, " +
                   std::to_string(body.size()) + " present");
  }
  if (settingsChecksum(body) != checksum) {
    return failure("checksum mismatch (the content is damaged)");
  }

  Cursor cursor(body);
  const auto count = cursor.u32();
  if (!count) {
    return failure("body too short for its entry count");
  }
  MemoryStore::Entries entries;
  std::string_view previousKey;
  // No allocation depends on the declared count: each entry takes at least six bytes, so a huge
  // count fails as soon as the bytes run out.
  for (std::uint32_t index = 0; index < *count; ++index) {
    const auto kind = cursor.byte();
    if (!kind) {
      return failure(entryProblem(index, "missing (the count is larger than the entries)"));
    }
    const auto key = cursor.sized();
    if (!key) {
      return failure(entryProblem(index, "key length runs past the end"));
    }
    auto value = readValue(cursor, *kind);
    if (const auto* problem = std::get_if<std::string>(&value)) {
      return failure(entryProblem(index, *problem));
    }
    if (index > 0 && *key <= previousKey) {
      return failure(entryProblem(index, "key out of byte order or repeated"));
    }
    previousKey = *key;
    entries.emplace_hint(entries.end(), std::string(*key),
                         std::get<MemoryStore::Value>(std::move(value)));
  }
  if (cursor.left() != 0) {
    return failure(std::to_string(cursor.left()) + " bytes after the last entry");
  }
  return {std::move(entries), {}};
}

std::optional<std::string> writeSettingsFile(const MemoryStore::Entries& entries) {
  constexpr std::size_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  if (entries.size() > kMaxLength) {
    return std::nullopt;
  }
  std::string body;
  putU32(body, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    const auto* text = std::get_if<std::string>(&value);
    if (key.size() > kMaxLength || (text && text->size() > kMaxLength)) {
      return std::nullopt;
    }
    const Kind kind = text                                 ? Kind::Text
                      : std::holds_alternative<int>(value) ? Kind::Integer
                                                           : Kind::Boolean;
    body.push_back(static_cast<char>(kind));
    putU32(body, static_cast<std::uint32_t>(key.size()));
    body += key;
    if (text) {
      putU32(body, static_cast<std::uint32_t>(text->size()));
      body += *text;
    } else if (const int* number = std::get_if<int>(&value)) {
      putU32(body, static_cast<std::uint32_t>(*number));
    } else {
      body.push_back(std::get<bool>(value) ? 1 : 0);
    }
  }
  if (body.size() > kMaxLength) {
    return std::nullopt;
  }
  std::string file(kMagic);
  putU32(file, kVersion);
  putU32(file, static_cast<std::uint32_t>(body.size()));
  putU32(file, settingsChecksum(body));
  file += body;
  return file;
}

}  // namespace engine
