// The game's fit on every shape of screen: the content band every screen lays its buttons out in
// shows whole, from a 4:3 tablet through 16:9 to a 21:9 phone and a window taller than 4:3. Up to
// 16:9 the no-border fit stands as it is; wider screens fit the band's height and show bands at
// the sides, taller ones fit its width.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/screen_registry.h"
#include "app/screen_transitions.h"
#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "engine/ui/pressable.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/game_harness.h"

namespace {

using engine::Director;
using engine::Rect;

struct Shape {
  const char* name;
  float width;
  float height;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  return out << shape.name << " " << shape.width << "x" << shape.height;
}

// clang-format off
const Shape kShapes[] = {
    {"4:3 tablet", 2048, 1536},
    {"16:10 laptop", 1280, 800},
    {"16:9 desktop", 1280, 720},
    {"a hair over 16:9", 1366, 768},
    {"19.5:9 phone", 2532, 1170},
    {"21:9 phone", 2880, 1236},
    {"5:4 window", 1280, 1024},
    {"upright window", 900, 1200},
};
// clang-format on

constexpr float kTolerance = 0.01f;
constexpr Rect kContentBand{0, pawsprint::kFrameBandHeight, pawsprint::kContentBandSize.width,
                            pawsprint::kContentBandSize.height};

/// Whether `inner` lies in `outer`, or sticks out by no more than `margin`.
bool inside(const Rect& inner, const Rect& outer, float margin = kTolerance) {
  return inner.minX() >= outer.minX() - margin && inner.maxX() <= outer.maxX() + margin &&
         inner.minY() >= outer.minY() - margin && inner.maxY() <= outer.maxY() + margin;
}

std::string describe(const Rect& rect) {
  return "(" + std::to_string(rect.minX()) + ", " + std::to_string(rect.minY()) + ") to (" +
         std::to_string(rect.maxX()) + ", " + std::to_string(rect.maxY()) + ")";
}

class ScreenFit : public testing_support::GameHarness, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    application = pawsprint::startGameApplication();
    application->setCurrentLanguageCode("en");
    ASSERT_TRUE(application->applicationDidFinishLaunching());
  }

  engine::View& view() { return *Director::instance().getView(); }

  void fitTo(const Shape& shape) { view().setFrameSize({shape.width, shape.height}); }

  /// Opens `screen` and waits until its opening curtain has gone.
  void open(pawsprint::Screen screen) {
    Director::instance().replaceScene(pawsprint::makeScreenScene(screen));
    advance(1.5);
  }

  /// The buttons a finger could press on the running screen, with their boxes in design units:
  /// those on the content band, outside scrolled lists (whose items move in and out of their clip
  /// by design). Pages moved away from the band wait there to slide in.
  std::vector<std::pair<std::string, Rect>> pressableButtons() const {
    std::vector<std::pair<std::string, Rect>> found;
    collect(*Director::instance().getRunningScene(), found);
    return found;
  }

  std::unique_ptr<pawsprint::GameApplication> application;

 private:
  static void collect(const engine::Node& node, std::vector<std::pair<std::string, Rect>>& found) {
    for (const auto& child : node.getChildren()) {
      if (dynamic_cast<const engine::ScrollView*>(child.get())) {
        continue;
      }
      const auto* widget = dynamic_cast<const engine::Widget*>(child.get());
      if (widget && widget->isTouchEnabled() && engine::shownAndEnabled(*widget) &&
          widget->getName().starts_with("btn") &&
          widget->getWorldBoundingBox().intersectsRect(kContentBand)) {
        found.emplace_back(widget->getName(), widget->getWorldBoundingBox());
      }
      collect(*child, found);
    }
  }
};

TEST_P(ScreenFit, ShowsTheContentBandWhole) {
  const Shape& shape = GetParam();
  fitTo(shape);
  const Rect& band = kContentBand;
  const Rect screen = view().screenDesignRect();
  // Whole to the eye: cut by less than a pixel at most.
  const float pixel = 1 / view().scaleX();
  EXPECT_TRUE(inside(band, screen, pixel)) << "the screen shows " << describe(screen);

  const float aspect = shape.width / shape.height;
  const Rect design{0, 0, engine::kDesignSize.width, engine::kDesignSize.height};
  if (aspect <= 16.0f / 9 + kTolerance && aspect >= 4.0f / 3 - kTolerance) {
    // The no-border fit as it was: the design area covers the screen, nothing beyond it shows.
    EXPECT_FLOAT_EQ(view().scaleX(), std::max(shape.width / engine::kDesignSize.width,
                                              shape.height / engine::kDesignSize.height));
    EXPECT_TRUE(inside(screen, design)) << "the screen shows " << describe(screen);
  } else if (aspect > 16.0f / 9) {
    EXPECT_NEAR(screen.minY(), band.minY(), kTolerance) << "the band's height fills the screen";
    EXPECT_NEAR(screen.maxY(), band.maxY(), kTolerance);
    EXPECT_LT(screen.minX(), 0);
    EXPECT_NEAR(screen.midX(), band.midX(), kTolerance) << "the sides are shared equally";
  } else {
    EXPECT_NEAR(screen.minX(), 0, kTolerance) << "the design area's width fills the screen";
    EXPECT_NEAR(screen.maxX(), design.maxX(), kTolerance);
  }
}

TEST_P(ScreenFit, BordersWhatShowsBesideTheDesignArea) {
  const Shape& shape = GetParam();
  fitTo(shape);
  open(pawsprint::Screen::Main);
  engine::DrawList list;
  Director::instance().drawScene(list);
  const Rect screen = view().screenDesignRect();
  const engine::Picture* frame = Director::instance().screenBorder().picture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->path(), "data/pic/picCommon/Frame.png");

  // The border is drawn last, over the screen's own drawing.
  std::vector<Rect> bands;
  for (auto command = list.commands().rbegin();
       command != list.commands().rend() && command->picture == frame; ++command) {
    if (command->transform.isAxisAligned()) {
      break;  // the screen's own frame bands, upright or half turned
    }
    bands.push_back(
        command->transform.apply(Rect{0, 0, command->size.width, command->size.height}));
  }
  const Rect leftStrip{screen.minX(), screen.minY(), -screen.minX(), screen.size.height};
  const Rect rightStrip{engine::kDesignSize.width, screen.minY(),
                        screen.maxX() - engine::kDesignSize.width, screen.size.height};
  const bool wide = screen.minX() < -kTolerance;
  ASSERT_EQ(bands.size(), wide ? 2u : 0u);
  if (wide) {
    // Drawn in order left then right: the list read backwards has the right one first.
    EXPECT_TRUE(inside(rightStrip, bands[0])) << describe(bands[0]);
    EXPECT_TRUE(inside(leftStrip, bands[1])) << describe(bands[1]);
    // Each lies beside the design area, never over it.
    EXPECT_NEAR(bands[0].minX(), engine::kDesignSize.width, kTolerance);
    EXPECT_NEAR(bands[1].maxX(), 0, kTolerance);
  }
}

TEST_P(ScreenFit, EveryButtonOfTheScreensIsWholeOnScreen) {
  const Shape& shape = GetParam();
  fitTo(shape);
  const Rect screen = view().screenDesignRect();
  struct Opened {
    pawsprint::Screen screen;
    const char* name;
    const char* firstPress;              // a button pressed once the screen is up, or none
    std::vector<const char*> alsoWhole;  // on show: buttons to expect, and what else must show
  };
  const Opened screens[] = {
      {pawsprint::Screen::Main, "title", nullptr, {"btnGameStart", "btnShop"}},
      {pawsprint::Screen::Game, "run", nullptr, {"btnPause", "dlabMeter", "dlabFish"}},
      {pawsprint::Screen::Shop,
       "shop",
       "btnAqua",
       {"btnItemBuy", "btnPopView", "btnChara", "btnSound"}},
      {pawsprint::Screen::Option, "options", nullptr, {}},
      {pawsprint::Screen::Story, "story", nullptr, {}},
      {pawsprint::Screen::Tutorial, "tutorial", nullptr, {}},
  };
  for (const Opened& opened : screens) {
    SCOPED_TRACE(opened.name);
    open(opened.screen);
    if (opened.firstPress) {
      tapWidget(opened.firstPress);
      advance(1);
    }
    auto buttons = pressableButtons();
    for (const char* name : opened.alsoWhole) {
      const engine::Widget* found =
          engine::pressable(*Director::instance().getRunningScene(), name);
      ASSERT_NE(found, nullptr) << name;
      if (std::ranges::none_of(buttons, [&](const auto& button) { return button.first == name; })) {
        buttons.emplace_back(name, found->getWorldBoundingBox());
      }
    }
    for (const auto& [name, box] : buttons) {
      EXPECT_TRUE(inside(box, screen, 1 / view().scaleX()))
          << name << " at " << describe(box) << " is cut by the screen " << describe(screen);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFit, ::testing::ValuesIn(kShapes));

}  // namespace
