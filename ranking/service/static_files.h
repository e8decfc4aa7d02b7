// The web build's page served from the service's own origin, so the page reaches the ranking with
// no cross-origin rules. Only regular files inside the folder are served: no "..", no hidden
// files, no symbolic link that leads outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

class StaticFiles {
 public:
  /// Serves `folder`; valid() is false when it is no folder.
  explicit StaticFiles(const std::string& folder);
  bool valid() const { return !root_.empty(); }
  /// The folder served, resolved (no links in it).
  const std::filesystem::path& root() const { return root_; }

  /// The file that answers the decoded request path `path` ("/" is "/index.html"), or nothing.
  std::optional<std::filesystem::path> resolve(std::string_view path) const;

  /// The content type of a file by its extension.
  static std::string_view contentType(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;
};

}  // namespace ranking
