// The title screen's tables: where each leaving button leads, the login bonus series, the share
// texts, and the four kinds of equipment the panel cycles through.
#pragma once

#include <array>
#include <string_view>

#include "app/screen_table.h"
#include "core/player_data_tables.h"

namespace pawsprint::title_tables {

// ---- Leaving the title ------------------------------------------------------------------------

/// A button tag that leaves the title and the screen it opens. `difficulty` is the run's
/// difficulty id for the run buttons, -1 for the others.
struct NextScreen {
  int tag;
  Screen screen;
  int difficulty;
  bool stopsMusic;  // a run and the tutorial play their own music from silence
};

inline constexpr std::array<NextScreen, 7> kNextScreens{{
    {1, Screen::Game, 0, true},
    {2, Screen::Game, 1, true},
    {3, Screen::Game, 2, true},
    {4, Screen::Shop, -1, false},
    {5, Screen::Option, -1, false},
    {8, Screen::Tutorial, -1, true},
    {9, Screen::Story, -1, false},
}};

/// The row of `tag`, or nullptr for a tag that leads nowhere.
constexpr const NextScreen* nextScreenOf(int tag) {
  for (const NextScreen& next : kNextScreens) {
    if (next.tag == tag) {
      return &next;
    }
  }
  return nullptr;
}

// ---- Bonuses ----------------------------------------------------------------------------------

/// One step of the consecutive-day login bonus: its fish and the text picture that announces it.
struct LoginStep {
  int fish;
  std::string_view picture;
};

/// Steps 1-5 (index 0 is step 1); step 5 repeats on every further consecutive day.
inline constexpr std::array<LoginStep, 5> kLoginSteps{{
    {100, "imgExpLogin01"},
    {300, "imgExpLogin02"},
    {500, "imgExpLogin03"},
    {700, "imgExpLogin04"},
    {1000, "imgExpLogin05"},
}};

/// Fish of the daily share bonus and of the one-off review bonus.
inline constexpr int kShareBonusFish = 1000;
inline constexpr int kReviewBonusFish = 1000;

/// Share texts: picks 0-4 are the Japanese ones; in English 5 is added to the pick, and every
/// value from 5 up selects the English text of the service.
inline constexpr int kJapaneseShareTextCount = 5;
inline constexpr std::array<std::string_view, kJapaneseShareTextCount> kJapaneseShareTexts{
    "【無料スマホゲーム】どれだけ走れば、またキミに会えるのだろうか #かけっこタマ ",
    "【無料スマホゲーム】今、走って跳んで殴ってバリアってるネコが熱い！！ #かけっこタマ ",
    "【無料スマホゲーム】にゃ、にゃにゃにゃんにゃん。(訳：そう、やらなきゃ損。) #かけっこタマ ",
    "【無料スマホゲーム】アクションが好き、ネコが好きならぜひダウンロード！ #かけっこタマ ",
    "【無料スマホゲーム】ひたすら走って、走って跳んで、殴ったりするゲームです。 #かけっこタマ ",
};
inline constexpr std::string_view kEnglishTwitterText =
    "[Free Game]Very cute cats!! Running, Jumping, Attack, and activating Shields . "
    "[Smartphone] #PAWSPRINT ";
inline constexpr std::string_view kEnglishFacebookText =
    "[Free Game]Very cute cats!! Running, Jumping, Attack, and activating the Shields . "
    "[Smartphone] #PAWSPRINT ";

// ---- Equipment --------------------------------------------------------------------------------

enum class EquipKind { Chara, Ride, Bgm, Sound };

/// One kind of equipment on the panel: how many items it has and the tags of its two arrows.
struct EquipRow {
  EquipKind kind;
  int count;
  int leftTag;   // steps to the previous owned item
  int rightTag;  // steps to the next owned item
  bool clicks;   // plays the confirm sound; a sound pack plays its own jump sound instead
};

inline constexpr std::array<EquipRow, 4> kEquipRows{{
    {EquipKind::Chara, player_data::kCatCount, 7, 6, true},
    {EquipKind::Ride, player_data::kRideCount, 9, 8, true},
    {EquipKind::Bgm, player_data::kBgmCount, 11, 10, true},
    {EquipKind::Sound, player_data::kSoundCount, 13, 12, false},
}};

/// The row of `kind`.
constexpr const EquipRow& equipRowOf(EquipKind kind) {
  return kEquipRows[static_cast<std::size_t>(kind)];
}

/// The pack name pictures of the music packs; any pack above the last shows the last one.
inline constexpr std::array<std::string_view, player_data::kBgmCount> kBgmNamePictures{
    "data/pic/picUIMain/expBgm01.png", "data/pic/picUIMain/expBgm02.png",
    "data/pic/picUIMain/expBgm03.png", "data/pic/picUIMain/expBgm04.png",
    "data/pic/picUIMain/expBgm05.png", "data/pic/picUIMain/expBgm06.png",
};
/// The pack name pictures of the sound packs (in picUIMain/, English twins in picUIMain/en/);
/// any pack above the last shows the last one.
inline constexpr std::array<std::string_view, player_data::kSoundCount> kSoundNamePictures{
    "expSoundNormal.png", "expSound8bit.png", "expSoundYawaraka.png"};
/// The name pictures of the cats and of the rides (ride 0 says "no ride"), by id, in
/// picUIMain/ with English twins in picUIMain/en/.
inline constexpr std::array<std::string_view, player_data::kCatCount> kCatNamePictures{
    "nameCat01.png", "nameCat02.png", "nameCat03.png", "nameCat04.png", "nameCat05.png",
    "nameCat06.png", "nameCat07.png", "nameCat08.png", "nameCat09.png"};
inline constexpr std::array<std::string_view, player_data::kRideCount> kRideNamePictures{
    "nameRide01.png", "nameRide02.png", "nameRide03.png",
    "nameRide04.png", "nameRide05.png", "nameRide06.png"};

}  // namespace pawsprint::title_tables
