/*
 * Moves a visible focus between the widgets of the running scene on navigation keys, and turns
 * presses and slider steps into synthetic touches sent through the director. For each key,
 * handle() gathers the widgets a touch could reach in reading order, looks up the focused one
 * among them, then presses, drags or moves on. refresh() checks the same focus without a key and
 * picks a new start when it is lost. The focused widget and the frame around it are held weakly,
 * so either may vanish between calls. Targets carry raw pointers and momentary press points, so
 * they are gathered anew in each call.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/input/touch_dispatcher.h"
#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/navigation_hints.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

// Above everything a screen adds.
constexpr int kMarkZOrder = 1 << 24;
constexpr float kMarkGap = 6;
// The dark band is 8 + 4 = 12 wide and the coloured one, 8 wide, lies centred on it, so 2 of dark
// shows on either side.
constexpr float kMarkInner = 8;
constexpr float kMarkOuter = 4;
constexpr Color4 kMarkColour{255, 214, 0, 255};
constexpr Color4 kMarkEdgeColour{30, 30, 50, 255};
// Widgets whose centres lie within this height of each other read as one row.
constexpr float kRowHeight = 64;
// A move prefers what lies straight ahead: sideways distance counts this many times over.
constexpr float kSidewaysWeight = 2;
// A key moves a slider by this many percent.
constexpr int kSliderStep = 10;

Vec2 centreOf(const Rect& rect) {
  return {rect.midX(), rect.midY()};
}

bool isEmpty(const Rect& rect) {
  return rect.size.width <= 0 || rect.size.height <= 0;
}

// The part of the widget that shows through its clipping ancestors.
Rect visibleRect(const Widget& widget) {
  Rect rect = widget.getWorldBoundingBox();
  for (const Node* ancestor = widget.getParent(); ancestor; ancestor = ancestor->getParent()) {
    if (const auto* clip = dynamic_cast<const Widget*>(ancestor);
        clip && clip->isClippingEnabled()) {
      rect = intersection(rect, clip->getWorldBoundingBox());
    }
  }
  return rect;
}

// The nearest scroll view strictly above the widget, or nullptr; a scroll view is not its own.
ScrollView* scrollViewAbove(const Widget& widget) {
  for (Node* ancestor = widget.getParent(); ancestor; ancestor = ancestor->getParent()) {
    if (auto* view = dynamic_cast<ScrollView*>(ancestor)) {
      return view;
    }
  }
  return nullptr;
}

// Tells only whether the widget would answer a press; whether something covers or clips it is left
// to pressPointInReach().
bool isPressable(const Widget& widget) {
  if (!widget.isTouchEnabled() || !widget.isEnabled()) {
    return false;
  }
  for (const Node* node = &widget; node; node = node->getParent()) {
    if (!node->isVisible()) {
      return false;
    }
  }
  // Must come before the listener test below, which would let a scroll view with a touch listener
  // through as a target.
  if (dynamic_cast<const ScrollView*>(&widget)) {
    return false;
  }
  return dynamic_cast<const Button*>(&widget) || dynamic_cast<const CheckBox*>(&widget) ||
         dynamic_cast<const Slider*>(&widget) || widget.hasTouchEventListener();
}

// The widget a finger at `point` would reach first.
Widget* firstTaker(const std::vector<Node*>& priority, Vec2 point) {
  for (Node* node : priority) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget && widget->canTakeTouchAt(point)) {
      return widget;
    }
  }
  return nullptr;
}

// A node counts as within itself.
bool isWithin(const Node& node, const Node& ancestor) {
  for (const Node* at = &node; at; at = at->getParent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

// A hidden node drops its whole subtree, while an unpressable one is still searched for pressable
// children.
void collectPressables(Node& node, std::vector<Widget*>& out) {
  if (!node.isVisible()) {
    return;
  }
  if (auto* widget = dynamic_cast<Widget*>(&node); widget && isPressable(*widget)) {
    out.push_back(widget);
  }
  for (const auto& child : node.getChildren()) {
    collectPressables(*child, out);
  }
}

// The part of the design area the screen shows: a widget beyond it (a page of a list moved
// away) is out of sight and out of reach.
Rect shownArea() {
  if (const View* view = Director::instance().getView()) {
    return view->visibleDesignRect();
  }
  return {0, 0, kDesignSize.width, kDesignSize.height};
}

// Where a press of `widget` touches, when a finger there would reach it. A widget scrolled out
// of its view is in reach when its view is: focusing it scrolls it in.
std::optional<Vec2> pressPointInReach(const Widget& widget, const std::vector<Node*>& priority) {
  const Rect visible = visibleRect(widget);
  if (!isEmpty(visible)) {
    if (isEmpty(intersection(visible, shownArea()))) {
      return std::nullopt;
    }
    // The centre of the part that shows, not of the widget: with the lower 60 of a height of 100
    // clipped away, the press lands in the middle of the remaining 40. If another widget takes
    // touches at that one point, the widget counts as out of reach.
    const Vec2 point = centreOf(visible);
    if (firstTaker(priority, point) == &widget) {
      return point;
    }
    return std::nullopt;
  }
  const ScrollView* view = scrollViewAbove(widget);
  if (!view) {
    return std::nullopt;
  }
  const Rect viewRect = visibleRect(*view);
  if (isEmpty(viewRect)) {
    return std::nullopt;
  }
  // The widget is clipped away entirely, so its view is probed instead. A popup over the centre of
  // the view puts the hidden content out of reach too.
  const Widget* taker = firstTaker(priority, centreOf(viewRect));
  if (!taker || !isWithin(*taker, *view)) {
    return std::nullopt;
  }
  // This point lies where nothing shows yet. It ranks the widget for a move; once focus() has
  // scrolled, the next key gathers fresh points.
  return centreOf(widget.getWorldBoundingBox());
}

// Whether the focus may stay on `widget` though it takes no press now: a button just picked and
// disabled (a shop row, a chosen item) keeps the focus where the player left it, as long as it
// shows and nothing that takes touches (a popup) lies over it.
bool holdsFocusDisabled(const Widget& widget, const std::vector<Node*>& priority) {
  if (widget.isEnabled() || !widget.isRunning()) {
    return false;
  }
  for (const Node* node = &widget; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  const Rect visible = intersection(visibleRect(widget), shownArea());
  if (isEmpty(visible)) {
    return false;
  }
  const Widget* taker = firstTaker(priority, centreOf(visible));
  // A taker above the widget in the tree, such as the scroll view around it, does not count as
  // covering it.
  return !taker || isWithin(widget, *taker);
}

// Reading order: top row first, left first.
long rowOf(const FocusTarget& target) {
  // Rows are fixed bands, not distances between pairs: y 100 and 150 both round to row 2, while 90
  // rounds to row 1. Pairwise distances would not give the consistent order a sort needs.
  return std::lround(target.pressPoint.y / kRowHeight);
}
bool readsBefore(const FocusTarget& a, const FocusTarget& b) {
  // y grows upwards, so the higher row number is read first.
  if (rowOf(a) != rowOf(b)) return rowOf(a) > rowOf(b);
  return a.pressPoint.x < b.pressPoint.x;
}

// Scrolls the views above `widget` so that all of it shows.
void scrollIntoView(const Widget& widget) {
  for (Node* ancestor = widget.getParent(); ancestor; ancestor = ancestor->getParent()) {
    auto* view = dynamic_cast<ScrollView*>(ancestor);
    if (!view) continue;
    // Read again for each view, innermost first, because scrolling an inner view has moved the
    // widget.
    const Rect target = widget.getWorldBoundingBox();
    const Rect shown = view->getWorldBoundingBox();
    Vec2 worldDelta{0, 0};
    // The shift that brings the widget inside: with the view's top at 500 and the widget's at 540,
    // y becomes -40. For a widget larger than the view the later tests win, so its bottom and left
    // edges are aligned.
    if (target.maxY() > shown.maxY()) worldDelta.y = shown.maxY() - target.maxY();
    if (target.minY() < shown.minY()) worldDelta.y = shown.minY() - target.minY();
    if (target.maxX() > shown.maxX()) worldDelta.x = shown.maxX() - target.maxX();
    if (target.minX() < shown.minX()) worldDelta.x = shown.minX() - target.minX();
    // convertToNodeSpace() maps points, so the image of the origin is subtracted to turn the shift
    // into a pure offset in the view's own space.
    const Vec2 origin = view->convertToNodeSpace({0, 0});
    view->scrollBy(view->convertToNodeSpace(worldDelta) - origin);
  }
}

// Looks only at direct children of the scene root; the first hints node found counts.
NavigationHints* hintsOf(Node& root) {
  for (const auto& child : root.getChildren()) {
    if (auto* hints = dynamic_cast<NavigationHints*>(child.get())) {
      return hints;
    }
  }
  return nullptr;
}

// Where the focus starts: the screen's main action in reach, else the first in reading order.
const FocusTarget& startTarget(const std::vector<FocusTarget>& targets,
                               const NavigationHints* hints) {
  if (hints) {
    // The order of the names is the order of preference, whatever the order of the targets.
    for (const std::string_view name : hints->mainActionNames()) {
      const auto found = std::find_if(targets.begin(), targets.end(), [&](const FocusTarget& t) {
        return t.widget->getName() == name;
      });
      if (found != targets.end()) return *found;
    }
  }
  // Needs a non-empty list; handle() and refresh() both return before this when nothing is in
  // reach.
  return targets.front();
}

int freeTouchId(Director& director) {
  int id = 1;  // 0 is the mouse
  // An id in use belongs to a touch still held, and sharing it would mix the two. With 1 and 2
  // active this gives 3.
  while (director.touchDispatcher().isActive(id)) {
    ++id;
  }
  return id;
}

Vec2 directionOf(NavigationKey key) {
  switch (key) {
    case NavigationKey::Up:
      return {0, 1};
    case NavigationKey::Down:
      return {0, -1};
    case NavigationKey::Left:
      return {-1, 0};
    default:
      return {1, 0};
  }
}

}  // namespace

/// The frame around the focused widget, drawn over everything of the scene.
class FocusMark : public Node {
 public:
  void setTarget(std::weak_ptr<Widget> target) { target_ = std::move(target); }

 protected:
  // Works in world coordinates and ignores its own transform. The rectangle is computed at each
  // draw, so the frame follows a widget that moves or scrolls.
  void draw(DrawList& list, const Transform& /*toWorld*/, float /*opacity*/) const override {
    const auto target = target_.lock();
    if (!target || !target->isRunning()) {
      return;
    }
    Rect rect = visibleRect(*target);
    if (isEmpty(rect)) {
      return;
    }
    rect = {rect.minX() - kMarkGap, rect.minY() - kMarkGap, rect.size.width + 2 * kMarkGap,
            rect.size.height + 2 * kMarkGap};
    drawFrame(list, rect, kMarkInner + kMarkOuter, kMarkEdgeColour);
    // Grown by 2 on each side, so the coloured band covers 2 to 10 of the dark band's 0 to 12.
    const Rect inner{rect.minX() - kMarkOuter / 2, rect.minY() - kMarkOuter / 2,
                     rect.size.width + kMarkOuter, rect.size.height + kMarkOuter};
    drawFrame(list, inner, kMarkInner, kMarkColour);
  }

 private:
  static void fill(DrawList& list, Rect rect, Color4 colour) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Fill;
    command.size = rect.size;
    command.transform = Transform{1, 0, 0, 1, rect.minX(), rect.minY()};
    command.color = colour;
    list.add(command);
  }
  // A frame of `width` lying outside `rect`.
  static void drawFrame(DrawList& list, const Rect& rect, float width, Color4 colour) {
    // The top and bottom strips include the corners and the side strips only the height between,
    // so no two overlap.
    fill(list, {rect.minX() - width, rect.maxY(), rect.size.width + 2 * width, width}, colour);
    fill(list, {rect.minX() - width, rect.minY() - width, rect.size.width + 2 * width, width},
         colour);
    fill(list, {rect.minX() - width, rect.minY(), width, rect.size.height}, colour);
    fill(list, {rect.maxX(), rect.minY(), width, rect.size.height}, colour);
  }

  std::weak_ptr<Widget> target_;
};

FocusNavigator::FocusNavigator() = default;
FocusNavigator::~FocusNavigator() = default;

std::vector<FocusTarget> FocusNavigator::targetsInReach(Node& root) {
  std::vector<Widget*> pressables;
  collectPressables(root, pressables);
  const std::vector<Node*> priority = nodesByTouchPriority(root);
  std::vector<FocusTarget> targets;
  for (Widget* widget : pressables) {
    if (const auto point = pressPointInReach(*widget, priority)) {
      targets.push_back({widget, *point});
    }
  }
  // Stable, so widgets at the same place keep their tree order from one key to the next.
  std::stable_sort(targets.begin(), targets.end(), readsBefore);
  return targets;
}

Widget* FocusNavigator::focused() const {
  return shown_ ? focused_.lock().get() : nullptr;
}

// Keeps focused_, so the next key can show the focus again where it was.
void FocusNavigator::hide() {
  shown_ = false;
  if (const auto mark = mark_.lock()) {
    mark->setTarget({});
  }
}

void FocusNavigator::focus(Node& root, const FocusTarget& target) {
  scrollIntoView(*target.widget);
  focused_ = std::static_pointer_cast<Widget>(target.widget->shared_from_this());
  shown_ = true;
  auto mark = mark_.lock();
  // A mark left in another scene is dropped and a new one added, since it is drawn as a child of
  // the running scene's root.
  if (!mark || mark->getParent() != &root) {
    if (mark) mark->removeFromParent();
    mark = std::make_shared<FocusMark>();
    root.addChild(mark, kMarkZOrder);
    mark_ = mark;
  }
  mark->setTarget(focused_);
}

// Both phases use the same point, so a button hears a release inside. The callback may change the
// scene, so the target's widget is not used after the touch.
void FocusNavigator::press(Director& director, const FocusTarget& target) {
  const int id = freeTouchId(director);
  director.dispatchTouch(TouchPhase::Began, id, target.pressPoint);
  director.dispatchTouch(TouchPhase::Ended, id, target.pressPoint);
}

// The caller must have checked that the target is a slider, as the cast here does not.
void FocusNavigator::dragSlider(Director& director, const FocusTarget& target, int step) {
  auto& slider = static_cast<Slider&>(*target.widget);
  const Size size = slider.getContentSize();
  const auto ballAt = [&](int percent) {
    return slider.convertToWorldSpace(
        {size.width * static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f, size.height / 2});
  };
  const int id = freeTouchId(director);
  // Read before the touch begins, so a change made by Began cannot shift the goal. At 95 percent
  // with step 10 on a width of 200, the drag runs from x 190 to 200, clamped at 100 percent.
  const int percent = slider.getPercent();
  director.dispatchTouch(TouchPhase::Began, id, ballAt(percent));
  director.dispatchTouch(TouchPhase::Moved, id, ballAt(percent + step));
  director.dispatchTouch(TouchPhase::Ended, id, ballAt(percent + step));
}

// Returns true when the key was used, even if nothing moved, and false when it is left to the
// caller.
bool FocusNavigator::handle(Director& director, NavigationKey key) {
  Node* root = director.getRunningScene();
  if (!root) {
    return false;
  }
  const NavigationHints* hints = hintsOf(*root);
  const std::vector<FocusTarget> targets = targetsInReach(*root);

  // Handled before the gesture test and without a shown focus, so Back works on those screens too.
  // A name whose widget is out of reach is passed over for the next one.
  if (key == NavigationKey::Back) {
    if (!hints) return false;
    for (const std::string_view name : hints->wayBackNames()) {
      const auto back = std::find_if(targets.begin(), targets.end(), [&](const FocusTarget& t) {
        return t.widget->getName() == name;
      });
      if (back != targets.end()) {
        press(director, *back);
        return true;
      }
    }
    return false;
  }
  if ((hints && hints->takesGestures()) || targets.empty()) {
    hide();
    return false;
  }

  Widget* current = focused_.lock().get();
  std::optional<FocusTarget> here;
  if (const auto found = std::find_if(targets.begin(), targets.end(),
                                      [&](const FocusTarget& t) { return t.widget == current; });
      found != targets.end()) {
    here = *found;
  } else if (current && holdsFocusDisabled(*current, nodesByTouchPriority(*root))) {
    // A disabled widget is never among the targets, so its place is worked out here for moves to
    // start from.
    here = FocusTarget{current, centreOf(intersection(visibleRect(*current), shownArea()))};
  }
  if (!shown_ || !here) {
    // The first key shows where the focus is; it presses nothing yet.
    focus(*root, here ? *here : startTarget(targets, hints));
    return true;
  }

  switch (key) {
    case NavigationKey::Press:
      // On a disabled widget the key is used up without effect.
      if (here->widget->isEnabled()) {
        press(director, *here);
      }
      return true;
    case NavigationKey::Next: {
      // The first after the focus in reading order, round to the first of all.
      const auto next = std::find_if(targets.begin(), targets.end(),
                                     [&](const FocusTarget& t) { return readsBefore(*here, t); });
      // The search compares places, not indexes, because a disabled widget holding the focus has
      // no index in targets.
      focus(*root, next != targets.end() ? *next : targets.front());
      return true;
    }
    case NavigationKey::Previous: {
      const auto previous =
          std::find_if(targets.rbegin(), targets.rend(),
                       [&](const FocusTarget& t) { return readsBefore(t, *here); });
      focus(*root, previous != targets.rend() ? *previous : targets.back());
      return true;
    }
    default:
      break;
  }

  const Vec2 direction = directionOf(key);
  // Left and Right change a slider's value; Up and Down fall through and leave it.
  if (dynamic_cast<const Slider*>(here->widget) && direction.y == 0) {
    dragSlider(director, *here, static_cast<int>(direction.x) * kSliderStep);
    return true;
  }
  const FocusTarget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const FocusTarget& target : targets) {
    const Vec2 offset = target.pressPoint - here->pressPoint;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    // Skips the focused widget itself and whatever is level with it or behind.
    if (ahead <= 1) continue;
    const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
    // For Right, a target 200 straight ahead scores 200, while one 100 ahead and 80 to the side
    // scores 100 + 2 * 80 = 260 and loses. Ties go to the earlier in reading order.
    const float score = ahead + kSidewaysWeight * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = &target;
    }
  }
  if (best) {
    focus(*root, *best);
  }
  return true;
}

void FocusNavigator::refresh(Director& director) {
  Node* root = director.getRunningScene();
  if (!shown_ || !root) {
    return;
  }
  const NavigationHints* hints = hintsOf(*root);
  if (hints && hints->takesGestures()) {
    // Unlike hide(), this leaves shown_ set, so the frame comes back at a later refresh once
    // gestures are no longer taken.
    if (const auto mark = mark_.lock()) mark->setTarget({});
    return;
  }
  const Widget* current = focused_.lock().get();
  const auto mark = mark_.lock();
  if (current && mark && mark->getParent() == root) {
    const std::vector<Node*> priority = nodesByTouchPriority(*root);
    // Tests just the focused widget first; the full gathering below runs only when it has lost its
    // place.
    if ((isPressable(*current) && pressPointInReach(*current, priority)) ||
        holdsFocusDisabled(*current, priority)) {
      mark->setTarget(focused_);
      return;
    }
  }
  const std::vector<FocusTarget> targets = targetsInReach(*root);
  if (targets.empty()) {
    if (mark) mark->setTarget({});
    return;
  }
  focus(*root, startTarget(targets, hints));
}

}  // namespace engine
