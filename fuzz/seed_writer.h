// Writes a seed corpus of named text files: the body of each fuzzer's seed program, so that no
// seed file is kept in the repository. Shared by every reader's fuzzer.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fuzz_seeds {

using Seeds = std::vector<std::pair<const char*, std::string>>;

/// The main() of a seed program: `program <corpus folder>` writes every seed there.
inline int writeSeeds(int argc, char** argv, const Seeds& seeds) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& [name, text] : seeds) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace fuzz_seeds
