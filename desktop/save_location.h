// Where the player's files live: the save file and the ranking boards, in SDL's preference folder
// for "pawsprint" (~/.local/share/pawsprint) unless the command line names a folder.
#pragma once

#include <string>

namespace desktop {

/// Unsets XDG_DATA_HOME when it is set but empty: SDL would otherwise put the folder at the root
/// of the file system instead of under the home folder.
void forgetEmptyXdgDataHome();

/// The folder for the player's files, created if missing, ending without '/'; `requested` (from
/// --save-dir) wins when not empty. Empty (and a log line) when no folder can be made.
std::string saveFolder(const std::string& requested);

}  // namespace desktop
