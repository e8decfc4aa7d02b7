/*
 * Keeps one scene factory per screen, indexed by the enum's value, and makes scenes on request. A
 * screen whose data is still missing gets a waiting scene that is handed the factory instead.
 */
#include "app/screen_registry.h"

#include <array>

#include "app/data_wait.h"
#include "app/screen_data.h"
#include "engine/core/data_parts.h"
#include "engine/core/log.h"

namespace pawsprint {
namespace {

std::array<SceneFactory, kScreenElements.size()>& factories() {
  // Built on first use, so registering works even during static initialisation.
  static std::array<SceneFactory, kScreenElements.size()> registered;
  return registered;
}

}  // namespace

void registerScreen(Screen screen, SceneFactory factory) {
  factories()[static_cast<std::size_t>(screen)] = std::move(factory);
}

std::shared_ptr<engine::Scene> makeScreenScene(Screen screen) {
  const SceneFactory& factory = factories()[static_cast<std::size_t>(screen)];
  if (!factory) {
    engine::log(engine::LogLevel::Warning, "app",
                std::string("no scene registered for ").append(elementsOf(screen).className));
    return nullptr;
  }
  if (!engine::dataPartsInPlace(dataPartsOf(screen))) {
    return sceneWaitingForData(screen, factory);  // its pictures are still on the way
  }
  return factory();
}

void clearScreenRegistry() {
  // Emptied slots make makeScreenScene log a warning and return nullptr until screens register
  // again.
  factories().fill(nullptr);
}

}  // namespace pawsprint
