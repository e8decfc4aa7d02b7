// The title screen, hub of the game: the title animation on the first visit after launch, the
// menu that leads to every other screen, the equipment and difficulty panels that start a run,
// and the daily login, share and review bonuses. Every layout and popup hangs under one
// background sprite, `menuBg`; the screen layer holds only it, the frame bands and the curtains.
//
// scene_main.cpp: construction, curtains, the title animation, leaving, ranking, trophy list.
// scene_main_equip.cpp: the equipment and difficulty panels and the secret variant.
// scene_main_bonus.cpp: the login, share and review bonuses and their popups.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screen_layer.h"
#include "app/screen_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"
#include "menu/title_tables.h"

namespace pawsprint {

class SCENEMain : public ScreenLayer<SCENEMain, Screen::Main>, public PauseKeyTaker {
 public:
  /// Tag (and z-order) of `menuBg` in the screen layer.
  static constexpr int kTagBackground = 1;
  // Tags of the children of `menuBg`; their z-orders follow below.
  static constexpr int kTagObject = 2;
  static constexpr int kTagModeSelect = 3;
  static constexpr int kTagDifficult = 4;
  static constexpr int kTagEquip = 5;
  static constexpr int kTagPopupSecret = 17;
  static constexpr int kTagPopupTwitter = 18;
  static constexpr int kTagPopupFacebook = 19;
  static constexpr int kTagPopupFishBonus = 20;
  static constexpr int kTagPopupReview = 21;
  static constexpr int kTagTrophyList = 26;  // kTrophyListTag
  static constexpr int kTagPopupQuit = 40;
  static constexpr int kZPopup = 6;
  /// The trophy list and the trophy award popups lie above every popup.
  static constexpr int kZTrophy = 8;
  // Tags of the review popup's buttons.
  static constexpr int kTagReviewOk = 22;
  static constexpr int kTagReviewYes = 23;
  static constexpr int kTagReviewNo = 24;

  /// Builds the background, the frame bands and every layout; wires the buttons.
  bool init() override;
  /// Reads the title-animation flag again and opens the curtain.
  void onEnter() override;

  // ---- The title animation ----------------------------------------------------------------------
  /// The logo has landed: its sound, the menu, then the login bonus.
  void animendMoveTitle();

  // ---- Menu buttons (act on touch-ended only) ---------------------------------------------------
  /// START: slides the equipment panel in.
  void btnactEquip(engine::Widget* sender, engine::TouchEventType type);
  /// Leaves for the screen of the button's tag (menu and difficulty buttons).
  void btnactScreenTransition(engine::Widget* sender, engine::TouchEventType type);
  /// Sends every non-zero record to the ranking, then opens it.
  void btnactRanking(engine::Widget* sender, engine::TouchEventType type);
  /// Opens the trophy list over the menu.
  void btnactTrophy(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the trophy list.
  void btnactTrophyBack(engine::Widget* sender, engine::TouchEventType type);

  // ---- Equipment and difficulty panels ---------------------------------------------------------
  /// Ends a music preview and slides the equipment panel out to the mode select.
  void btnactEqBack(engine::Widget* sender, engine::TouchEventType type);
  /// Ends a music preview and slides on to the difficulty panel.
  void btnactEqNext(engine::Widget* sender, engine::TouchEventType type);
  /// The previous (tag 7) or next (tag 6) owned cat.
  void btnactEqSelectChara(engine::Widget* sender, engine::TouchEventType type);
  /// The previous (tag 9) or next (tag 8) owned ride.
  void btnactEqSelectRide(engine::Widget* sender, engine::TouchEventType type);
  /// The previous (tag 11) or next (tag 10) owned music pack, previewed.
  void btnactEqSelectBgm(engine::Widget* sender, engine::TouchEventType type);
  /// The previous (tag 13) or next (tag 12) owned sound pack, previewed by its jump sound.
  void btnactEqSelectSound(engine::Widget* sender, engine::TouchEventType type);
  /// Slides the difficulty panel out and the equipment panel back in.
  void btnactDifBack(engine::Widget* sender, engine::TouchEventType type);
  /// Asks whether to switch the secret variant on (or off).
  void btnactDifSecret(engine::Widget* sender, engine::TouchEventType type);
  /// Switches the secret variant; switching it on runs the trophy award check.
  void btnactPopupSecretYes(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the secret popup, changing nothing.
  void btnactPopupSecretNo(engine::Widget* sender, engine::TouchEventType type);
  /// The equipment panel has slid out: hides it.
  void animendEquipBack();
  /// The equipment panel has slid out: the difficulty panel slides in.
  void animendEquipNext();
  /// The difficulty panel has slid out: the equipment panel slides back in.
  void animendDifBack();
  /// Shows `equipChara` running on `equipRide` with their skill rows; equips both in memory.
  void changeCharaEquipArm();
  /// Shows music pack `equipBgm`; equips it in memory.
  void changeBgmEquipPng();
  /// Shows sound pack `equipSound`; equips it in memory.
  void changeSoundEquipPng();

  // ---- Bonuses ----------------------------------------------------------------------------------
  /// Pays the day's login bonus (once per calendar date) and re-arms the share bonus on a new day.
  void checkLoginBonus();
  /// Pays the share bonus and shows it; does nothing unless exactly one flag is true.
  void openFishBonusPopup(bool twitter, bool facebook);
  /// Asks whether to share the game on Twitter.
  void btnactTwitter(engine::Widget* sender, engine::TouchEventType type);
  /// Asks whether to share the game on Facebook.
  void btnactFacebook(engine::Widget* sender, engine::TouchEventType type);
  /// Posts a share text on Twitter; the popup turns into its answer.
  void btnactPopupTwitterYes(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the Twitter popup.
  void btnactPopupTwitterNo(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the answer; a share not yet paid today pays the share bonus.
  void btnactPopupTwitterOk(engine::Widget* sender, engine::TouchEventType type);
  /// Posts a share text on Facebook; the popup turns into its answer.
  void btnactPopupFacebookYes(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the Facebook popup.
  void btnactPopupFacebookNo(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the answer; a share not yet paid today pays the share bonus.
  void btnactPopupFacebookOk(engine::Widget* sender, engine::TouchEventType type);
  /// Closes the fish-bonus popup with the fish sound.
  void btnactPopupFishBonusOk(engine::Widget* sender, engine::TouchEventType type);
  /// Any button of the review request (told apart by tag).
  void btnactPopupReview(engine::Widget* sender, engine::TouchEventType type);
  /// Opens the review request (the run asked for it).
  void openReviewPopup();

  // ---- Quitting (a host that can end the program) -----------------------------------------------
  /// The pause key on the mode select with nothing over it: asks whether to quit.
  void pauseKeyPressed() override;
  /// Yes: the host ends the program.
  void btnactPopupQuitYes(engine::Widget* sender, engine::TouchEventType type);
  /// No: closes the question.
  void btnactPopupQuitNo(engine::Widget* sender, engine::TouchEventType type);

  bool titleAnimationPending = false;      // the title animation plays when the curtain has opened
  int transitionTag = 0;                   // tag of the button that started the closing curtain
  int equipChara = 0;                      // the cat on show
  int equipRide = 0;                       // the ride on show
  int equipBgm = 0;                        // the music pack on show
  int equipSound = 0;                      // the sound pack on show
  engine::Sprite* menuBg = nullptr;        // parent of every layout and popup
  engine::Widget* layoutObject = nullptr;  // the cats and the logo
  engine::Widget* layoutDifficult = nullptr;  // the difficulty panel
  engine::Widget* layoutEquip = nullptr;      // the equipment panel
  std::string loadedArmatureFile;             // armature file of the preview; empty when none
  bool bgmPreviewPlaying = false;             // a music pack's run music plays as a preview

 protected:
  /// The title music.
  void onCurtainOpening() override;
  /// The title animation on the first visit, else the bonuses at once.
  void onCurtainOpened() override;
  /// The touch blocker goes on before the curtain.
  void onCurtainClosing() override;
  /// Releases what the title loaded, saves and opens the next screen.
  void onCurtainClosed() override;

 private:
  /// Which of the two share services a share popup serves.
  enum class Service { Twitter, Facebook };
  using Handler = ButtonHandler;

  /// A popup button's press: calls `handler` with the button `button` of the popup of `tag`.
  std::function<void()> popupPress(int tag, const char* button, Handler handler);

  engine::Widget* modeSelect() const;
  void wireModeSelect(engine::Widget& layout);
  void wireEquip(engine::Widget& layout);
  void wireDifficult(engine::Widget& layout);
  void fillBestDistances(engine::Widget& layout) const;
  void startTitleAnimation();
  /// Leaves the title for the screen that `transitionTag` names.
  void openNextScreen();

  /// Whether a panel slide is under way (its buttons wait for it to end).
  bool panelSliding() const;
  void slidePanel(engine::Widget& layout, const char* panelName, engine::Vec2 from, engine::Vec2 to,
                  void (SCENEMain::*then)());
  void endBgmPreview();
  void selectOwnedItem(title_tables::EquipKind kind, const engine::Widget& sender);
  int& equipped(title_tables::EquipKind kind);
  bool owns(title_tables::EquipKind kind, int item) const;
  void replaceWithSprite(engine::Node& holder, const std::string& name, const std::string& picture,
                         float scale, engine::Vec2 anchor);

  void openSharePopup(Service service);
  void shareYes(Service service);
  void shareOk(Service service);
  static int shareTag(Service service);
  std::string pickShareText(Service service) const;
  void showFukidashi(bool shown);
  void payFish(int fish);
};

}  // namespace pawsprint
