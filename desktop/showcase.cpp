/*
 * Paints a few test pictures and builds a scene from them that exercises the engine: turned,
 * tinted, faded, clipped and sheared sprites, an armature, particles and touches.
 * `writeShowcasePictures` has to run, and the engine's data directory has to point at its folder,
 * before `createShowcaseScene`, whose sprites name those pictures. `applicationDidFinishLaunching`
 * sets the design resolution and frame interval and then starts the scene. Its random colours come
 * from the engine's seeded generator, so a run can be repeated.
 */
#include "desktop/showcase.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/touch_listener.h"
#include "engine/particle/particle_system.h"
#include "engine/platform/view.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/scroll_view.h"
#include "sdl/sdl_handles.h"

namespace desktop {
namespace {

using namespace showcase_layout;

// The file names must match those `writeShowcasePictures` writes into its "showcase" folder.
constexpr const char* kQuadrants = "data/showcase/quadrants.png";
constexpr const char* kWhite = "data/showcase/white.png";
constexpr const char* kPaw = "data/showcase/paw.png";
constexpr const char* kStripes = "data/showcase/stripes.png";

using Painter = std::function<engine::Color4(int x, int y)>;

// `paint` is asked for each pixel with y counted from the top row. On failure the reason is left
// in SDL's error text, which the caller logs.
bool writePicture(const std::filesystem::path& path, int width, int height, const Painter& paint) {
  // RGBA32 means the bytes lie in the order r, g, b, a on any processor, which the four writes
  // below rely on.
  sdl::SurfaceHandle surface{
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)};
  if (!surface) {
    return false;
  }
  auto* row = static_cast<unsigned char*>(surface->pixels);
  // Steps by the pitch and not by 4 * width, since SDL may pad the rows.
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
    // Measured from the middle of the pixel, hence the added halves.
    const float distance =
        std::hypot(static_cast<float>(x) + 0.5f - part.x, static_cast<float>(y) + 0.5f - part.y);
    // The edge is one pixel wide: a pixel centre exactly on the circle has coverage 0.5 and so
    // alpha 128, half a pixel further in it is 1, and half a pixel further out 0. The maximum, not
    // the sum, keeps touching circles from going above 1.
    coverage = std::max(coverage, std::clamp(part.radius - distance + 0.5f, 0.0f, 1.0f));
  }
  return {255, 255, 255, static_cast<unsigned char>(coverage * 255.0f + 0.5f)};
}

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

// Pieces are added from back to front: the background comes first, and a patch goes in before
// whatever is to be seen on top of it.
void addFixedPieces(engine::Node& root) {
  root.addChild(engine::LayerColor::create(kBackground));

  auto rotated = sprite(kQuadrants, kRotatedCentre, kRotatedScale);
  rotated->setName("Rotated");
  rotated->setRotation(90);
  root.addChild(rotated);

  auto anchored = sprite(kQuadrants, kAnchoredCorner, kAnchoredScale);
  anchored->setName("Anchored");
  anchored->setAnchorPoint({0, 0});
  root.addChild(anchored);

  auto topRight = sprite(kQuadrants, kTopRightAnchored, 1);
  topRight->setName("TopRightAnchored");
  topRight->setAnchorPoint({1, 1});
  root.addChild(topRight);

  // `patch` takes a corner, so half of 160 is subtracted to centre it. The white picture on it is
  // 32 * 4 = 128 wide, which leaves 16 of black on each side.
  root.addChild(patch({0, 0, 0, 255}, kFadedCentre - engine::Vec2{80, 80}, 160));
  auto faded = sprite(kWhite, kFadedCentre, 4);
  faded->setOpacity(kFadedOpacity);
  root.addChild(faded);

  auto tinted = sprite(kWhite, kTintedCentre, 3);
  tinted->setColor(kTint);
  root.addChild(tinted);

  root.addChild(patch(kGreen, kGreenPatchCorner, 220));
  // Only the layer's own colour has alpha 0; its child is an opaque picture. The pair shows
  // whether a layer's alpha is kept apart from its children.
  auto invisible = patch({255, 255, 255, 0}, kInvisibleLayerCorner, 200);
  auto carried = sprite(kQuadrants, {100, 100}, 1);
  carried->setName("Carried");
  invisible->addChild(carried);
  root.addChild(invisible);

  // White goes in first at the same place and size, so the translucent blue blends with a known
  // colour.
  root.addChild(patch({255, 255, 255, 255}, kTranslucentCorner, 160));
  root.addChild(patch(kTranslucentBlue, kTranslucentCorner, 160));

  // A scroll view onto stripes larger than itself, both ways: only its own rectangle shows them.
  auto scroll = engine::ScrollView::create(kClip.size);
  scroll->setName("ScrollView");
  scroll->setPosition(kClip.origin);
  scroll->setInnerContainerSize({kClip.size.width, 800});
  // The picture is 800 wide and starts at -100, so it reaches past the left edge of the scroll
  // view, where it has to be cut off.
  auto stripes = sprite(kStripes, {-100, 0}, 1);
  stripes->setAnchorPoint({0, 0});
  scroll->getInnerContainer()->addChild(stripes);
  root.addChild(scroll);

  // A turned child of a stretched parent: sheared, the one case for triangles.
  auto stretched = engine::Node::create();
  stretched->setPosition(kShearedCentre);
  // Stretching after the turn bends the right angles. For 30 degrees the picture's axes become
  // about (1.73, 0.5) and (-1, 0.87), up to sign, which are no longer perpendicular, so no rotated
  // rectangle can stand for the result.
  stretched->setScale(2, 1);
  auto sheared = sprite(kQuadrants, {0, 0}, 1);
  sheared->setName("Sheared");
  sheared->setRotation(30);
  stretched->addChild(sheared);
  root.addChild(stretched);

  auto flipped = sprite(kQuadrants, kFlippedCentre, 1);
  flipped->setName("Flipped");
  flipped->setFlippedX(true);
  root.addChild(flipped);
}

std::shared_ptr<const engine::LoadedArmature> wavingPaw() {
  // A paw waving on a white arm: two bones, one looping animation.
  engine::ArmatureData data;
  data.name = "ShowcasePaw";
  data.size = {200, 200};
  engine::BoneData arm;
  arm.name = "Arm";
  arm.picture = kWhite;
  arm.anchor = {0.5f, 0};
  arm.rest = {100, 20, 0, 0.5f, 3};
  data.bones.push_back(arm);
  engine::BoneData hand;
  hand.name = "Hand";
  // The parent is an index into `data.bones`, so the arm has to be added before the hand and stay
  // at 0.
  hand.parent = 0;
  hand.picture = kPaw;
  hand.anchor = {0.5f, 0.2f};
  hand.rest = {16, 32, 0, 1.5f, 0.5f};
  hand.z = 1;
  data.bones.push_back(hand);
  engine::AnimationData wave;
  wave.name = "Wave";
  wave.duration = 60;
  wave.loop = true;
  // The first and last keys hold the same rotation, so the loop starts again without a jump.
  wave.tracks.push_back({0,
                         {{.frame = 0, .rotation = -20},
                          {.frame = 30, .rotation = 20},
                          {.frame = 60, .rotation = -20}}});
  data.animations.push_back(wave);
  return engine::LoadedArmature::make(std::move(data), true);
}

std::shared_ptr<engine::ParticleSystem> sparkles() {
  engine::ParticleConfig config;
  config.texture = kPaw;
  // 40 particles a second living 1.5 s make 60 at once, so the limit just fits the average. Longer
  // lifetimes from the variance can reach it.
  config.maxParticles = 60;
  config.lifetime = 1.5f;
  config.lifetimeVariance = 0.3f;
  config.emissionRate = 40;
  config.speed = 180;
  config.speedVariance = 40;
  config.angle = 90;
  config.angleVariance = 25;
  // Pulls against the upward start: at speed 180 a particle stops rising after 180 / 120 = 1.5 s,
  // its average lifetime, about 135 above the source.
  config.gravity = {0, -120};
  config.startSize = 40;
  config.endSize = 10;
  config.startColor = {1.0f, 0.6f, 0.2f, 0.9f};
  config.startColorVariance = {0.0f, 0.2f, 0.2f, 0.0f};
  config.hasEndColor = true;
  // The end alpha is 0, so particles fade out instead of vanishing at full strength.
  config.endColor = {0.6f, 0.2f, 1.0f, 0.0f};
  config.blendAdditive = true;
  return engine::ParticleSystem::create(config, engine::PictureCache::instance().load(kPaw));
}

void addMovingPieces(engine::Node& root) {
  // Three paws turning about a centre: rotated pictures take the triangle path.
  auto wheel = engine::Node::create();
  wheel->setPosition(1024, 430);
  for (int i = 0; i < 3; ++i) {
    // Thirds of a full turn in radians: the paws sit at 0, 120 and 240 degrees on a circle of
    // radius 150, at about (150, 0), (-75, 130) and (-75, -130).
    const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 3.0f;
    auto part = sprite(kPaw, {150 * std::cos(angle), 150 * std::sin(angle)}, 1.5f);
    part->setRotation(static_cast<float>(i) * 40.0f);
    wheel->addChild(part);
  }
  // A plain pointer on purpose: a shared one, held by the node's own scheduled function, would
  // keep the node alive for good.
  engine::Node* turning = wheel.get();
  wheel->schedule(
      [turning](float seconds) { turning->setRotation(turning->getRotation() + 60 * seconds); },
      "turn");
  root.addChild(wheel);

  auto armature = engine::Armature::create(wavingPaw());
  armature->setName("Armature");
  armature->setPosition(kArmatureCentre);
  armature->play("Wave");
  root.addChild(armature);

  auto particles = sparkles();
  particles->setName("Particles");
  particles->setPosition(kParticlesSource);
  root.addChild(particles);
}

void addTouchResponse(engine::Node& root) {
  // Each touch leaves a paw of a random colour that floats up and fades: a replay with the same
  // seed must leave the very same paws.
  auto listener = engine::TouchListener::create();
  engine::Node* parent = &root;
  // Copied into the three handlers below, which outlive this function. It holds `parent` as a
  // plain pointer, since the listener hangs on that same node and should not own it.
  const auto stamp = [parent](engine::Vec2 location, float scale) {
    auto mark = sprite(kPaw, location, scale);
    // One random value serves the colour and the rotation, so each stamp advances the generator by
    // exactly one draw. 0x5A3C8140 gives the colour 192, 129, 188 and a turn of 90 degrees; adding
    // 128 keeps the colours light.
    const std::uint32_t value = engine::randomValue();
    mark->setColor({static_cast<unsigned char>(128 + (value & 127)),
                    static_cast<unsigned char>(128 + ((value >> 8) & 127)),
                    static_cast<unsigned char>(128 + ((value >> 16) & 127))});
    mark->setRotation(static_cast<float>((value >> 24) % 360));
    // The steps run one after another: a second of rising by 160, half a second of fading, then
    // removal. Without the last, invisible paws would pile up in the parent.
    mark->runAction(engine::sequence(engine::moveBy(1.0, {0, 160}), engine::fadeOut(0.5),
                                     engine::removeSelf()));
    // Above the other pieces, which have no order of their own, and below the frame bands at 100.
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
  // Captures by reference, which is fine only because it is called within this function.
  auto band = [&](float bottom, float height, engine::Color4 colour) {
    auto layer = engine::LayerColor::create(colour, width, height);
    layer->setPosition(0, bottom);
    root.addChild(layer, 100);
  };
  band(0, kBandBottom, kFrameBand);
  band(kBandTop, engine::kDesignSize.height - kBandTop, kFrameBand);
  band(kBandBottom, kBandEdgeDepth, kBandEdge);
  // Starts one line's depth below the top edge, so the line ends exactly at `kBandTop`, inside the
  // band.
  band(kBandTop - kBandEdgeDepth, kBandEdgeDepth, kBandEdge);
}

}  // namespace

bool writeShowcasePictures(const std::string& dataDirectory) {
  const std::filesystem::path folder = std::filesystem::path(dataDirectory) / "showcase";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const int quadrants = static_cast<int>(kQuadrantsSize);
  // The chain stops at the first failure, and nothing is painted when the folder could not be
  // made. The message below then takes its reason from `error`, or from SDL when a picture failed.
  const bool written =
      !error && writePicture(folder / "quadrants.png", quadrants, quadrants, quadrant) &&
      writePicture(folder / "white.png", 32, 32,
                   [](int, int) {
                     return engine::Color4{255, 255, 255, 255};
                   }) &&
      writePicture(folder / "paw.png", 64, 64, paw) &&
      writePicture(folder / "stripes.png", 800, 800, [](int, int y) {
        // The whole-number division gives the stripe's index: rows 0 to `kStripeHeight` - 1 are
        // stripe 0 and light, the next ones stripe 1 and dark.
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
    // Done before the scene is built, as its pieces are placed in design units. `NoBorder` fills
    // the screen and crops what sticks out, which is what the frame bands make visible.
    view->setDesignResolution(engine::kDesignSize, engine::ResolutionPolicy::NoBorder);
  }
  // `runHeadless` reads this interval after the launch to turn screenshot times into frame
  // numbers.
  director.setAnimationInterval(1.0 / 60.0);
  director.runWithScene(createShowcaseScene());
  return true;
}

// Stops frames and music together; `applicationWillEnterForeground` undoes both.
void ShowcaseApplication::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  engine::audioEngine().pauseMusic();
}

void ShowcaseApplication::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  engine::audioEngine().resumeMusic();
}

}  // namespace desktop
