/*
 * Writes the scene on screen as plain text, one line per node, so that two states can be compared
 * as strings. dumpState() takes the Director's running scene, walks its tree depth first, adds a
 * line of run numbers when the scene's first child is a SCENEGame, and ends with the host calls it
 * was given. Fractional values are rounded on the way, so tiny float differences rarely reach the
 * text. fnv1a() and hexDigest() are separate steps for the caller, turning any text into a
 * fingerprint of 16 hex digits.
 */
#include "golden/state_dump.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/armature/armature.h"
#include "engine/particle/particle_system.h"
#include "engine/render/picture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "game/scene_game.h"

namespace golden {
namespace {

// `value` in steps of 1/`steps`, written as a plain decimal ("12.3", "-0.5", "0"). Rounding to an
// integer count first keeps the last bits of a float, which differ between optimisation levels,
// out of the text; -0 is written as 0.
std::string rounded(double value, int steps) {
  // With 10 steps, 12.34 becomes the count 123, then whole 12 and part 3, giving "12.3".
  const long long count = std::llround(value * steps);
  if (count == 0) return "0";
  const long long whole = count / steps;
  // The remainder takes the sign of the count (-123 % 10 is -3), so it is made positive before it
  // is written after the point.
  const long long part = std::llabs(count % steps);
  // Division drops the sign when the whole part is 0: -0.5 gives count -5 and whole 0, so the
  // minus is added by hand. For -12.3 the whole part -12 already carries it.
  std::string text = (count < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (part != 0) {
    // Only 10, 100 and 1000 fit as `steps`; another value would get the wrong number of digits.
    const std::size_t digits = steps == 10 ? 1 : steps == 100 ? 2 : 3;
    std::string fraction = std::to_string(part);
    // Leading zeros keep the place value: 1.05 in thousandths has part 50, padded to "050" and
    // then trimmed to "05". As part is not 0, the trimming stops at a digit.
    fraction.insert(0, digits - fraction.size(), '0');
    while (fraction.back() == '0') fraction.pop_back();
    text += '.' + fraction;
  }
  return text;
}

std::string position(double value) {
  return rounded(value, 10);
}
std::string fine(double value) {
  return rounded(value, 1000);
}

std::string pictureName(const engine::Picture* picture) {
  return picture ? picture->path() : std::string("-");
}

// The kind of node and what it shows that the node's own fields do not tell.
std::string kindAndContent(const engine::Node& node) {
  // A dynamic_cast also succeeds for subclasses, so the first match decides and the general types
  // come last. A new kind must be tested above its base class, or it is written under the base's
  // name.
  if (const auto* armature = dynamic_cast<const engine::Armature*>(&node)) {
    return "Armature " + armature->getArmatureName() +
           " anim=" + armature->getCurrentAnimationName() +
           (armature->isPlaying() ? " playing" : " stopped") +
           " frame=" + std::to_string(std::llround(armature->getCurrentFrame()));
  }
  if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node)) {
    return "Particles " + pictureName(particles->getPicture()) +
           (particles->isActive() ? " active" : " idle") +
           " count=" + std::to_string(particles->getParticleCount());
  }
  if (const auto* label = dynamic_cast<const engine::DigitLabel*>(&node)) {
    return "DigitLabel \"" + label->getString() + "\"";
  }
  if (const auto* box = dynamic_cast<const engine::CheckBox*>(&node)) {
    return std::string("CheckBox ") + (box->isSelected() ? "on" : "off");
  }
  if (const auto* slider = dynamic_cast<const engine::Slider*>(&node)) {
    return "Slider " + std::to_string(slider->getPercent()) + "%";
  }
  if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
    return "Button " + pictureName(button->currentPicture());
  }
  if (const auto* image = dynamic_cast<const engine::ImageView*>(&node)) {
    return "Image " + pictureName(image->getPicture());
  }
  if (dynamic_cast<const engine::ScrollView*>(&node)) return "ScrollView";
  if (const auto* widget = dynamic_cast<const engine::Widget*>(&node)) {
    return std::string("Widget") + (widget->isEnabled() ? "" : " disabled");
  }
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    return "Sprite " + pictureName(sprite->getPicture()) + (sprite->isFlippedX() ? " flipX" : "") +
           (sprite->isFlippedY() ? " flipY" : "");
  }
  if (dynamic_cast<const engine::LayerColor*>(&node)) return "LayerColor";
  if (dynamic_cast<const engine::Scene*>(&node)) return "Scene";
  if (dynamic_cast<const engine::Layer*>(&node)) return "Layer";
  return "Node";
}

// A parent's line comes before its children's, which are indented two more spaces and keep the
// order of getChildren(). Hidden nodes are written too, with their whole subtree.
void dumpNode(std::ostream& out, const engine::Node& node, int depth) {
  const engine::Vec2 at = node.getPosition();
  const engine::Size size = node.getContentSize();
  const engine::Color3 color = node.getColor();
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << kindAndContent(node) << " '"
      << node.getName() << "' tag=" << node.getTag() << " z=" << node.getLocalZOrder()
      << " at=" << position(at.x) << ',' << position(at.y) << " size=" << position(size.width)
      << 'x' << position(size.height) << " scale=" << fine(node.getScaleX()) << ','
      << fine(node.getScaleY()) << " rot=" << fine(node.getRotation())
      << (node.isVisible() ? "" : " hidden") << " opacity=" << int{node.getOpacity()}
      << " rgb=" << int{color.r} << ',' << int{color.g} << ',' << int{color.b}
      << " actions=" << node.getNumberOfRunningActions() << '\n';
  for (const auto& child : node.getChildren()) {
    dumpNode(out, *child, depth + 1);
  }
}

// The jump state's number, or the result phase's while the result is up: the rules keep both in
// one slot, and the blessed dumps were written that way.
int jumpSlot(const pawsprint::SCENEGame& run) {
  using pawsprint::run::ResultPhase;
  return run.resultCount().mResultPhase != ResultPhase::Off
             ? pawsprint::run::number(run.resultCount().mResultPhase)
             : pawsprint::run::number(run.state().mJumpState);
}

// The numbers of a run on screen that no node shows as they are.
void dumpRun(std::ostream& out, const engine::Scene& scene) {
  // Calling front() on an empty list is undefined, so a scene without children returns first.
  if (scene.getChildren().empty()) return;
  const auto* run = dynamic_cast<const pawsprint::SCENEGame*>(scene.getChildren().front().get());
  if (!run) return;
  out << "run difficulty=" << run->mGameDifficulty << " meter=" << position(run->state().mMeter)
      << " fish=" << run->state().mFishCount << " life=" << run->totals().mLife << '/'
      << run->totals().mLifeMax << " speed=" << position(run->state().mSpeed)
      << " jump=" << jumpSlot(*run)
      << " action=" << pawsprint::run::number(run->state().mActionState)
      << " jumps=" << run->totals().mJumpTotal << " slides=" << run->totals().mSlidingTotal
      << " attacks=" << run->totals().mAttackTotal << " shields=" << run->totals().mDeffenseTotal
      << '\n';
}

}  // namespace

std::string dumpTree(const engine::Node& root) {
  std::ostringstream out;
  dumpNode(out, root, 0);
  return out.str();
}

std::string dumpState(const std::vector<engine::HostCall>& hostCalls) {
  std::ostringstream out;
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene) {
    out << dumpTree(*scene);
    dumpRun(out, *scene);
  } else {
    // The missing scene gets a line of its own, and the host calls still follow it.
    out << "no running scene\n";
  }
  for (const engine::HostCall& call : hostCalls) {
    out << "host " << call.text() << '\n';
  }
  return out.str();
}

// Each byte is mixed in by XOR first and multiplication second; the product wraps modulo 2^64 by
// design. Empty input returns the start value.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char byte : bytes) {
    // Where char is signed, a byte of 0x80 or more would be sign-extended and flip the upper 56
    // bits as well, so the hash would depend on the platform.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string hexDigest(std::uint64_t value) {
  // Sixteen digits and the closing null. Small values are padded with zeros, so 0x1f gives
  // "000000000000001f" and the length never varies.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace golden
