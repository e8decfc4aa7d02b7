// Feeds arbitrary bytes to the settings-file reader. Beyond "no crash, no sanitizer report": any
// file the reader accepts must be written back to the same bytes, since the format has exactly one
// encoding of a set of entries (keys in byte order, fixed-width numbers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::SettingsFileContent content = engine::readSettingsFile(bytes);
  if (content.entries.has_value() == !content.problem.empty()) {
    std::abort();  // exactly one of entries and problem must be set
  }
  if (content.entries && engine::writeSettingsFile(*content.entries) != bytes) {
    std::abort();
  }
  return 0;
}
