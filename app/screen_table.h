// The screens of the game and the fixed z-orders and tags of the elements every screen shares:
// the two frame bands and the opening and closing curtains.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace pawsprint {

enum class Screen { First, Main, Game, Tutorial, Shop, Option, Story, Story2 };

/// A z-order and a tag; z -1 stands for "this screen has no such element".
struct Slot {
  int z = -1;
  int tag = -1;
  constexpr bool exists() const { return z >= 0; }
};

struct ScreenElements {
  Screen screen;
  std::string_view className;  // also the screen layer's node name
  Slot topBand;
  Slot bottomBand;
  Slot openingCurtain;
  Slot closingCurtain;
  // The widgets that are the screen's way back by key (Escape, the pad's B), the first choice
  // first: what is on top (a popup's no or close, a list's back) before the screen's own.
  std::span<const std::string_view> wayBack{};
  // The widgets the keyboard and pad focus starts on, the first choice first: what is on top (a
  // popup's OK) before the screen's main action (START, RETRY).
  std::span<const std::string_view> mainAction{};
};

namespace way_back {
// The ranking panel (over the title or the result) closes before anything under it.
inline constexpr std::array<std::string_view, 4> kMain = {"btnPopupNo", "btnPopupOk",
                                                          "btnRankingClose", "btnBack"};
// Paused: resume; playing: pause; on the result: back to the title.
inline constexpr std::array<std::string_view, 7> kRun = {
    "btnPopupNo",  "btnPopupOk", "btnRankingClose",    "btnBack",
    "btnPauseEnd", "btnPause",   "btnGameOverBackMain"};
inline constexpr std::array<std::string_view, 3> kShop = {"btnPopupNo", "btnPopupOk", "btnPopView"};
inline constexpr std::array<std::string_view, 3> kOption = {"btnPopupNo", "btnPopupOk", "btnBack"};
inline constexpr std::array<std::string_view, 1> kStory = {"btnBack"};
}  // namespace way_back

namespace main_action {
// A popup's confirmation, then START and its next steps (equipment, difficulty).
inline constexpr std::array<std::string_view, 5> kMain = {
    "btnPopupOk", "btnPopupYes", "btnGameStart", "btnGameModeOn", "btnNormal"};
// Paused: resume; on the result: RETRY.
inline constexpr std::array<std::string_view, 4> kRun = {"btnPopupOk", "btnPopupYes", "btnPauseEnd",
                                                         "btnRetry"};
inline constexpr std::array<std::string_view, 2> kPopup = {"btnPopupOk", "btnPopupYes"};
}  // namespace main_action

// The curtains pass beneath the frame bands; in every screen but the run the closing curtain lies
// one z-order below the opening one.
// clang-format off
inline constexpr std::array<ScreenElements, 8> kScreenElements = {{
    {Screen::First, "SCENEFirst", {3, 3}, {4, 4}, {}, {}},
    {Screen::Main, "SCENEMain", {11, 29}, {12, 30}, {10, 28}, {9, 27},
     way_back::kMain, main_action::kMain},
    {Screen::Game, "SCENEGame", {23, 31}, {24, 32}, {21, 30}, {22, 29},
     way_back::kRun, main_action::kRun},
    {Screen::Tutorial, "SCENETutorial", {20, 22}, {21, 23}, {19, 21}, {18, 20},
     way_back::kRun, main_action::kRun},
    {Screen::Shop, "SCENEShop", {7, 16}, {8, 17}, {6, 15}, {5, 14},
     way_back::kShop, main_action::kPopup},
    {Screen::Option, "SCENEOption", {6, 26}, {7, 27}, {5, 25}, {4, 24},
     way_back::kOption, main_action::kPopup},
    {Screen::Story, "SCENEStory", {9, 13}, {10, 14}, {8, 12}, {7, 11}, way_back::kStory},
    {Screen::Story2, "SCENEStory2", {15, 15}, {16, 16}, {14, 14}, {13, 13}},
}};
// clang-format on

/// The shared elements of `screen`.
constexpr const ScreenElements& elementsOf(Screen screen) {
  return kScreenElements[static_cast<std::size_t>(screen)];
}

/// The title screen's touch blocker, above everything while its closing curtain moves.
inline constexpr Slot kTitleTouchBlocker{13, 31};

}  // namespace pawsprint
