// The tutorial's stops: the script that opens pages and starts gesture lessons at fixed
// distances, the pages and their OK button, and the touches that answer a lesson. Outside a
// lesson taps and flicks do nothing at all.
#include "app/popup.h"
#include "core/sound_bgm.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "game/tutorial/scene_tutorial.h"

namespace pawsprint {
namespace {

// The id is checked before it becomes an index, since mTouchStart and mTouchDone have only
// kTouchIds places and a negative id cast to size_t would be huge.
bool knownFinger(const engine::Touch& touch) {
  return touch.id >= 0 && touch.id < tutorial::kTouchIds;
}

// The equality test makes a rule fire once: past 20 with no page shown yet, page 1 opens and
// mPopupStep becomes 1, so the rule no longer matches.
bool matches(const tutorial::ScriptRule& rule, float meter, int page, int lessons) {
  const bool far = rule.strictlyPast ? meter > rule.meter : meter >= rule.meter;
  return far && (rule.watchesPage ? page : lessons) == rule.expected;
}

}  // namespace

// One call applies at most one rule, the first match in table order. A lesson's rule goes on
// matching until completeLesson() raises mLessonCount.
bool SCENETutorial::runScript() {
  for (const tutorial::ScriptRule& rule : tutorial::kScript) {
    if (!matches(rule, mState.mMeter, mPopupStep, mLessonCount)) {
      continue;
    }
    if (rule.page != 0) {
      showPopup(rule.page);
    } else {
      showTapAndFlick(static_cast<int>(rule.lesson));
    }
    return true;
  }
  return false;
}

void SCENETutorial::showPopup(int page) {
  const auto entry = tutorial::pageAt(page);
  if (!entry) {
    return;
  }
  mState.mActionState = run::ActionState::PageOpen;
  // The number stays after the page closes, because the script reads it: the rule at 55 needs the
  // 5 that page 5 leaves here.
  mPopupStep = page;
  for (std::size_t i = 0; i < mImgExp.size(); ++i) {
    if (mImgExp[i] != nullptr) {
      mImgExp[i]->setVisible(static_cast<int>(i) + 1 == page);
    }
  }
  if (entry->opensGroup && mLayoutPopup != nullptr) {
    mLayoutPopup->setVisible(true);
    unfoldPopupPanel(*mLayoutPopup, [this] { mState.mActionState = run::ActionState::PageOpen; });
  }
}

// Only the release of the button counts, and nothing happens once the screen is leaving for the
// title.
void SCENETutorial::btnactPopupOk(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended || mLeavingForTitle) {
    return;
  }
  mSoundManager->playSoundKettei();
  const auto entry = tutorial::pageAt(mPopupStep);
  switch (entry ? entry->turn : tutorial::PageTurn::Next) {
    case tutorial::PageTurn::Next:
      showPopup(mPopupStep + 1);
      break;
    case tutorial::PageTurn::SkipOne:
      // Page 2 leads to page 4, and page 15 to page 17.
      showPopup(mPopupStep + 2);
      break;
    case tutorial::PageTurn::Close:
      foldPopup();
      break;
    case tutorial::PageTurn::Leave:
      mState.mActionState = run::ActionState::Hit;
      pushViewStart();
      break;
  }
}

// With a layout the run goes on only from the fold's callback; without one there is nothing to
// wait for and it goes on at once.
void SCENETutorial::foldPopup() {
  if (mLayoutPopup == nullptr) {
    mState.mActionState = run::ActionState::Running;
    return;
  }
  foldPopupPanel(*mLayoutPopup, [this] {
    mLayoutPopup->setVisible(false);
    mState.mActionState = run::ActionState::Running;
  });
}

void SCENETutorial::showTapAndFlick(int kind) {
  engine::Director::instance().pause();
  // A kind outside 0-3 becomes Shield, which also keeps the picture index in range.
  const auto lesson = kind >= 0 && kind < tutorial::kLessonKinds
                          ? static_cast<tutorial::Lesson>(kind)
                          : tutorial::Lesson::Shield;
  if (engine::Sprite* picture = mImgTutorial[static_cast<std::size_t>(lesson)]) {
    picture->setVisible(true);
  }
  mWaitJump = lesson == tutorial::Lesson::Jump;
  mWaitSliding = lesson == tutorial::Lesson::Slide;
  mWaitAttack = lesson == tutorial::Lesson::Attack;
  mWaitDeffense = lesson == tutorial::Lesson::Shield;
}

// Clearing all four flags makes one gesture count once, even if a second finger in the same batch
// would also answer. The raised count is what lets the next lesson's rule match.
void SCENETutorial::completeLesson() {
  engine::Director::instance().resume();
  mWaitJump = false;
  mWaitSliding = false;
  mWaitAttack = false;
  mWaitDeffense = false;
  ++mLessonCount;
  for (engine::Sprite* picture : mImgTutorial) {
    if (picture != nullptr) {
      picture->setVisible(false);
    }
  }
}

void SCENETutorial::requestJump() {
  mState.mJumpRequestTime = 0;
  mState.mJumpRequest = run::JumpRequest::Requested;
}

// The start point is kept for the whole touch, so a flick is measured from first contact and not
// between two moves.
void SCENETutorial::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (knownFinger(touch)) {
      mTouchStart[static_cast<std::size_t>(touch.id)] = touch.location;
      mTouchDone[static_cast<std::size_t>(touch.id)] = false;
    }
  }
}

void SCENETutorial::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (!knownFinger(touch)) {
      continue;
    }
    const auto id = static_cast<std::size_t>(touch.id);
    if (mTouchDone[id] || mState.mActionState == run::ActionState::NotStarted) {
      continue;
    }
    const engine::Vec2 move = touch.location - mTouchStart[id];
    // Vertical is tested first, so a diagonal move of (120, 150) is an upward flick. Exactly 100
    // is not yet enough.
    if (move.y > tutorial::kFlickThreshold) {
      if (mWaitJump) {
        completeLesson();
        requestJump();
      }
    } else if (move.y < -tutorial::kFlickThreshold) {
      if (mWaitSliding) {
        completeLesson();
        mState.mActionRequest = run::ActionRequest::Slide;
      }
    } else if (move.x > tutorial::kFlickThreshold) {
      if (mWaitAttack) {
        completeLesson();
        mState.mActionRequest = run::ActionRequest::Attack;
      }
    } else if (move.x < -tutorial::kFlickThreshold) {
      if (mWaitDeffense) {
        completeLesson();
        mState.mActionRequest = run::ActionRequest::Shield;
      }
    } else {
      continue;  // not far enough yet
    }
    // The touch is used up even if no lesson wanted this direction; the finger must come down
    // again for another try. It also keeps the lift of a flick from counting as a tap.
    mTouchDone[id] = true;
  }
}

void SCENETutorial::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (!knownFinger(touch) || mTouchDone[static_cast<std::size_t>(touch.id)] ||
        mState.mJumpState == run::JumpState::NotStarted) {
      continue;
    }
    // A tap answers a jump lesson whatever the tap-jump option says.
    if (mWaitJump) {
      completeLesson();
      requestJump();
    }
  }
}

}  // namespace pawsprint
