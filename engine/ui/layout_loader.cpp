/*
 * Turns layout JSON into a widget tree, using a reader object that lives for one call. Once the
 * header keys pass, each widget is made by its type, given the keys common to all types and then
 * filled with its children, recursively. The helpers that return an optional keep silent about an
 * absent key and report a bad one. Places such as root.children[2].size grow with the descent, and
 * the problems counted on the way are reported to Diagnostics once, when the tree is finished.
 */
#include "engine/ui/layout_loader.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/image_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Limits that no real layout comes near but that keep a broken one from exhausting the stack or
// turning transforms into infinities.
constexpr int kMaxDepth = 64;
// Also the upper limit for cell sizes read as integers, so it has to stay within the range of int.
constexpr double kMaxExtent = 100000;  // design units, about fifty design areas
constexpr double kMaxScale = 1000;
constexpr std::size_t kMaxLoggedProblems = 20;

// Serves a single document: the problem count and first problem are never reset, so a second read
// would add to the results of the first.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view source) : source_(source) {}

  std::shared_ptr<Widget> read(std::string_view text);

 private:
  std::shared_ptr<Widget> readWidget(const Json& item, const std::string& where, int depth);
  std::shared_ptr<Widget> makeOfType(const std::string& type, const Json& item,
                                     const std::string& where);
  void readCommonKeys(Widget& widget, const Json& item, const std::string& where);
  void readChildren(Widget& parent, const Json& item, const std::string& where, int depth);
  void readBackground(Panel& panel, const Json& item, const std::string& where);

  std::shared_ptr<Widget> makePanel(const Json& item, const std::string& where);
  std::shared_ptr<Widget> makeScrollView(const Json& item, const std::string& where);
  std::shared_ptr<Widget> makeDigitLabel(const Json& item, const std::string& where);

  // Each returns nothing for an absent key; a present key of the wrong type or range also gives
  // nothing, after a problem that says what was expected.
  std::optional<std::string> text(const Json& item, const char* key, const std::string& where);
  std::string picture(const Json& item, const char* key, const std::string& where);
  std::optional<bool> flag(const Json& item, const char* key, const std::string& where);
  std::optional<double> number(const Json& item, const char* key, const std::string& where,
                               double low, double high);
  std::optional<int> integer(const Json& item, const char* key, const std::string& where,
                             double low, double high);
  std::optional<Vec2> pair(const Json& item, const char* key, const std::string& where, double low,
                           double high);
  std::optional<Color3> colour(const Json& item, const char* key, const std::string& where);

  void problem(const std::string& where, const std::string& what);
  std::shared_ptr<Widget> emptyPanel(const std::string& why);
  void reportProblems();

  std::string source_;
  // Counts every problem, including those past the logging limit.
  std::size_t problems_ = 0;
  // Kept apart from the log because it becomes the reason given to Diagnostics.
  std::string firstProblem_;
};

std::string keyPath(const std::string& where, const char* key) {
  return where + "." + key;
}

// std::to_string writes six decimals, so 100 arrives as "100.000000". Stripping zeros stops at the
// point, which protects the zeros of the whole part, and the point is then removed to leave "100";
// 0.5 stays "0.5".
std::string describeRange(double low, double high) {
  const auto asText = [](double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
    return text;
  };
  return asText(low) + " to " + asText(high);
}

// The pointer refers into `item` and is valid only as long as the document is. A key whose value
// is JSON null still counts as present, so callers report it as a wrong type rather than treat it
// as absent.
const Json* member(const Json& item, const char* key) {
  const auto found = item.find(key);
  return found == item.end() ? nullptr : &*found;
}

// Accepts integers and floating-point values alike, so 5 and 5.0 read the same.
std::optional<double> finiteNumber(const Json& value) {
  if (!value.is_number()) {
    return std::nullopt;
  }
  const double number = value.get<double>();
  return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// ---- Reading ------------------------------------------------------------------------------

std::shared_ptr<Widget> LayoutReader::read(std::string_view text) {
  Json document;
  try {
    // Parsing throws on malformed text; the catch turns that into an empty panel, so the caller
    // sees no exception.
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    return emptyPanel(std::string("not valid JSON (") + error.what() + ")");
  }
  if (!document.is_object()) {
    return emptyPanel("the file must hold one JSON object");
  }
  const Json* format = member(document, "format");
  // The type is tested before get, here and below, because get throws on a mismatch and this code
  // is outside the try block.
  if (!format || !format->is_string() || format->get<std::string>() != "pawsprint-layout") {
    return emptyPanel("\"format\" must be \"pawsprint-layout\"");
  }
  const Json* version = member(document, "version");
  // Only an integer literal passes: 1.0 is stored as a floating-point value and is refused.
  if (!version || !version->is_number_integer() || version->get<std::int64_t>() != 1) {
    return emptyPanel("\"version\" must be 1, the only version this reader knows");
  }
  const Json* root = member(document, "root");
  if (!root || !root->is_object()) {
    return emptyPanel("\"root\" must be a widget object");
  }
  // The root counts as level 1, which makes kMaxDepth the number of levels that are kept.
  auto widget = readWidget(*root, "root", 1);
  if (!widget) {
    widget = Panel::create();  // the root itself was of an unknown type
  }
  // Has to follow the whole descent, or later problems would be missing from the count.
  reportProblems();
  return widget;
}

// Gives nullptr, after a problem, when the type is missing or unknown; `read` then substitutes a
// panel and readChildren skips the entry. The common keys come after creation, so a value in the
// layout overrides what the type's own setup chose.
std::shared_ptr<Widget> LayoutReader::readWidget(const Json& item, const std::string& where,
                                                 int depth) {
  const Json* type = member(item, "type");
  if (!type || !type->is_string()) {
    problem(where, "\"type\" (a string) is required; the widget is left out with its children");
    return nullptr;
  }
  auto widget = makeOfType(type->get<std::string>(), item, where);
  if (!widget) {
    problem(where, "unknown widget type '" + type->get<std::string>() +
                       "'; it is left out with its children");
    return nullptr;
  }
  readCommonKeys(*widget, item, where);
  readChildren(*widget, item, where, depth);
  return widget;
}

// Names are matched exactly, case included. No match gives nullptr, and the caller writes the
// message, so nothing is logged here for it.
std::shared_ptr<Widget> LayoutReader::makeOfType(const std::string& type, const Json& item,
                                                 const std::string& where) {
  if (type == "panel") {
    return makePanel(item, where);
  }
  if (type == "scrollView") {
    return makeScrollView(item, where);
  }
  if (type == "digitLabel") {
    return makeDigitLabel(item, where);
  }
  if (type == "image") {
    return ImageView::create(picture(item, "picture", where));
  }
  if (type == "button") {
    // Only the normal picture is required. The other two are read with `text`, which accepts their
    // absence silently and passes an empty path on.
    const std::string normal = picture(item, "normal", where);
    const std::string pressed = text(item, "pressed", where).value_or("");
    const std::string disabled = text(item, "disabled", where).value_or("");
    return Button::create(normal, pressed, disabled);
  }
  if (type == "slider") {
    auto slider = Slider::create(picture(item, "bar", where), picture(item, "progress", where),
                                 picture(item, "ball", where));
    if (const auto percent = number(item, "percent", where, 0, 100)) {
      // Fractions round to the nearest whole percent, halves upwards: 49.5 becomes 50. An absent
      // or bad key leaves the slider at its own starting value.
      slider->setPercent(static_cast<int>(std::lround(*percent)));
    }
    return slider;
  }
  if (type == "checkbox") {
    auto box = CheckBox::create(picture(item, "background", where), picture(item, "mark", where));
    box->setSelected(flag(item, "selected", where).value_or(false));
    return box;
  }
  return nullptr;
}

std::shared_ptr<Widget> LayoutReader::makePanel(const Json& item, const std::string& where) {
  auto panel = Panel::create();
  if (const auto size = pair(item, "size", where, 0, kMaxExtent)) {
    panel->setContentSize({size->x, size->y});
  }
  panel->setClippingEnabled(flag(item, "clip", where).value_or(false));
  readBackground(*panel, item, where);
  return panel;
}

std::shared_ptr<Widget> LayoutReader::makeScrollView(const Json& item, const std::string& where) {
  const auto size = pair(item, "size", where, 0, kMaxExtent);
  // `pair` has already reported a size that is present but bad, so only the absent key needs a
  // message here.
  if (!size && !member(item, "size")) {
    problem(keyPath(where, "size"), "the visible window [w, h] is required; it is 0 x 0");
  }
  auto view = ScrollView::create(size ? Size{size->x, size->y} : Size{});
  if (const auto inner = pair(item, "innerSize", where, 0, kMaxExtent)) {
    view->setInnerContainerSize({inner->x, inner->y});
  }
  // The jumps come after both sizes are set, so the starting position is worked out from the final
  // ones.
  view->jumpToTop();
  view->jumpToLeft();
  if (const auto direction = text(item, "direction", where)) {
    if (*direction == "vertical") {
      view->setDirection(ScrollDirection::Vertical);
    } else if (*direction == "horizontal") {
      view->setDirection(ScrollDirection::Horizontal);
    } else if (*direction == "both") {
      view->setDirection(ScrollDirection::Both);
    } else {
      // No call is made for an unknown name: the view keeps the direction it was created with, and
      // the message counts on that being vertical.
      problem(keyPath(where, "direction"),
              "expected \"vertical\", \"horizontal\" or \"both\"; vertical applies");
    }
  }
  // Clipping is on unless the layout turns it off, the opposite of a plain panel.
  view->setClippingEnabled(flag(item, "clip", where).value_or(true));
  readBackground(*view, item, where);
  return view;
}

std::shared_ptr<Widget> LayoutReader::makeDigitLabel(const Json& item, const std::string& where) {
  const std::string atlas = picture(item, "atlas", where);
  int cell[2] = {0, 0};
  const char* cellKeys[2] = {"charWidth", "charHeight"};
  for (int i = 0; i < 2; ++i) {
    const auto value = integer(item, cellKeys[i], where, 1, kMaxExtent);
    // As with the scroll view's size, a bad value was reported by `integer`; this covers the
    // absent key. Either way the cell side becomes 0.
    if (!value && !member(item, cellKeys[i])) {
      problem(keyPath(where, cellKeys[i]), "the cell size in pixels is required; it is 0");
    }
    cell[i] = value.value_or(0);
  }
  char firstChar = '0';
  if (const auto first = text(item, "firstChar", where)) {
    // The size is in bytes, so one character outside ASCII, such as a kana of three bytes, is
    // refused as well.
    if (first->size() == 1) {
      firstChar = (*first)[0];
    } else {
      problem(keyPath(where, "firstChar"), "expected a one-character string; \"0\" applies");
    }
  }
  auto label = DigitLabel::create(text(item, "text", where).value_or(""), atlas, cell[0], cell[1],
                                  firstChar);
  if (const auto glyphs = text(item, "wideGlyphs", where)) {
    label->setWideGlyphs(*glyphs);
  }
  if (const auto width = number(item, "maxWidth", where, 0, kMaxExtent)) {
    label->setMaxWidth(static_cast<float>(*width));
  }
  // Runs only with an atlas and a usable cell size, so that a problem with either does not bring a
  // second, misleading message. If even the first character has no cell, the atlas cannot hold one
  // of this size.
  if (label->getAtlas() && cell[0] > 0 && cell[1] > 0 && !label->cellOf(firstChar)) {
    problem(where, "the atlas '" + atlas + "' holds no whole cell of " + std::to_string(cell[0]) +
                       " x " + std::to_string(cell[1]));
  }
  return label;
}

// An absent key leaves the panel unfilled, but an empty object does fill it: the colour takes its
// default and the opacity 255.
void LayoutReader::readBackground(Panel& panel, const Json& item, const std::string& where) {
  const Json* background = member(item, "background");
  if (!background) {
    return;
  }
  const std::string place = keyPath(where, "background");
  if (!background->is_object()) {
    problem(place, "expected {\"color\": [r, g, b], \"opacity\": 0-255}; no fill");
    return;
  }
  const Color3 color = colour(*background, "color", place).value_or(Color3{});
  const int opacity = integer(*background, "opacity", place, 0, 255).value_or(255);
  panel.setBackgroundColor(color, static_cast<std::uint8_t>(opacity));
}

// A setter is called only for a key that is present and valid; otherwise the widget keeps the
// value its type started with.
void LayoutReader::readCommonKeys(Widget& widget, const Json& item, const std::string& where) {
  if (const auto name = text(item, "name", where)) {
    widget.setName(*name);
  }
  // Both limits are exactly representable as double, so the comparison in `integer` is exact and
  // its cast cannot overflow.
  if (const auto tag = integer(item, "tag", where, INT32_MIN, INT32_MAX)) {
    widget.setTag(*tag);
  }
  if (const auto position = pair(item, "position", where, -kMaxExtent, kMaxExtent)) {
    widget.setPosition(*position);
  }
  if (const auto anchor = pair(item, "anchor", where, -kMaxScale, kMaxScale)) {
    widget.setAnchorPoint(*anchor);
  }
  if (const auto scale = pair(item, "scale", where, -kMaxScale, kMaxScale)) {
    widget.setScale(scale->x, scale->y);
  }
  if (const auto visible = flag(item, "visible", where)) {
    widget.setVisible(*visible);
  }
  if (const auto enabled = flag(item, "enabled", where)) {
    widget.setEnabled(*enabled);
  }
  if (const auto touch = flag(item, "touchEnabled", where)) {
    widget.setTouchEnabled(*touch);
  }
  // The order is set while the widget has no parent yet; readChildren reads it back when it
  // attaches the widget.
  if (const auto zOrder = integer(item, "zOrder", where, INT32_MIN, INT32_MAX)) {
    widget.setLocalZOrder(*zOrder);
  }
  if (const auto opacity = integer(item, "opacity", where, 0, 255)) {
    widget.setOpacity(static_cast<std::uint8_t>(*opacity));
  }
  if (const auto color = colour(item, "color", where)) {
    widget.setColor(*color);
  }
}

void LayoutReader::readChildren(Widget& parent, const Json& item, const std::string& where,
                                int depth) {
  const Json* children = member(item, "children");
  if (!children) {
    return;
  }
  const std::string place = keyPath(where, "children");
  if (!children->is_array()) {
    problem(place, "expected an array of widgets; no children");
    return;
  }
  // Returns before the depth test, so an empty array at the deepest level is no problem.
  if (children->empty()) {
    return;
  }
  // A widget at level 64 is kept, but its children would be level 65. The whole array is dropped
  // with one message, which also ends the recursion.
  if (depth >= kMaxDepth) {
    problem(place, "widgets nest deeper than " + std::to_string(kMaxDepth) +
                       " levels; the deeper ones are left out");
    return;
  }
  // A scroll view's content belongs to its inner container.
  auto* view = dynamic_cast<ScrollView*>(&parent);
  // Any other widget, buttons and images included, takes its children directly.
  Node& target = view ? *view->getInnerContainer() : static_cast<Node&>(parent);
  for (std::size_t i = 0; i < children->size(); ++i) {
    // The index is the position in the file, so it stays right even when earlier entries were left
    // out.
    const std::string childPlace = place + "[" + std::to_string(i) + "]";
    const Json& child = (*children)[i];
    if (!child.is_object()) {
      problem(childPlace, "expected a widget object; it is left out");
      continue;
    }
    if (auto widget = readWidget(child, childPlace, depth + 1)) {
      // Fetched before the call because argument evaluation order is unspecified: within one call
      // the pointer might already have been moved from.
      const int zOrder = widget->getLocalZOrder();
      target.addChild(std::move(widget), zOrder);
    }
  }
}

// ---- Values -------------------------------------------------------------------------------

std::optional<std::string> LayoutReader::text(const Json& item, const char* key,
                                              const std::string& where) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    problem(keyPath(where, key), "expected a string; the default applies");
    return std::nullopt;
  }
  return value->get<std::string>();
}

// Unlike `text`, this treats an absent key as a problem. Every failure gives an empty string, and
// each case is reported once: absent here, wrong type by `text`, empty below.
std::string LayoutReader::picture(const Json& item, const char* key, const std::string& where) {
  const Json* value = member(item, key);
  if (!value) {
    problem(keyPath(where, key), "a picture path is required; the widget draws nothing there");
    return {};
  }
  auto path = text(item, key, where);
  if (path && path->empty()) {
    problem(keyPath(where, key), "the picture path is empty; the widget draws nothing there");
  }
  return path.value_or("");
}

std::optional<bool> LayoutReader::flag(const Json& item, const char* key,
                                       const std::string& where) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  // Numbers do not stand in for booleans: 0 and 1 are refused.
  if (!value->is_boolean()) {
    problem(keyPath(where, key), "expected true or false; the default applies");
    return std::nullopt;
  }
  return value->get<bool>();
}

std::optional<double> LayoutReader::number(const Json& item, const char* key,
                                           const std::string& where, double low, double high) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  const auto found = finiteNumber(*value);
  // Both limits are inclusive; values that are not numbers or not finite have already become an
  // empty optional.
  if (!found || *found < low || *found > high) {
    problem(keyPath(where, key),
            "expected a number from " + describeRange(low, high) + "; the default applies");
    return std::nullopt;
  }
  return found;
}

std::optional<int> LayoutReader::integer(const Json& item, const char* key,
                                         const std::string& where, double low, double high) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  const auto found = finiteNumber(*value);
  // Tests the value rather than its spelling: 5.0 passes and 5.5 does not. The range test must
  // precede the cast below, since converting a double that int cannot hold is undefined; callers
  // therefore pass limits within int.
  if (!found || *found != std::floor(*found) || *found < low || *found > high) {
    problem(keyPath(where, key),
            "expected a whole number from " + describeRange(low, high) + "; the default applies");
    return std::nullopt;
  }
  return static_cast<int>(*found);
}

std::optional<Vec2> LayoutReader::pair(const Json& item, const char* key, const std::string& where,
                                       double low, double high) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  // Both elements must pass or neither is used: with limits 0 to 100000, [10, -1] is rejected
  // whole. Each failure falls through to the one message at the end.
  if (value->is_array() && value->size() == 2) {
    const auto x = finiteNumber((*value)[0]);
    const auto y = finiteNumber((*value)[1]);
    if (x && y && *x >= low && *x <= high && *y >= low && *y <= high) {
      return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
    }
  }
  problem(keyPath(where, key),
          "expected [a, b] with each from " + describeRange(low, high) + "; the default applies");
  return std::nullopt;
}

std::optional<Color3> LayoutReader::colour(const Json& item, const char* key,
                                           const std::string& where) {
  const Json* value = member(item, key);
  if (!value) {
    return std::nullopt;
  }
  if (value->is_array() && value->size() == 3) {
    unsigned char channels[3] = {};
    bool valid = true;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto channel = finiteNumber((*value)[i]);
      // Once false, `valid` stays false, and the optional is tested before it is dereferenced. The
      // cast below thus sees only whole values from 0 to 255; [255, 128, 300] fails at the third
      // channel.
      valid =
          valid && channel && *channel >= 0 && *channel <= 255 && *channel == std::floor(*channel);
      channels[i] = valid ? static_cast<unsigned char>(*channel) : 0;
    }
    if (valid) {
      return Color3{channels[0], channels[1], channels[2]};
    }
  }
  problem(keyPath(where, key), "expected [r, g, b] with whole numbers 0 to 255; white applies");
  return std::nullopt;
}

// ---- Problems -----------------------------------------------------------------------------

void LayoutReader::problem(const std::string& where, const std::string& what) {
  // An empty place means the problem concerns the whole file, as emptyPanel reports it.
  const std::string line = where.empty() ? what : where + ": " + what;
  if (problems_ == 0) {
    firstProblem_ = line;
  }
  // Problems 1 to 20 are logged, the 21st writes the closing notice instead, and later ones are
  // only counted. The increment must come last for these comparisons to hold.
  if (problems_ < kMaxLoggedProblems) {
    log(LogLevel::Warning, "layout", source_ + ": " + line);
  } else if (problems_ == kMaxLoggedProblems) {
    log(LogLevel::Warning, "layout", source_ + ": further problems are not logged");
  }
  ++problems_;
}

// Used for failures found before any widget is read. It reports by itself because `read` returns
// its result at once and does not reach its own reportProblems call.
std::shared_ptr<Widget> LayoutReader::emptyPanel(const std::string& why) {
  problem("", why + "; the layout is an empty panel");
  reportProblems();
  return Panel::create();
}

void LayoutReader::reportProblems() {
  if (problems_ == 0) {
    return;
  }
  std::string reason = firstProblem_;
  // The first problem is already spelled out, so it is left out of the number: three problems give
  // "and 2 more".
  if (problems_ > 1) {
    reason += " (and " + std::to_string(problems_ - 1) + " more problems in the log)";
  }
  Diagnostics::instance().reportMissingFile(source_, reason);
}

}  // namespace

std::shared_ptr<Widget> loadLayout(std::string_view assetPath) {
  const auto text = readAssetFile(assetPath);
  if (!text) {
    // Reported directly, since no reader exists yet to collect the problem.
    Diagnostics::instance().reportMissingFile(assetPath, "no such layout file");
    return Panel::create();
  }
  return loadLayoutFromText(*text, assetPath);
}

std::shared_ptr<Widget> loadLayoutFromText(std::string_view text, std::string_view sourceName) {
  return LayoutReader(sourceName).read(text);
}

}  // namespace engine
