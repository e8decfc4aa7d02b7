// Damaged save files made at random from a good one, the way saves get damaged in the field: a
// bit flipped on the disk, a file cut short, a value or a type another version or a hand edit left
// behind, an entry dropped or written twice. Each says what it did, so a test can tell which
// fields must have survived and print a case that fails.
#pragma once

#include <random>
#include <set>
#include <string>

#include "engine/store/memory_store.h"

namespace robustness {

struct DamagedSave {
  std::string bytes;  // the file as it lies on the disk
  /// The entries the file was written from after its entries were damaged; the whole content
  /// when `wellFormed`.
  engine::MemoryStore::Entries entries;
  /// Only entries were changed and the file was written whole: it must load, exactly so.
  bool wellFormed = true;
  /// The bytes were damaged in a way the file's own checks must catch (a checksum that no longer
  /// matches, a wrong length, a repeated key): it must be set aside.
  bool mustBeRefused = false;
  std::string description;  // what was done, e.g. "drop DF_Total_Jump; flip 2 bits"
};

/// A copy of the file of `saved` with one to four kinds of damage drawn from `random`.
DamagedSave damageSave(const engine::MemoryStore::Entries& saved, std::mt19937& random);

}  // namespace robustness
