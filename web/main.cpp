// pawsprint in the browser: the page (page/index.html) loads this program with the data package
// and the save folder read from IndexedDB, then the game runs one step per animation frame.
#include <emscripten.h>

#include <memory>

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

}  // namespace

// Called by the page when it turns to portrait (1) or back to landscape (0).
extern "C" EMSCRIPTEN_KEEPALIVE void pawsprint_set_portrait(int portrait) {
  if (program()) {
    program()->setPortrait(portrait != 0);
  }
}

int main() {
  program() = std::make_unique<web::WebProgram>();
  if (!program()->start()) {
    EM_ASM({
      if (Module.failed) Module.failed();
    });
    return 1;
  }
  EM_ASM({
    if (Module.started) Module.started();
  });
  // Driven by the page's animation frames; main returns and the runtime stays.
  emscripten_set_main_loop_arg(&frame, program().get(), 0, false);
  return 0;
}
