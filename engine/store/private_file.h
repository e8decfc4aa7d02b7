// The one way the player's files are written: replaceFile() puts new bytes at a path so that a
// crash or power cut at any moment leaves either the old file or the new one, readable by the
// player only (0600), and makePrivateFolders() creates the folders they live in (0700). Every
// file of the player's (the settings store, the ranking boards, later ones) goes through these.
// POSIX only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Writes `bytes` to "<path>.tmp", created exclusively and without following a link (a stale
/// temporary file or link left there is unlinked first, never followed), fsyncs it, renames it
/// over `path` and fsyncs the folder. Returns nothing when all went well, else what failed
/// (the temporary file is removed then and `path` is as it was). A file-size limit (ulimit -f)
/// makes this fail with "File too large" instead of killing the process.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes);

/// Moves the file (or whatever stands) at `path` to "<path>.damaged", or "<path>.damaged-2",
/// "-3"... when that is taken (an earlier set-aside copy is never replaced), as it is: nothing is
/// read, followed or rewritten. Returns the new name, or nothing when it could not be moved
/// (errno tells why; EEXIST when a hundred names are taken).
std::optional<std::string> setFileAside(const std::string& path);

/// Creates `folder` and any missing parent, each new one 0700 (folders that exist are left as
/// they are). Returns nothing when `folder` is a folder afterwards, else the reason.
std::optional<std::string> makePrivateFolders(const std::string& folder);

}  // namespace engine
