/*
 * Tallies misses in two maps, one keyed by file path and one by widget name. The report methods
 * raise a count and log a warning only for a new key, so a lookup repeated every frame cannot
 * flood the log.
 */
#include "engine/core/diagnostics.h"

#include "engine/core/log.h"

namespace engine {

Diagnostics& Diagnostics::instance() {
  static Diagnostics diagnostics;
  return diagnostics;
}

void Diagnostics::reportMissingFile(std::string_view path, std::string_view reason) {
  // try_emplace leaves an existing count alone; a new key starts at 0 and becomes 1 below.
  auto [entry, inserted] = missingFiles_.try_emplace(std::string(path), 0);
  ++entry->second;
  if (inserted) {
    log(LogLevel::Warning, "engine",
        std::string("cannot load '").append(path).append("': ").append(reason));
  }
}

void Diagnostics::reportMissingWidget(std::string_view name) {
  auto [entry, inserted] = missingWidgets_.try_emplace(std::string(name), 0);
  ++entry->second;
  if (inserted) {
    log(LogLevel::Warning, "engine", std::string("no widget named '").append(name).append("'"));
  }
}

std::string Diagnostics::summary() const {
  std::string text;
  // Map order sorts the lines by path, whatever order the misses came in.
  for (const auto& [path, count] : missingFiles_) {
    text += "missing file: " + path + " (x" + std::to_string(count) + ")\n";
  }
  for (const auto& [name, count] : missingWidgets_) {
    text += "missing widget: " + name + " (x" + std::to_string(count) + ")\n";
  }
  return text;
}

// Forgetting the keys also means the next miss of a known name is logged again.
void Diagnostics::reset() {
  missingFiles_.clear();
  missingWidgets_.clear();
}

std::size_t Diagnostics::totalOf(const std::map<std::string, std::size_t, std::less<>>& counts) {
  std::size_t total = 0;
  for (const auto& entry : counts) {
    total += entry.second;
  }
  return total;
}

}  // namespace engine
