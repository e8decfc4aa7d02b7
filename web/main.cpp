// pawsprint in the browser: the page (page/index.html) loads this program with the splash's data
// and the save folder read from IndexedDB, then the game runs one step per animation frame while
// the page downloads the rest of the data. With "--replay RECORD --replay-save FILE"
// (page/replay_files.js passes them for ?replay=...) it plays a golden replay instead.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/data_parts.h"
#include "engine/core/log.h"
#include "engine/input/text_entry.h"
#include "web/page_probe.h"
#include "web/web_program.h"

namespace {

// The page lives as long as the tab; so does the program.
std::unique_ptr<web::WebProgram>& program() {
  static std::unique_ptr<web::WebProgram> instance;
  return instance;
}

void frame(void* running) {
  static_cast<web::WebProgram*>(running)->frame();
}

void tellPageItFailed() {
  EM_ASM({
    if (Module.failed) Module.failed();
  });
}

}  // namespace

// Called by the page when it turns to portrait (1) or back to landscape (0).
extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_set_portrait(int portrait) {
  if (program()) {
    program()->setPortrait(portrait != 0);
  }
}

// Called by the page as a part of the data it downloads behind the splash comes in
// (page/rest_of_data.js), and once all its files are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_data_part_progress(const char* part,
                                                                  double fraction) {
  engine::setDataPartProgress(part, static_cast<float>(fraction));
}

extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_data_part_arrived(const char* part) {
  engine::dataPartArrived(part);
}

// The page's text field (page/text_field.js): text typed there, Backspace and Return.
extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_text_typed(const char* utf8) {
  if (program() && utf8 != nullptr) {
    program()->type({sdl::TextInput::Kind::Insert, utf8});
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_text_erased() {
  if (program()) {
    program()->type({sdl::TextInput::Kind::Erase, {}});
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_text_confirmed() {
  if (program()) {
    program()->type({sdl::TextInput::Kind::Confirm, {}});
  }
}

// What the game's open field holds, for the page's field to show; empty when none is open.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pawsprint_text_entry_text() {
  static std::string text;
  text = engine::TextEntry::instance().text();
  return text.c_str();
}

int main(int argc, char** argv) {
  std::string_view record;
  std::string_view save;
  for (int at = 1; at + 1 < argc; at += 2) {
    const std::string_view option = argv[at];
    if (option == "--replay") {
      record = argv[at + 1];
    } else if (option == "--replay-save") {
      save = argv[at + 1];
    }
  }
  std::unique_ptr<web::ReplayMode> replay;
  if (!record.empty()) {
    if (save.empty()) {
      engine::log(engine::LogLevel::Error, "replay", "--replay needs --replay-save FILE");
      tellPageItFailed();
      return 1;
    }
    replay = web::ReplayMode::open(std::string(record), std::string(save));
    if (!replay) {
      tellPageItFailed();
      return 1;
    }
  }
  program() = std::make_unique<web::WebProgram>(std::move(replay));
  if (!program()->start()) {
    tellPageItFailed();
    return 1;
  }
  web::probeFocus(&program()->focus());
  web::probeMixedSound();
  EM_ASM({
    if (Module.started) Module.started();
  });
  // Driven by the page's animation frames; main returns and the runtime stays.
  emscripten_set_main_loop_arg(&frame, program().get(), 0, false);
  return 0;
}
