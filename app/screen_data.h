// The parts of the data each screen shows. A host may bring them in while the game runs (the web
// page streams them in behind the title: web/package_data.py packs each part under the same
// name); a screen opened before its parts are in place waits for them with a progress hint.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "app/screen_table.h"

namespace pawsprint {

namespace data_part {
inline constexpr std::string_view kTitle = "title";  // the title, its popups and panels
inline constexpr std::string_view kRun = "run";      // a run, its result, first track and sounds
inline constexpr std::string_view kRanking = "ranking";    // the ranking panel and its names
inline constexpr std::string_view kTrophies = "trophies";  // the title's list of trophies
inline constexpr std::string_view kTutorial = "tutorial";
inline constexpr std::string_view kShop = "shop";
inline constexpr std::string_view kStory = "story";
inline constexpr std::string_view kOption = "option";
// Every track but the title's and the first, and the sound packs but the first.
inline constexpr std::string_view kMusic = "music";
}  // namespace data_part

/// The parts `screen` needs; a run with another track or sound pack than the first also needs
/// the music.
std::vector<std::string_view> dataPartsOf(Screen screen);

/// The parts of the title's list of trophies, and of the ranking panel (over the title or a
/// run's result).
inline constexpr std::array<std::string_view, 1> kTrophyListParts = {data_part::kTrophies};
inline constexpr std::array<std::string_view, 1> kRankingPanelParts = {data_part::kRanking};

}  // namespace pawsprint
