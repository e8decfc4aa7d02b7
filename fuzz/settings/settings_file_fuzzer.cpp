// Feeds arbitrary bytes to the settings-file reader, twice: as a whole file, and as the body of a
// file behind a correct header, so that the checksum does not keep the fuzzer away from the entry
// parser. Beyond "no crash, no sanitizer report": any file the reader accepts must be written back
// to the same bytes, since the format has exactly one encoding of a set of entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/settings_file.h"

namespace {

void appendU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

std::string behindHeader(std::string_view body) {
  std::string file("\x89PAWS\r\n\x1a", 8);
  appendU32(file, 1);
  appendU32(file, static_cast<std::uint32_t>(body.size()));
  appendU32(file, engine::settingsChecksum(body));
  file += body;
  return file;
}

void check(std::string_view bytes) {
  const engine::SettingsFileContent content = engine::readSettingsFile(bytes);
  if (content.entries.has_value() == !content.problem.empty()) {
    std::abort();  // exactly one of entries and problem must be set
  }
  if (content.entries && engine::writeSettingsFile(*content.entries) != bytes) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  check(behindHeader(bytes));
  return 0;
}
