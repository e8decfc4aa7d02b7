// Small files of the player's own (the ranking id, the queue of unsent values): replaced whole,
// readable by the owner only.
#pragma once

#include <optional>
#include <string>

namespace ranking {

/// engine::replaceFile (engine/store/private_file.h): a fresh 0600 "<path>.tmp" that follows no
/// link, synced and renamed over `path`, so a crash leaves the old file or the new one. Returns
/// the reason when it failed.
std::optional<std::string> replacePrivateFile(const std::string& path, const std::string& bytes);

}  // namespace ranking
