// Draws the engine's draw list into a block of 32-bit pixels in memory, with pixman's SIMD
// compositing: the headless screenshots, the render tests, the benchmarks, and the window when no
// fast GPU is at hand (a host only presents the pixels). Knows nothing of any window system.
//
// Each picture is decoded once (by the host's decoder), premultiplied and kept on the engine's
// Picture, the only copy: at the size the view draws it where the view shrinks it (so that most
// pictures are copied, not resampled, each frame), at its own size otherwise and for atlases
// drawn by parts. A picture found fully opaque is drawn without blending.
// Opacity and tint go into the composite as a mask, turned, scaled and sheared pictures are
// sampled through a transform (bilinear, straight into the frame), clip rectangles cut the
// composite rectangles, and additive pictures are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/view.h"
#include "engine/render/draw_list.h"

namespace engine {

/// Pixels to draw into: 0xAARRGGBB words (native byte order), rows `pitch` bytes apart. What is
/// drawn is opaque: alpha ends at 255 everywhere.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

/// A decoded picture: 0xAARRGGBB words with straight (not premultiplied) alpha, row after row.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

/// Reads the picture of an asset path; nothing when it cannot (the reason is the decoder's to log).
using PictureDecoder = std::function<std::optional<DecodedPicture>(const std::string& assetPath)>;

class SoftwareRenderer {
 public:
  /// `bands` horizontal bands of the frame are drawn at the same time, one thread each (1: all on
  /// the calling thread).
  explicit SoftwareRenderer(PictureDecoder decoder, int bands = 1);
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  /// Clears `target` to opaque black and draws `list` on it, fitted as `view` says (its frame
  /// size should be the target's size).
  void draw(const DrawList& list, const View& view, const PixelBuffer& target);
  /// Draws what the director's running scene shows now.
  void drawScene(const View& view, const PixelBuffer& target);

  /// Pictures decoded so far by this renderer.
  int decodedPictureCount() const { return decodedPictures_; }
  /// Bytes of pixels the software renderers hold for `picture` (0 before its first draw).
  static std::size_t heldBytes(const Picture& picture);

  struct Frame;

 private:
  PictureDecoder decoder_;
  std::unique_ptr<Frame> frame_;
  DrawList scratch_;
  int decodedPictures_ = 0;
};

}  // namespace engine
