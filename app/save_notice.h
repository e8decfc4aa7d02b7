// The player is told what happened to their save, never only the log: one short popup in the
// game's language over whatever screen runs (the save not written, not kept by this browser, not
// read, kept by another tab, a damaged save set aside, a save restored). Notices told before a
// screen runs and its data is in, or while one is open, wait their turn.
#pragma once

#include <optional>

namespace pawsprint {

enum class SaveNotice { NotWritten, NotKept, NotRead, OtherTab, SetAside, Restored };

/// Z-order and tag of the popup in the screen layer: above the screen's bands and popups.
inline constexpr int kSaveNoticeZOrder = 101;
inline constexpr int kSaveNoticeTag = 901;

/// Queues `notice` for the player; the same notice already waiting is not queued twice.
void tellAboutSave(SaveNotice notice);

/// Opens the first waiting notice when a screen runs and no notice is open; hosts call it every
/// frame.
void showToldSaveNotices();

/// The notice open now (for tests), or nothing.
std::optional<SaveNotice> openSaveNotice();

}  // namespace pawsprint
