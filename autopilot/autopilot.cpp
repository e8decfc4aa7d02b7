#include "autopilot/autopilot.h"

#include <algorithm>
#include <limits>

#include "engine/scene/layer_color.h"
#include "game/run_tables.h"

namespace testing_support {

namespace run = pawsprint::run;

namespace {

// Seconds before meeting it at which each answer is given: a jump needs its rise, an action
// only has to be running when the thing arrives. The jump's lead is for a jump of
// kLeadJumpSpeed; a faster jump rises as high sooner.
constexpr float kJumpLead = 0.13f;
constexpr float kLeadJumpSpeed = 2100;
constexpr float kActionLead = 0.05f;
constexpr int kFlickCoolDown = 2;

}  // namespace

Autopilot::Autopilot(const pawsprint::SCENEGame& game, TouchSender touch)
    : game_(game), touch_(std::move(touch)) {}

void Autopilot::play() {
  if (coolDown_ > 0) {
    --coolDown_;
    return;
  }
  if (game_.state().mActionState != run::ActionState::Running &&
      game_.state().mActionState != run::ActionState::Sliding &&
      game_.state().mActionState != run::ActionState::Attacking &&
      game_.state().mActionState != run::ActionState::Shielding) {
    return;
  }
  switch (decide()) {
    case Move::Jump:
      flick({0, 200});
      break;
    case Move::Slide:
      flick({0, -200});
      break;
    case Move::Attack:
      flick({200, 0});
      break;
    case Move::Shield:
      flick({-200, 0});
      break;
    case Move::None:
      break;
  }
}

void Autopilot::flick(engine::Vec2 direction) {
  const engine::Vec2 from{1024, 700};
  touch_(engine::TouchPhase::Began, finger_, from);
  touch_(engine::TouchPhase::Moved, finger_, from + direction);
  touch_(engine::TouchPhase::Ended, finger_, from + direction);
  // Finger ids go round from 0 to kTouchIds - 1, so they stay within the range of ids.
  finger_ = (finger_ + 1) % run::kTouchIds;
  coolDown_ = kFlickCoolDown;
}

Autopilot::Move Autopilot::decide() const {
  const engine::Node* bodyBox = game_.charaBodyBox();
  if (bodyBox == nullptr) {
    return Move::None;  // a cat without its boxes meets nothing (the run logged it)
  }
  const engine::Rect body = game_.hitBoxInLayerGame(*bodyBox);
  const float speed = std::max(game_.state().mSpeed, 1.0f);
  const float feet = body.minY();
  const bool onGround = game_.state().mJumpState == run::JumpState::OnGround;
  const float jumpLead = kJumpLead * (kLeadJumpSpeed / std::max(game_.state().mJumpSpeed, 1.0f));
  const bool hard = game_.mGameDifficulty == run::kHard;
  const bool normalOrHard = game_.mGameDifficulty != run::kEasy;

  // The nearest danger ahead, by the time until the body's front reaches it.
  float nearest = std::numeric_limits<float>::infinity();
  Move answer = Move::None;
  auto consider = [&](const engine::Rect& box, Move move, float lead) {
    const float gap = box.minX() - body.maxX();
    if (box.maxX() < body.minX() || gap / speed > lead || gap / speed >= nearest) {
      return;
    }
    nearest = gap / speed;
    answer = move;
  };
  for (const engine::Layer* segment : game_.mLayerObjectRoot) {
    for (const auto& child : segment->getChildren()) {
      const engine::Node* main = child->getChildByName("HanteiObj");
      const engine::Node* damage = child->getChildByName("HanteiObjDamage");
      switch (child->getTag()) {
        case run::kTagGround:
          // A face higher than the feet: jump up onto it.
          if (damage != nullptr && game_.hitBoxInLayerGame(*damage).maxY() > feet) {
            consider(game_.hitBoxInLayerGame(*damage), Move::Jump, jumpLead);
          }
          break;
        case run::kKindEnemy:
          if (main != nullptr && normalOrHard) {
            consider(game_.hitBoxInLayerGame(*main), Move::Attack, kActionLead);
            break;
          }
          [[fallthrough]];
        case run::kKindSpike:
        case run::kKindBlock:
        case run::kKindMetalBlock:
          if (main != nullptr && game_.hitBoxInLayerGame(*main).maxY() > feet) {
            consider(game_.hitBoxInLayerGame(damage != nullptr ? *damage : *main), Move::Jump,
                     jumpLead);
          }
          break;
        case run::kKindTallEnemy:
          if (main != nullptr) {
            consider(game_.hitBoxInLayerGame(*main), normalOrHard ? Move::Attack : Move::Jump,
                     normalOrHard ? kActionLead : jumpLead);
          }
          break;
        case run::kKindTallBlock:
          if (main != nullptr) {
            const engine::Rect box = game_.hitBoxInLayerGame(*main);
            // Hanging walls are slid under; standing ones broken with the shield.
            const bool hanging = box.minY() > feet + 100;
            consider(box, hanging ? Move::Slide : hard ? Move::Shield : Move::Jump, kActionLead);
          }
          break;
        case run::kKindLongSpike:
          if (damage != nullptr) {
            consider(game_.hitBoxInLayerGame(*damage), Move::Slide, kActionLead);
          }
          break;
        default:
          break;
      }
    }
  }
  if (answer == Move::Jump && !onGround && game_.state().mJumpCount >= game_.state().mJumpMax) {
    return Move::None;
  }
  return answer;
}

}  // namespace testing_support
