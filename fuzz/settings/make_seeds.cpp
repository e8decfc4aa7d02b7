// Writes the seed corpus of the settings-file fuzzer: a few valid files built by the real writer,
// so no binary file is kept in the repository. Usage: settings_file_seeds <folder>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/settings_file.h"

// Encodes each entry set with writeSettingsFile, the same function the fuzzer uses to compare an
// accepted file byte for byte.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  using namespace std::string_literals;
  using Entries = engine::MemoryStore::Entries;
  // The s suffix keeps the full length of strings with zero bytes: the zeros value has three bytes
  // and the last key of edge-values has five, where a plain literal would end at its first zero.
  const std::vector<std::pair<const char*, Entries>> seeds = {
      {"empty", {}},
      {"one-of-each",
       {{"DF_Make_First_Data", true}, {"DF_Option_Bgm_Vol", 70}, {"DF_Selected_Cat", "\x13\x10"s}}},
      {"edge-values",
       {{"", false},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zeros", "\0\0\0"s},
        {"high", "\x80\xff"s},
        {"key\0\xe7"s, ""s}}},
      {"player-like",
       {{"DF_Trophy_Flag_Play01", false},
        {"DF_Trophy_Flag_Play02", true},
        {"DF_Current_Catfood", "\x15\x12\x11\x13\x10\x17"s},
        {"DF_Option_Flick_Length_Up", 100},
        {"DF_Option_Flick_Length_Left", 700},
        {"DF_Buy_Flag_Chara_00", std::string(9, 'q')}}},
  };
  const std::filesystem::path folder = argv[1];
  // This overload throws on failure, so no seed is written without a folder; a folder that already
  // exists is fine.
  std::filesystem::create_directories(folder);
  for (const auto& [name, entries] : seeds) {
    const auto bytes = engine::writeSettingsFile(entries);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    // The content is binary, so it is written by pointer and length, to a stream opened in binary
    // mode that leaves line-end bytes alone.
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
