// The game's singletons live from their first use to the end of the process; tests drop one to
// start over as after a restart.
#pragma once

#include <memory>

namespace pawsprint {

/// Holds the one instance of T; T::initialize() runs once, right after the instance is made.
template <typename T>
class SingletonSlot {
 public:
  /// The instance, made on first use by `make` (which returns a std::unique_ptr<T>).
  template <typename Make>
  static T* get(Make make) {
    std::unique_ptr<T>& instance = slot();
    if (!instance) {
      instance = make();
      instance->initialize();
    }
    return instance.get();
  }

  /// Destroys the instance; the next get() makes a fresh one.
  static void reset() { slot().reset(); }

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace pawsprint
