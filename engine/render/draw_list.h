// What a frame draws, in order: a flat list of commands built by walking the running scene.
// Backends (the SDL renderer, tests) read it; nothing in it knows about a window.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/picture.h"

namespace engine {

struct DrawCommand {
  enum class Kind {
    Picture,   // `picture`'s `source` rectangle drawn over the local rectangle (0, 0, size)
    Fill,      // a solid rectangle (0, 0, size) in `color`
    PushClip,  // restrict what follows to `clip` (design units, axis-aligned) until PopClip
    PopClip,
  };

  Kind kind = Kind::Picture;
  const Picture* picture = nullptr;
  /// Source rectangle in the picture's pixels, origin at the picture's top-left corner.
  Rect source;
  /// Local size of the drawn rectangle, in the node's units.
  Size size;
  /// Maps the node's local space to design space.
  Transform transform;
  /// Tint and opacity (alpha already multiplied by the node's displayed opacity).
  Color4 color;
  /// For PushClip: the clipping rectangle in design units.
  Rect clip;
  bool flipX = false;
  bool flipY = false;
  bool additive = false;
};

class DrawList {
 public:
  void clear() { commands_.clear(); }
  void add(const DrawCommand& command) { commands_.push_back(command); }
  const std::vector<DrawCommand>& commands() const { return commands_; }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine
