#include "desktop/showcase.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "desktop/sdl_handles.h"
#include "engine/action/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/touch_listener.h"
#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"

namespace desktop {
namespace {

using namespace showcase_layout;

constexpr const char* kQuadrants = "data/showcase/quadrants.png";
constexpr const char* kWhite = "data/showcase/white.png";
constexpr const char* kPaw = "data/showcase/paw.png";
constexpr const char* kStripes = "data/showcase/stripes.png";

using Painter = std::function<engine::Color4(int x, int y)>;

bool writePicture(const std::filesystem::path& path, int width, int height, const Painter& paint) {
  SurfaceHandle surface{
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)};
  if (!surface) {
    return false;
  }
  auto* row = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < height; ++y, row += surface->pitch) {
    for (int x = 0; x < width; ++x) {
      const engine::Color4 colour = paint(x, y);
      unsigned char* pixel = row + 4 * x;
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = colour.a;
    }
  }
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

engine::Color4 quadrant(int x, int y) {
  const int half = static_cast<int>(kQuadrantsSize) / 2;
  if (y < half) {
    return x < half ? kRed : kGreen;  // picture rows run downwards: top half first
  }
  return x < half ? kBlue : kYellow;
}

engine::Color4 paw(int x, int y) {
  // A pad and four toes; soft edges so the rotated copies show the blending.
  struct Circle {
    float x, y, radius;
  };
  static constexpr Circle kParts[] = {
      {32, 42, 15}, {14, 24, 7}, {26, 15, 7}, {38, 15, 7}, {50, 24, 7}};
  float coverage = 0;
  for (const Circle& part : kParts) {
    const float distance =
        std::hypot(static_cast<float>(x) + 0.5f - part.x, static_cast<float>(y) + 0.5f - part.y);
    coverage = std::max(coverage, std::clamp(part.radius - distance + 0.5f, 0.0f, 1.0f));
  }
  return {255, 255, 255, static_cast<unsigned char>(coverage * 255.0f + 0.5f)};
}

// A node that keeps what its children draw inside its own rectangle, as a scroll view does.
class ClipNode : public engine::Node {
 protected:
  void visitChildren(engine::DrawList& list, const engine::Transform& toWorld,
                     float opacity) override {
    engine::DrawCommand push;
    push.kind = engine::DrawCommand::Kind::PushClip;
    push.clip = toWorld.apply(engine::Rect{0, 0, getContentSize().width, getContentSize().height});
    list.add(push);
    Node::visitChildren(list, toWorld, opacity);
    engine::DrawCommand pop;
    pop.kind = engine::DrawCommand::Kind::PopClip;
    list.add(pop);
  }
};

std::shared_ptr<engine::LayerColor> patch(engine::Color4 colour, engine::Vec2 corner, float size) {
  auto layer = engine::LayerColor::create(colour, size, size);
  layer->setPosition(corner);
  return layer;
}

std::shared_ptr<engine::Sprite> sprite(const char* path, engine::Vec2 position, float scale) {
  auto result = engine::Sprite::create(path);
  result->setPosition(position);
  result->setScale(scale);
  return result;
}

void addFixedPieces(engine::Node& root) {
  root.addChild(engine::LayerColor::create(kBackground));

  auto rotated = sprite(kQuadrants, kRotatedCentre, kRotatedScale);
  rotated->setRotation(90);
  root.addChild(rotated);

  auto anchored = sprite(kQuadrants, kAnchoredCorner, kAnchoredScale);
  anchored->setAnchorPoint({0, 0});
  root.addChild(anchored);

  auto topRight = sprite(kQuadrants, kTopRightAnchored, 1);
  topRight->setAnchorPoint({1, 1});
  root.addChild(topRight);

  root.addChild(patch({0, 0, 0, 255}, kFadedCentre - engine::Vec2{80, 80}, 160));
  auto faded = sprite(kWhite, kFadedCentre, 4);
  faded->setOpacity(kFadedOpacity);
  root.addChild(faded);

  auto tinted = sprite(kWhite, kTintedCentre, 3);
  tinted->setColor(kTint);
  root.addChild(tinted);

  root.addChild(patch(kGreen, kGreenPatchCorner, 220));
  auto invisible = patch({255, 255, 255, 0}, kInvisibleLayerCorner, 200);
  invisible->addChild(sprite(kQuadrants, {100, 100}, 1));
  root.addChild(invisible);

  root.addChild(patch({255, 255, 255, 255}, kTranslucentCorner, 160));
  root.addChild(patch(kTranslucentBlue, kTranslucentCorner, 160));

  auto clip = std::make_shared<ClipNode>();
  clip->setPosition(kClip.origin);
  clip->setContentSize(kClip.size);
  auto stripes = sprite(kStripes, {-100, -150}, 1);
  stripes->setAnchorPoint({0, 0});
  clip->addChild(stripes);
  root.addChild(clip);
}

void addMovingPieces(engine::Node& root) {
  // Three paws turning about a centre: rotated pictures take the triangle path.
  auto wheel = engine::Node::create();
  wheel->setPosition(1024, 430);
  for (int i = 0; i < 3; ++i) {
    const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 3.0f;
    auto part = sprite(kPaw, {150 * std::cos(angle), 150 * std::sin(angle)}, 1.5f);
    part->setRotation(static_cast<float>(i) * 40.0f);
    wheel->addChild(part);
  }
  engine::Node* turning = wheel.get();
  wheel->schedule(
      [turning](float seconds) { turning->setRotation(turning->getRotation() + 60 * seconds); },
      "turn");
  root.addChild(wheel);
}

void addTouchResponse(engine::Node& root) {
  // Each touch leaves a paw of a random colour that floats up and fades: a replay with the same
  // seed must leave the very same paws.
  auto listener = engine::TouchListener::create();
  engine::Node* parent = &root;
  const auto stamp = [parent](engine::Vec2 location, float scale) {
    auto mark = sprite(kPaw, location, scale);
    const std::uint32_t value = engine::randomValue();
    mark->setColor({static_cast<unsigned char>(128 + (value & 127)),
                    static_cast<unsigned char>(128 + ((value >> 8) & 127)),
                    static_cast<unsigned char>(128 + ((value >> 16) & 127))});
    mark->setRotation(static_cast<float>((value >> 24) % 360));
    mark->runAction(engine::sequence(engine::moveBy(1.0, {0, 160}), engine::fadeOut(0.5),
                                     engine::removeSelf()));
    parent->addChild(mark, 10);
  };
  listener->onTouchBegan = [stamp](const engine::Touch& touch) {
    stamp(touch.location, 2.0f);
    return true;
  };
  listener->onTouchMoved = [stamp](const engine::Touch& touch) { stamp(touch.location, 0.75f); };
  listener->onTouchEnded = [stamp](const engine::Touch& touch) { stamp(touch.location, 1.25f); };
  root.addTouchListener(listener);
}

void addFrameBands(engine::Node& root) {
  // Strips outside the 16:9 band, and a line of another colour just inside each edge: a 16:9
  // screen must show the lines and nothing of the strips.
  const float width = 2048;
  auto band = [&](float bottom, float height, engine::Color4 colour) {
    auto layer = engine::LayerColor::create(colour, width, height);
    layer->setPosition(0, bottom);
    root.addChild(layer, 100);
  };
  band(0, kBandBottom, kFrameBand);
  band(kBandTop, 1536 - kBandTop, kFrameBand);
  band(kBandBottom, kBandEdgeDepth, kBandEdge);
  band(kBandTop - kBandEdgeDepth, kBandEdgeDepth, kBandEdge);
}

}  // namespace

bool writeShowcasePictures(const std::string& dataDirectory) {
  const std::filesystem::path folder = std::filesystem::path(dataDirectory) / "showcase";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const int quadrants = static_cast<int>(kQuadrantsSize);
  const bool written =
      !error && writePicture(folder / "quadrants.png", quadrants, quadrants, quadrant) &&
      writePicture(folder / "white.png", 32, 32,
                   [](int, int) {
                     return engine::Color4{255, 255, 255, 255};
                   }) &&
      writePicture(folder / "paw.png", 64, 64, paw) &&
      writePicture(folder / "stripes.png", 800, 800, [](int, int y) {
        return (y / static_cast<int>(kStripeHeight)) % 2 == 0 ? kStripeLight : kStripeDark;
      });
  if (!written) {
    engine::log(engine::LogLevel::Error, "showcase",
                "cannot write the showcase pictures into " + folder.string() + ": " +
                    (error ? error.message() : std::string(SDL_GetError())));
  }
  return written;
}

std::shared_ptr<engine::Scene> createShowcaseScene() {
  auto scene = engine::Scene::create();
  auto root = engine::Layer::create();
  root->setName("Showcase");
  addFixedPieces(*root);
  addMovingPieces(*root);
  addTouchResponse(*root);
  addFrameBands(*root);
  scene->addChild(root);
  return scene;
}

bool ShowcaseApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  if (engine::View* view = director.getView()) {
    view->setDesignResolution({2048, 1536}, engine::ResolutionPolicy::NoBorder);
  }
  director.setAnimationInterval(1.0 / 60.0);
  director.runWithScene(createShowcaseScene());
  return true;
}

void ShowcaseApplication::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  engine::audioEngine().pauseMusic();
}

void ShowcaseApplication::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  engine::audioEngine().resumeMusic();
}

}  // namespace desktop
