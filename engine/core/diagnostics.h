// Counts what the engine could not find: files that failed to load and widget lookups that found
// nothing. The game never acts on these (it reports no failures to the player); tests run in
// strict mode and fail on any miss, which keeps code and assets in step.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Diagnostics {
 public:
  /// The process-wide counter.
  static Diagnostics& instance();

  /// A file (picture, layout, armature, particle, sound) that could not be loaded or parsed.
  /// Logged once per path; counted every time.
  void reportMissingFile(std::string_view path, std::string_view reason);
  /// A widget lookup by name that found nothing.
  void reportMissingWidget(std::string_view name);

  std::size_t missingFileCount() const { return totalOf(missingFiles_); }
  std::size_t missingWidgetCount() const { return totalOf(missingWidgets_); }
  const std::map<std::string, std::size_t, std::less<>>& missingFiles() const {
    return missingFiles_;
  }
  const std::map<std::string, std::size_t, std::less<>>& missingWidgets() const {
    return missingWidgets_;
  }
  /// One line per miss, for a test's failure message.
  std::string summary() const;

  void reset();

 private:
  static std::size_t totalOf(const std::map<std::string, std::size_t, std::less<>>& counts);

  std::map<std::string, std::size_t, std::less<>> missingFiles_;
  std::map<std::string, std::size_t, std::less<>> missingWidgets_;
};

}  // namespace engine
