// The settings file: how the file store's entries are laid out on disk. Reading is a pure function
// of the bytes, so it can be fuzzed and tested without touching the file system. The layout is
// described at the top of settings_file.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/memory_store.h"

namespace engine {

/// What reading a settings file gave: the entries, or why the bytes are not a settings file.
struct SettingsFileContent {
  std::optional<MemoryStore::Entries> entries;  // set when the bytes are a sound settings file
  std::string problem;                          // why not, for the log; empty when entries is set
};

/// Parses a whole settings file. Never throws and never reads outside `bytes`.
SettingsFileContent readSettingsFile(std::string_view bytes);

/// The bytes of a settings file holding `entries`; nothing when a key or text exceeds 4 GiB.
std::optional<std::string> writeSettingsFile(const MemoryStore::Entries& entries);

/// zlib's CRC-32 (IEEE polynomial, reflected) of `bytes`: the file's checksum of its body.
std::uint32_t settingsChecksum(std::string_view bytes);

}  // namespace engine
