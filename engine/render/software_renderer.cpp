#include "engine/render/software_renderer.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/affine_blend.h"
#include "engine/render/pixel_transform.h"
#include "engine/scene/director.h"

namespace engine {
namespace {

struct ImageUnref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImageHandle = std::unique_ptr<pixman_image_t, ImageUnref>;

// Threads that draw bands at the same time, at most.
constexpr int kMostBands = 2;

// Below this many pixels of skew over a whole picture, a transform draws as an axis-aligned copy:
// rotations of 0 degrees leave no skew at all, and a hundredth of a pixel is invisible.
constexpr float kAlignedTolerancePixels = 0.01f;

// The key the software renderers attach their pictures under: every software renderer can draw
// every software picture, since pixman images belong to no renderer.
constexpr char kSoftwareBackend = 0;

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  PixelRect intersect(const PixelRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

// One window on a picture's pixels (the whole picture or a cell of an atlas), with one image
// header per band: the transform and filter are set on the image at each draw.
struct PictureWindow {
  PixelRect area;
  SourcePixels pixels;
  std::array<ImageHandle, kMostBands> images;
};

// A picture's premultiplied pixels, the only copy, and the windows drawn from it. A picture drawn
// whole is held at the size the view draws it (the view's scale, when that shrinks it), so that
// a sprite of scale 1 is copied, not resampled, every frame; one drawn by parts (an atlas) is held
// at its own size, so that its cells keep whole-pixel edges.
struct SoftwarePicture {
  int width = 0;  // held
  int height = 0;
  int naturalWidth = 0;  // as decoded
  int naturalHeight = 0;
  // The view scale it is held for (1: its own size), and whether it is never to be shrunk.
  float scaleX = 1;
  float scaleY = 1;
  bool atlas = false;
  bool opaque = false;
  std::vector<std::uint32_t> pixels;
  // Pointers to windows stay put while the list grows.
  std::vector<std::unique_ptr<PictureWindow>> windows;

  // The window on `area` (inside the picture), made on first use.
  const PictureWindow* window(const PixelRect& area) {
    for (const auto& window : windows) {
      if (window->area.left == area.left && window->area.top == area.top &&
          window->area.right == area.right && window->area.bottom == area.bottom) {
        return window.get();
      }
    }
    auto window = std::make_unique<PictureWindow>();
    window->area = area;
    window->pixels = {pixels.data() +
                          static_cast<std::size_t>(area.top) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(area.left),
                      area.right - area.left, area.bottom - area.top, width, opaque};
    // Opaque pictures are read as having no alpha, so that pixman copies where it would blend.
    const pixman_format_code_t format = opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    for (ImageHandle& image : window->images) {
      image.reset(pixman_image_create_bits(
          format, area.right - area.left, area.bottom - area.top,
          pixels.data() + static_cast<std::size_t>(area.top) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(area.left),
          width * 4));
    }
    windows.push_back(std::move(window));
    return windows.back().get();
  }
};

std::uint32_t premultiplied(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
  return (alpha << 24) | (scale((pixel >> 16) & 0xff) << 16) | (scale((pixel >> 8) & 0xff) << 8) |
         scale(pixel & 0xff);
}

// A drawn size this close above a whole number of pixels counts as that number (float noise).
constexpr float kSizeTolerance = 0.01f;

int heldSize(int natural, float scale) {
  return std::max(
      1, static_cast<int>(std::ceil(static_cast<float>(natural) * scale - kSizeTolerance)));
}

// `pixels` (premultiplied, `width` x `height`) resampled bilinearly to `heldWidth` x `heldHeight`.
std::vector<std::uint32_t> resampled(std::vector<std::uint32_t>& pixels, int width, int height,
                                     int heldWidth, int heldHeight) {
  std::vector<std::uint32_t> held(static_cast<std::size_t>(heldWidth) *
                                  static_cast<std::size_t>(heldHeight));
  const ImageHandle from{
      pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4)};
  const ImageHandle to{
      pixman_image_create_bits(PIXMAN_a8r8g8b8, heldWidth, heldHeight, held.data(), heldWidth * 4)};
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale,
                              pixman_double_to_fixed(static_cast<double>(width) / heldWidth),
                              pixman_double_to_fixed(static_cast<double>(height) / heldHeight));
  pixman_image_set_transform(from.get(), &scale);
  pixman_image_set_filter(from.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0,
                           heldWidth, heldHeight);
  return held;
}

// Premultiplies `decoded` in place and keeps it, shrunk by `scaleX` x `scaleY` (at most 1); a
// picture with no transparent pixel is marked opaque.
std::shared_ptr<SoftwarePicture> fromDecoded(DecodedPicture decoded, float scaleX, float scaleY) {
  auto picture = std::make_shared<SoftwarePicture>();
  picture->naturalWidth = decoded.width;
  picture->naturalHeight = decoded.height;
  picture->scaleX = scaleX;
  picture->scaleY = scaleY;
  picture->width = heldSize(decoded.width, scaleX);
  picture->height = heldSize(decoded.height, scaleY);
  picture->pixels = std::move(decoded.pixels);
  bool opaque = true;
  for (std::uint32_t& pixel : picture->pixels) {
    if ((pixel >> 24) != 0xff) {
      opaque = false;
      pixel = premultiplied(pixel);
    }
  }
  picture->opaque = opaque;
  if (picture->width != decoded.width || picture->height != decoded.height) {
    picture->pixels =
        resampled(picture->pixels, decoded.width, decoded.height, picture->width, picture->height);
  }
  return picture;
}

pixman_color_t colourOf(int red, int green, int blue, int alpha) {
  const auto wide = [](int channel) { return static_cast<std::uint16_t>(channel * 257); };
  return {wide(red), wide(green), wide(blue), wide(alpha)};
}

// Edges rounded to whole pixels, each on its own: neighbouring rectangles then tile without gaps
// or overlaps, where rounding a position and a size separately would leave seams.
PixelRect snapped(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::lround(std::min(x0, x1))),
          static_cast<int>(std::lround(std::min(y0, y1))),
          static_cast<int>(std::lround(std::max(x0, x1))),
          static_cast<int>(std::lround(std::max(y0, y1)))};
}

bool isAligned(const PixelTransform& pixel, const DrawCommand& command) {
  return std::abs(pixel.c * command.size.height) + std::abs(pixel.b * command.size.width) <
         kAlignedTolerancePixels;
}

// Where a picture lands in the frame and how frame pixels map back to its source pixels.
struct Placement {
  PixelRect area;
  SourceMapping mapping{};
  bool copy = false;  // drawn at its own size, unmirrored: no transform at all
};

// An axis-aligned picture fills its snapped rectangle exactly, its edge pixels sampled from the
// picture's edges.
Placement placeAligned(const DrawCommand& command, const PixelTransform& pixel, double sourceWidth,
                       double sourceHeight) {
  const float x0 = pixel.tx;
  const float x1 = pixel.tx + pixel.a * command.size.width;
  const float y0 = pixel.ty;                                  // local y = 0: the bottom edge
  const float y1 = pixel.ty + pixel.d * command.size.height;  // local y = height: the top edge
  Placement placed;
  placed.area = snapped(x0, y0, x1, y1);
  if (placed.area.empty()) return placed;
  const PixelRect& area = placed.area;
  const bool mirrorX = (x1 < x0) != command.flipX;
  const bool mirrorY = (y1 > y0) != command.flipY;  // the top edge below the bottom one
  const double across = sourceWidth / (area.right - area.left);
  const double down = sourceHeight / (area.bottom - area.top);
  placed.copy = !mirrorX && !mirrorY && across == 1 && down == 1;
  placed.mapping = {mirrorX ? -across : across,
                    0,
                    mirrorX ? sourceWidth + area.left * across : -area.left * across,
                    0,
                    mirrorY ? -down : down,
                    mirrorY ? sourceHeight + area.top * down : -area.top * down};
  return placed;
}

// A turned or sheared picture: the inverse of its transform, and its bounding box in the frame.
// Nothing for a transform that flattens it to a line.
std::optional<Placement> placeTurned(const DrawCommand& command, const PixelTransform& pixel,
                                     double sourceWidth, double sourceHeight) {
  const double width = command.size.width;
  const double height = command.size.height;
  const double det =
      static_cast<double>(pixel.a) * pixel.d - static_cast<double>(pixel.b) * pixel.c;
  if (std::abs(det) < 1e-9 || width <= 0 || height <= 0) return std::nullopt;
  // Frame pixels to local units, then local units to source pixels (local y = 0 is the
  // source's bottom row).
  const double ia = pixel.d / det;
  const double ic = -pixel.c / det;
  const double ib = -pixel.b / det;
  const double id = pixel.a / det;
  const double itx = -(ia * pixel.tx + ic * pixel.ty);
  const double ity = -(ib * pixel.tx + id * pixel.ty);
  const double across = (command.flipX ? -sourceWidth : sourceWidth) / width;
  const double acrossOrigin = command.flipX ? sourceWidth : 0;
  const double down = (command.flipY ? sourceHeight : -sourceHeight) / height;
  const double downOrigin = command.flipY ? 0 : sourceHeight;
  Placement placed;
  placed.mapping = {across * ia, across * ic, across * itx + acrossOrigin,
                    down * ib,   down * id,   down * ity + downOrigin};
  float left = pixel.tx;
  float right = pixel.tx;
  float top = pixel.ty;
  float bottom = pixel.ty;
  const auto extend = [&](float x, float y) {
    const float px = pixel.a * x + pixel.c * y + pixel.tx;
    const float py = pixel.b * x + pixel.d * y + pixel.ty;
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  };
  extend(command.size.width, 0);
  extend(0, command.size.height);
  extend(command.size.width, command.size.height);
  placed.area = {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
  return placed;
}

void setTransform(pixman_image_t* image, const SourceMapping& m) {
  pixman_transform_t transform;
  for (int column = 0; column < 3; ++column) {
    transform.matrix[0][column] = pixman_double_to_fixed(m[static_cast<std::size_t>(column)]);
    transform.matrix[1][column] = pixman_double_to_fixed(m[static_cast<std::size_t>(column) + 3]);
    transform.matrix[2][column] = column == 2 ? pixman_fixed_1 : 0;
  }
  pixman_image_set_transform(image, &transform);
}

}  // namespace

// The frame being drawn and the threads that draw it. The frame is cut into horizontal stripes,
// more than there are threads, and each thread draws the next stripe no thread has taken yet: a
// thread held up (by a busy machine, or by rows dearer than the rest) leaves its share to the
// other. Each thread (a band) has its own masks, clip stack and picture images, each stripe its
// own image on its rows of the target, so threads share nothing they write.
struct SoftwareRenderer::Frame {
  // Stripes for each thread, when there are several.
  static constexpr int kStripesPerBand = 4;

  struct Stripe {
    ImageHandle target;
    int top = 0;  // the stripe's first row in the whole frame
    int bottom = 0;
  };

  struct Band {
    pixman_image_t* target = nullptr;  // the stripe being drawn, and its rows
    int top = 0;
    int bottom = 0;
    int index = 0;
    std::vector<PixelRect> clips;
    std::array<ImageHandle, 256> alphaMasks;
    std::uint32_t tintPixel = 0;
    ImageHandle tint;

    pixman_image_t* alphaMask(int alpha) {
      ImageHandle& mask = alphaMasks[static_cast<std::size_t>(alpha)];
      if (!mask) {
        const pixman_color_t colour = colourOf(0, 0, 0, alpha);
        mask.reset(pixman_image_create_solid_fill(&colour));
      }
      return mask.get();
    }
    // A mask that scales each channel on its own: tint times opacity, and opacity for alpha. One
    // repeating pixel, which pixman reads as a solid colour, rewritten for each draw: no
    // allocation however many colours the particles bring.
    pixman_image_t* tintMask(const Color4& colour) {
      if (!tint) {
        tint.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &tintPixel, 4));
        pixman_image_set_repeat(tint.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(tint.get(), 1);
      }
      const auto scaled = [&](unsigned char channel) {
        return static_cast<std::uint32_t>(channel * colour.a / 255);
      };
      tintPixel = (static_cast<std::uint32_t>(colour.a) << 24) | (scaled(colour.r) << 16) |
                  (scaled(colour.g) << 8) | scaled(colour.b);
      return tint.get();
    }
  };

  // What every band reads while it draws.
  struct Job {
    const std::vector<DrawCommand>* commands = nullptr;
    const std::vector<const PictureWindow*>* windows = nullptr;
    const View* view = nullptr;
  };

  explicit Frame(int bandCount)
      : bands(static_cast<std::size_t>(bandCount)),
        stripes(static_cast<std::size_t>(bandCount > 1 ? bandCount * kStripesPerBand : 1)) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
      bands[i].index = static_cast<int>(i);
    }
    if (bands.size() > 1) {
      worker = std::thread([this] { work(); });
    }
  }
  ~Frame() {
    if (worker.joinable()) {
      {
        const std::lock_guard lock(mutex);
        stopping = true;
      }
      wake.notify_all();
      worker.join();
    }
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Stripe images on the rows of `buffer`, made again when the buffer changes.
  void target(const PixelBuffer& buffer) {
    if (buffer.pixels == current.pixels && buffer.width == current.width &&
        buffer.height == current.height && buffer.pitch == current.pitch) {
      return;
    }
    current = buffer;
    const int count = static_cast<int>(stripes.size());
    for (int i = 0; i < count; ++i) {
      Stripe& stripe = stripes[static_cast<std::size_t>(i)];
      stripe.top = buffer.height * i / count;
      stripe.bottom = buffer.height * (i + 1) / count;
      auto* firstRow =
          reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(buffer.pixels) +
                                           static_cast<std::ptrdiff_t>(stripe.top) * buffer.pitch);
      stripe.target.reset(pixman_image_create_bits(
          PIXMAN_a8r8g8b8, buffer.width, stripe.bottom - stripe.top, firstRow, buffer.pitch));
    }
  }

  // Draws stripes on `band` until none is left.
  void drawStripes(Band& band, const Job& next) {
    for (int i = nextStripe.fetch_add(1); i < static_cast<int>(stripes.size());
         i = nextStripe.fetch_add(1)) {
      const Stripe& stripe = stripes[static_cast<std::size_t>(i)];
      band.target = stripe.target.get();
      band.top = stripe.top;
      band.bottom = stripe.bottom;
      drawBand(band, next);
    }
  }

  // Draws the job on every stripe: the worker and this thread take them in turn.
  void run(const Job& next) {
    nextStripe = 0;
    if (!worker.joinable()) {
      drawStripes(bands[0], next);
      return;
    }
    {
      const std::lock_guard lock(mutex);
      job = next;
      ++generation;
    }
    wake.notify_all();
    drawStripes(bands[0], next);
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return done == generation; });
  }

  void work() {
    std::uint64_t seen = 0;
    for (;;) {
      Job next;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        next = job;
      }
      drawStripes(bands[1], next);
      {
        const std::lock_guard lock(mutex);
        done = seen;
      }
      finished.notify_all();
    }
  }

  void drawBand(Band& band, const Job& job);
  void drawPicture(Band& band, const DrawCommand& command, const PictureWindow& window,
                   const PixelTransform& pixel);
  void drawFill(Band& band, const DrawCommand& command, const PixelTransform& pixel);
  void pushClip(Band& band, const Rect& designRect, const View& view);

  // Made once and never moved: the tint images point into their bands.
  std::vector<Band> bands;
  std::vector<Stripe> stripes;
  std::atomic<int> nextStripe{0};
  PixelBuffer current;
  // The window each command draws from (nullptr for all but pictures that can be drawn).
  std::vector<const PictureWindow*> windows;

  std::thread worker;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  Job job;
  std::uint64_t generation = 0;
  std::uint64_t done = 0;
  bool stopping = false;
};

void SoftwareRenderer::Frame::drawBand(Band& band, const Job& job) {
  const int width = current.width;
  pixman_fill(current.pixels, current.pitch / 4, 32, 0, band.top, width, band.bottom - band.top,
              0xff000000);
  const View& view = *job.view;
  // Nothing beyond the view's frame, should the target be larger for a moment (a resize).
  const Size frame = view.frameSize();
  band.clips.clear();
  band.clips.push_back(PixelRect{0, 0, static_cast<int>(std::lround(frame.width)),
                                 static_cast<int>(std::lround(frame.height))}
                           .intersect({0, band.top, width, band.bottom}));

  // Design space (y up) to frame pixels (y down), from the view's no-border fit.
  const Vec2 origin = view.designToWindow({0, 0});
  const float scaleX = view.scaleX();
  const float scaleY = view.scaleY();
  const std::vector<DrawCommand>& commands = *job.commands;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    switch (command.kind) {
      case DrawCommand::Kind::PushClip:
        pushClip(band, command.clip, view);
        continue;
      case DrawCommand::Kind::PopClip:
        if (band.clips.size() > 1) band.clips.pop_back();  // the frame's own clip stays
        continue;
      case DrawCommand::Kind::Picture:
      case DrawCommand::Kind::Fill:
        break;
    }
    if (band.clips.back().empty() || command.color.a == 0) {
      continue;
    }
    const PixelTransform pixel = PixelTransform::of(command.transform, scaleX, scaleY, origin);
    if (command.kind == DrawCommand::Kind::Fill) {
      drawFill(band, command, pixel);
    } else if (const PictureWindow* window = (*job.windows)[i]) {
      drawPicture(band, command, *window, pixel);
    }
  }
}

void SoftwareRenderer::Frame::drawPicture(Band& band, const DrawCommand& command,
                                          const PictureWindow& window,
                                          const PixelTransform& pixel) {
  const double sourceWidth = window.area.right - window.area.left;
  const double sourceHeight = window.area.bottom - window.area.top;
  pixman_image_t* source = window.images[static_cast<std::size_t>(band.index)].get();

  const bool aligned = isAligned(pixel, command);
  const std::optional<Placement> placement =
      aligned ? placeAligned(command, pixel, sourceWidth, sourceHeight)
              : placeTurned(command, pixel, sourceWidth, sourceHeight);
  if (!placement || placement->area.empty()) return;
  const auto& [area, mapping, copy] = *placement;
  pixman_image_set_repeat(source, aligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
  const PixelRect drawn = area.intersect(band.clips.back());
  if (drawn.empty()) return;
  const Color4& colour = command.color;
  const bool tinted = colour.r != 255 || colour.g != 255 || colour.b != 255;
  if (!aligned && !tinted && !command.additive) {
    blendAffine(window.pixels, mapping, colour.a, current.pixels, current.pitch, drawn.left,
                drawn.top, drawn.right, drawn.bottom);
    return;
  }

  int sourceX = drawn.left;
  int sourceY = drawn.top;
  if (copy) {
    pixman_image_set_transform(source, nullptr);
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    sourceX -= area.left;
    sourceY -= area.top;
  } else {
    setTransform(source, mapping);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  pixman_image_t* target = band.target;
  const int targetY = drawn.top - band.top;
  const int drawnWidth = drawn.right - drawn.left;
  const int drawnHeight = drawn.bottom - drawn.top;
  const auto composite = [&](pixman_op_t op, pixman_image_t* mask) {
    pixman_image_composite32(op, source, mask, target, sourceX, sourceY, 0, 0, drawn.left, targetY,
                             drawnWidth, drawnHeight);
  };
  pixman_image_t* opacity = colour.a == 255 ? nullptr : band.alphaMask(colour.a);
  if (command.additive) {
    composite(PIXMAN_OP_ADD, tinted ? band.tintMask(colour) : opacity);
  } else if (!tinted) {
    composite(PIXMAN_OP_OVER, opacity);
  } else {
    // Over with a tint: what lies beneath fades by the picture's alpha, then the tinted picture
    // is added (a single over would fade each channel by its tint as well).
    composite(PIXMAN_OP_OUT_REVERSE, opacity);
    composite(PIXMAN_OP_ADD, band.tintMask(colour));
  }
}

void SoftwareRenderer::Frame::drawFill(Band& band, const DrawCommand& command,
                                       const PixelTransform& pixel) {
  const Color4& c = command.color;
  const auto scaled = [&](unsigned char channel) { return channel * c.a / 255; };
  const pixman_color_t colour = colourOf(scaled(c.r), scaled(c.g), scaled(c.b), c.a);
  const pixman_op_t op = command.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  const PixelRect& clip = band.clips.back();
  if (isAligned(pixel, command)) {
    const PixelRect drawn = snapped(pixel.tx, pixel.ty, pixel.tx + pixel.a * command.size.width,
                                    pixel.ty + pixel.d * command.size.height)
                                .intersect(clip);
    if (drawn.empty()) return;
    const pixman_box32_t box{drawn.left, drawn.top - band.top, drawn.right,
                             drawn.bottom - band.top};
    pixman_image_fill_boxes(op, band.target, &colour, 1, &box);
    return;
  }
  // A turned or sheared rectangle: two triangles, inside this band's clip.
  const auto corner = [&](float x, float y) {
    return pixman_point_fixed_t{
        pixman_double_to_fixed(pixel.a * x + pixel.c * y + pixel.tx),
        pixman_double_to_fixed(pixel.b * x + pixel.d * y + pixel.ty - band.top)};
  };
  const float w = command.size.width;
  const float h = command.size.height;
  const pixman_triangle_t triangles[2] = {{corner(0, 0), corner(w, 0), corner(w, h)},
                                          {corner(0, 0), corner(w, h), corner(0, h)}};
  pixman_region32_t region;
  pixman_region32_init_rect(&region, clip.left, clip.top - band.top,
                            static_cast<unsigned>(clip.right - clip.left),
                            static_cast<unsigned>(clip.bottom - clip.top));
  pixman_image_set_clip_region32(band.target, &region);
  const ImageHandle solid{pixman_image_create_solid_fill(&colour)};
  pixman_composite_triangles(op, solid.get(), band.target, PIXMAN_a8, 0, 0, 0, 0, 2, triangles);
  pixman_image_set_clip_region32(band.target, nullptr);
  pixman_region32_fini(&region);
}

void SoftwareRenderer::Frame::pushClip(Band& band, const Rect& designRect, const View& view) {
  const Vec2 topLeft = view.designToWindow({designRect.minX(), designRect.maxY()});
  const Vec2 bottomRight = view.designToWindow({designRect.maxX(), designRect.minY()});
  // Edges rounded to whole pixels the same way on both sides, so neighbouring clips tile exactly.
  const PixelRect rect{
      static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
      static_cast<int>(std::lround(bottomRight.x)), static_cast<int>(std::lround(bottomRight.y))};
  band.clips.push_back(rect.intersect(band.clips.back()));
}

SoftwareRenderer::SoftwareRenderer(PictureDecoder decoder, int bands)
    : decoder_(std::move(decoder)),
      frame_(std::make_unique<Frame>(std::clamp(bands, 1, kMostBands))) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::draw(const DrawList& list, const View& view, const PixelBuffer& target) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) {
    return;
  }
  frame_->target(target);
  // Every picture decoded and every window made before the bands start: they only read.
  // Pictures are held at the view's scale where it shrinks them, at their own size otherwise.
  const float heldScaleX = std::min(1.0f, view.scaleX());
  const float heldScaleY = std::min(1.0f, view.scaleY());
  const std::vector<DrawCommand>& commands = list.commands();
  std::vector<const PictureWindow*>& windows = frame_->windows;
  windows.assign(commands.size(), nullptr);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    if (command.kind != DrawCommand::Kind::Picture || !command.picture) {
      continue;
    }
    const Picture& picture = *command.picture;
    const Rect& source = command.source;
    const bool whole = std::lround(source.minX()) == 0 && std::lround(source.minY()) == 0 &&
                       std::lround(source.size.width) == std::lround(picture.size().width) &&
                       std::lround(source.size.height) == std::lround(picture.size().height);
    auto* pixels = static_cast<SoftwarePicture*>(picture.backendTexture(&kSoftwareBackend));
    // Held again from the file when the view's scale changed (a resized window).
    const bool stale = pixels && !pixels->atlas && pixels->naturalWidth > 0 &&
                       (pixels->scaleX != heldScaleX || pixels->scaleY != heldScaleY);
    if (!pixels || stale) {
      std::shared_ptr<SoftwarePicture> made;
      if (auto decoded = decoder_(picture.path());
          decoded && decoded->width > 0 && decoded->height > 0 &&
          decoded->pixels.size() == static_cast<std::size_t>(decoded->width) *
                                        static_cast<std::size_t>(decoded->height)) {
        const bool atlas = !whole && !stale;
        made = fromDecoded(std::move(*decoded), atlas ? 1 : heldScaleX, atlas ? 1 : heldScaleY);
        made->atlas = atlas;
        ++decodedPictures_;
      } else {
        // Reported once: the empty picture stays attached, so it is not retried each frame.
        log(LogLevel::Warning, "render",
            "cannot draw " + picture.path() + "; check the data folder (--data)");
        made = std::make_shared<SoftwarePicture>();
      }
      pixels = made.get();
      picture.setBackendTexture(&kSoftwareBackend, std::move(made));
    }
    // The source rectangle in held pixels.
    const float toHeldX = pixels->naturalWidth > 0 ? static_cast<float>(pixels->width) /
                                                         static_cast<float>(pixels->naturalWidth)
                                                   : 1;
    const float toHeldY = pixels->naturalHeight > 0 ? static_cast<float>(pixels->height) /
                                                          static_cast<float>(pixels->naturalHeight)
                                                    : 1;
    const PixelRect area = whole ? PixelRect{0, 0, pixels->width, pixels->height}
                                 : PixelRect{static_cast<int>(std::lround(source.minX() * toHeldX)),
                                             static_cast<int>(std::lround(source.minY() * toHeldY)),
                                             static_cast<int>(std::lround(source.maxX() * toHeldX)),
                                             static_cast<int>(std::lround(source.maxY() * toHeldY))}
                                       .intersect({0, 0, pixels->width, pixels->height});
    if (!area.empty()) {
      windows[i] = pixels->window(area);
    }
  }
  frame_->run({&commands, &windows, &view});
}

void SoftwareRenderer::drawScene(const View& view, const PixelBuffer& target) {
  scratch_.clear();
  Director::instance().drawScene(scratch_);
  draw(scratch_, view, target);
}

std::size_t SoftwareRenderer::heldBytes(const Picture& picture) {
  const auto* pixels =
      static_cast<const SoftwarePicture*>(picture.backendTexture(&kSoftwareBackend));
  return pixels ? pixels->pixels.size() * sizeof(std::uint32_t) : 0;
}

}  // namespace engine
