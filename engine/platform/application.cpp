/*
 * Keeps one process-wide pointer to the latest constructed application; a destructor clears it
 * only while it still names that object.
 */
#include "engine/platform/application.h"

namespace engine {
namespace {

Application*& current() {
  static Application* application = nullptr;
  return application;
}

}  // namespace

Application::Application() {
  current() = this;
}

Application::~Application() {
  if (current() == this) {
    current() = nullptr;
  }
}

Application* Application::instance() {
  return current();
}

}  // namespace engine
