// The one way the game reads a file it did not make this run (the save folder's files, data/'s
// assets): only a regular file is read, opened without blocking (a pipe with no writer must not
// hang start-up) and never past a size cap fitting its kind (a link to /dev/zero must not fill
// the memory). The outcome tells a missing file from one that is there but could not be read,
// and both from a refusal: a read error is not damage, and what could not be read must not be
// written over. POSIX only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

/// Size caps by kind of file, far above anything the game writes or ships.
inline constexpr std::size_t kLargestSaveFile = 16 * 1024 * 1024;
inline constexpr std::size_t kLargestSmallFile = 1024 * 1024;  // ranking boards, player, queue
inline constexpr std::size_t kLargestAssetFile = 64 * 1024 * 1024;

struct FileReading {
  enum class Outcome {
    Read,     // `bytes` holds the whole file
    Missing,  // nothing at the path (or a file where a folder of the path should be)
    Refused,  // not a regular file, or larger than the cap: `problem` says which
    Failed,   // there, but opening or reading failed (EIO, EACCES...): `problem` says how
  };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  std::string problem;  // "is not a regular file", "cannot be read (Input/output error)"

  bool read() const { return outcome == Outcome::Read; }
};

/// Reads the regular file at `path` (a link is followed to what it names) if it holds at most
/// `largest` bytes.
FileReading readRegularFile(const std::string& path, std::size_t largest);

/// What readRegularFile would find wrong with `path` short of reading it (for a reader that
/// takes a path, such as the music decoder, which streams): nothing when it is a regular file of
/// at most `largest` bytes, else the outcome with its problem ("" for a missing file).
std::optional<FileReading> regularFileProblem(const std::string& path, std::size_t largest);

}  // namespace engine
