// The asset tables behind the game's id spaces: the cats' picture folders, the rides' skeletal
// animation names, the skill powers each cat and ride brings with their label pictures, the shop
// icons of the music and sound packs, and the layouts that have an English twin.
#pragma once

#include <array>
#include <string_view>

#include "core/player_data_tables.h"

namespace pawsprint::common_tables {

// Picture folder of each cat id; the cat's armature files lie in it.
inline constexpr std::array<std::string_view, player_data::kCatCount> kCharaPath{
    "data/pic/Charactor/white/",    "data/pic/Charactor/aqua/",      "data/pic/Charactor/pink/",
    "data/pic/Charactor/green/",    "data/pic/Charactor/yellow/",    "data/pic/Charactor/chatora/",
    "data/pic/Charactor/sabatora/", "data/pic/Charactor/hachiware/", "data/pic/Charactor/mike/",
};

// Skeletal animation (file name and animation set) of each ride id, the cat riding it.
inline constexpr std::array<std::string_view, player_data::kRideCount> kRideAnimName{
    "ANIMCharaNoRide", "ANIMCharaPropeller", "ANIMCharaSkate",
    "ANIMCharaSpider", "ANIMCharaRobo",      "ANIMCharaBroom",
};

inline constexpr std::string_view kArmatureFileEnding = ".ExportJson";

// Skill powers 1-4: extra jumps before landing, longer actions, fish multiplier, extra lives.
using SkillRow = std::array<int, 4>;

// What each cat id and each ride id adds (the catalogue's powers).
inline constexpr std::array<SkillRow, player_data::kCatCount> kCatSkill = catalogue::kCatPowers;
inline constexpr std::array<SkillRow, player_data::kRideCount> kRideSkill = catalogue::kRidePowers;

// Label pictures by power value; an empty name shows no label.
inline constexpr std::string_view kSkillLabelFolderJp = "data/pic/picUIShop/";
inline constexpr std::string_view kSkillLabelFolderEn = "data/pic/picUIShop/en/";
// Powers 1, 2 and 4, values 0-3.
inline constexpr std::array<std::string_view, 4> kSkillLabel{"", "labelUp.png", "labelUpBig.png",
                                                             "labelUpSuper.png"};
// Power 3 (the fish multiplier), values 0-6; no cat and ride sum to 5.
inline constexpr std::array<std::string_view, 7> kFishRateLabel{
    "", "labelUp.png",         "labelUpBig.png", "labelUpYellow.png", "labelUpYellowPink.png",
    "", "labelUpYellowBig.png"};

// Shop icon of each music pack id; any other id shows the last (Purple).
inline constexpr std::array<std::string_view, player_data::kBgmCount> kBgmIcon{
    "data/pic/picUIShop/BgmPink.png",   "data/pic/picUIShop/BgmGreen.png",
    "data/pic/picUIShop/BgmOrange.png", "data/pic/picUIShop/BgmBlue.png",
    "data/pic/picUIShop/BgmGray.png",   "data/pic/picUIShop/BgmPurple.png",
};
// Shop icon of each sound pack id; any other id shows the last (Pink).
inline constexpr std::array<std::string_view, player_data::kSoundCount> kSoundIcon{
    "data/pic/picUIShop/SeGreen.png",
    "data/pic/picUIShop/SeBlue.png",
    "data/pic/picUIShop/SePink.png",
};

// Layouts under data/pic/ whose English twin is the same name with "_en" before ".json"; every
// other layout serves both languages.
inline constexpr std::array<std::string_view, 28> kLayoutsWithEnglishTwin{
    "UIGameOver",          "UIGameOverSecret",   "UIGamePause",      "UIMainEquip",
    "UIMainGameDifficult", "UIMainModeSelect",   "UIMainObject",     "UIOption",
    "UIPopupFishBonus",    "UIPopupOptionFlick", "UIPopupReview",    "UIPopupSecret",
    "UIPopupShop",         "UIPopupTutorial",    "UIPopupTwitter",   "UIShopDetail",
    "UIShopItemBgm",       "UIShopItemChara",    "UIShopItemHead",   "UIShopItemRide",
    "UIShopItemSound",     "UIStoryMain",        "UIPopupNoBrowser", "UIRanking",
    "UIRankingName",       "UIPopupSave",        "UISaving",         "UIPopupTransfer",
};

inline constexpr std::string_view kLayoutFolder = "data/pic/";
inline constexpr std::string_view kEnglishImageFolder = "en/";

}  // namespace pawsprint::common_tables
