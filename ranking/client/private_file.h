// Small files of the player's own (the ranking id, the queue of unsent values): replaced whole,
// readable by the owner only.
#pragma once

#include <optional>
#include <string>

namespace ranking {

/// Writes `bytes` to "<path>.tmp" (mode 0600), fsyncs it, renames it over `path` and fsyncs the
/// folder, so a crash leaves the old file or the new one. Returns the reason when it failed.
std::optional<std::string> replacePrivateFile(const std::string& path, const std::string& bytes);

}  // namespace ranking
