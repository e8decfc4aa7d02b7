// What the page's own tests (tests/web) read of the running game, from the page's console or the
// DevTools protocol: which screen is up, where a button a finger could press is now, every widget
// a finger could press, how many touches the engine holds and the heap in use. Nothing here
// changes the game.
#include <emscripten.h>

#include <malloc.h>

#include <cstdio>
#include <string>

#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/pressable.h"

namespace {

std::string& answer() {
  static std::string text;
  return text;
}

}  // namespace

// The node name of the running screen ("SCENEMain"), empty before the first one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_screen() {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  answer() = scene && scene->getChildrenCount() > 0 ? scene->getChildren().front()->getName() : "";
  return answer().c_str();
}

// "X Y": the centre of the topmost widget named `name` that a finger could press now, in the
// canvas's pixels from its top left; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_pressable_at(const char* name) {
  answer().clear();
  engine::Director& director = engine::Director::instance();
  const engine::Scene* scene = director.getRunningScene();
  const engine::Widget* widget = scene ? engine::pressable(*scene, name) : nullptr;
  if (widget && director.getView()) {
    const engine::Rect box = widget->getWorldBoundingBox();
    const engine::Vec2 pixel = director.getView()->designToWindow({box.midX(), box.midY()});
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(pixel.x),
                  static_cast<double>(pixel.y));
    answer() = text;
  }
  return answer().c_str();
}

// One line "NAME X Y" per widget a finger could press now (the canvas's pixels from its top
// left), in drawing order; empty when there is none or no screen yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_pressables() {
  answer().clear();
  engine::Director& director = engine::Director::instance();
  engine::Scene* scene = director.getRunningScene();
  if (!scene || !director.getView()) {
    return answer().c_str();
  }
  for (const engine::Widget* widget : engine::pressableWidgets(*scene)) {
    const engine::Rect box = widget->getWorldBoundingBox();
    const engine::Vec2 pixel = director.getView()->designToWindow({box.midX(), box.midY()});
    char place[64];
    std::snprintf(place, sizeof place, " %.1f %.1f\n", static_cast<double>(pixel.x),
                  static_cast<double>(pixel.y));
    answer() += widget->getName();
    answer() += place;
  }
  return answer().c_str();
}

// Touches the engine's dispatcher holds down now.
extern "C" EMSCRIPTEN_KEEPALIVE int pawsprint_touches_down() {
  return static_cast<int>(engine::Director::instance().touchDispatcher().activeTouchCount());
}

// Whether the game's frame loop runs: 0 while the page is in the background.
extern "C" EMSCRIPTEN_KEEPALIVE int pawsprint_frame_loop_running() {
  return engine::Director::instance().isAnimating() ? 1 : 0;
}

// Bytes of the WebAssembly heap the program's allocations hold now (the heap itself only grows).
extern "C" EMSCRIPTEN_KEEPALIVE double pawsprint_heap_in_use() {
  return static_cast<double>(mallinfo().uordblks);
}
