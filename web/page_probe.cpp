// What the page's own tests (tests/web) read of the running game, from the page's console or the
// DevTools protocol: which screen is up, where a button a finger could press is now, every widget
// a finger could press, what shows, how many touches the engine holds, where the keyboard focus is,
// what the mixer plays and the heap in use. Nothing here changes the game.
#include "web/page_probe.h"

#include <SDL_mixer.h>
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/pressable.h"

namespace {

std::string& answer() {
  static std::string text;
  return text;
}

const engine::FocusNavigator* probedFocus = nullptr;

// What the mixer has produced: sample frames, and the loudest sample since the page last asked.
struct MixedSound {
  int channels = 2;
  Uint16 format = AUDIO_S16SYS;
  double frames = 0;
  float loudest = 0;
};

MixedSound& mixed() {
  static MixedSound sound;
  return sound;
}

// Runs after the mixer has mixed a buffer, before it goes to the Web Audio output.
void countMixed(void*, Uint8* stream, int bytes) {
  MixedSound& sound = mixed();
  float loudest = sound.loudest;
  int frameBytes = 0;
  if (sound.format == AUDIO_F32SYS) {
    frameBytes = 4 * sound.channels;
    for (int at = 0; at + 4 <= bytes; at += 4) {
      float sample = 0;
      std::memcpy(&sample, stream + at, sizeof sample);
      loudest = std::max(loudest, sample < 0 ? -sample : sample);
    }
  } else if (sound.format == AUDIO_S16SYS) {
    frameBytes = 2 * sound.channels;
    for (int at = 0; at + 2 <= bytes; at += 2) {
      Sint16 sample = 0;
      std::memcpy(&sample, stream + at, sizeof sample);
      loudest = std::max(loudest, static_cast<float>(sample < 0 ? -sample : sample) / 32768.0f);
    }
  }
  sound.loudest = loudest;
  if (frameBytes > 0) {
    sound.frames += bytes / frameBytes;
  }
}

}  // namespace

namespace web {

void probeFocus(const engine::FocusNavigator* focus) {
  probedFocus = focus;
}

void probeMixedSound() {
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    return;
  }
  mixed().channels = std::max(1, channels);
  mixed().format = format;
  Mix_SetPostMix(&countMixed, nullptr);
}

}  // namespace web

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

// 1 when a widget named `name` shows on the running screen now (it and every node above it
// visible: a bought item's mark, a save notice's line), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int pawsprint_showing(const char* name) {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    return 0;
  }
  const std::string_view wanted = name;
  bool found = false;
  const auto visit = [&](const auto& self, const engine::Node& node) -> void {
    if (found || !node.isVisible()) {
      return;
    }
    if (node.getName() == wanted) {
      found = true;
      return;
    }
    for (const auto& child : node.getChildren()) {
      self(self, *child);
    }
  };
  visit(visit, *scene);
  return found ? 1 : 0;
}

// The text of the digit label `name` on the running screen (a transfer code), empty when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_label_text(const char* name) {
  answer().clear();
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  const std::string_view wanted = name;
  const auto visit = [&](const auto& self, const engine::Node& node) -> bool {
    if (const auto* label = dynamic_cast<const engine::DigitLabel*>(&node);
        label && node.getName() == wanted) {
      answer() = label->getString();
      return true;
    }
    for (const auto& child : node.getChildren()) {
      if (self(self, *child)) return true;
    }
    return false;
  };
  if (scene) visit(visit, *scene);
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

// The name of the widget the keyboard focus frames, empty while no frame shows.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_focused() {
  const engine::Widget* widget = probedFocus ? probedFocus->focused() : nullptr;
  answer() = widget ? widget->getName() : "";
  return answer().c_str();
}

// Sample frames the mixer has mixed since the start: it mixes only while the page's audio runs.
extern "C" EMSCRIPTEN_KEEPALIVE double pawsprint_mixed_frames() {
  return mixed().frames;
}

// The loudest sample (0 to 1) mixed since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double pawsprint_loudest_mixed() {
  const float loudest = mixed().loudest;
  mixed().loudest = 0;
  return static_cast<double>(loudest);
}

// "MUSIC EFFECTS PLAYING PAUSED": the mixer's music and effect volumes (0 to 128) and whether its
// music plays and is paused (1 or 0); empty when there is no mixer.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_mixer() {
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  answer().clear();
  if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", Mix_VolumeMusic(-1), Mix_Volume(-1, -1),
                  Mix_PlayingMusic(), Mix_PausedMusic());
    answer() = text;
  }
  return answer().c_str();
}

// Bytes of the WebAssembly heap the program's allocations hold now (the heap itself only grows).
extern "C" EMSCRIPTEN_KEEPALIVE double pawsprint_heap_in_use() {
  return static_cast<double>(mallinfo().uordblks);
}
