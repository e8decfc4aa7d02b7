// The process-wide services a host installs for the game, as one value: made once the host has
// its settings store, audio engine and host bridge, it starts the engine afresh (no scene, no
// cached picture of an earlier run) and installs the three; gone, it stops the scenes while the
// three are still there (a scene may save or play a sound on its way out), flushes the store and
// takes them out again in the reverse order. The desktop, the web host and the test harness all
// hold one; see engine/host/host_contract.h for the rest of what a host does.
#pragma once

namespace engine {

class AudioEngine;
class HostBridge;
class SettingsStore;

class HostServices {
 public:
  /// What the host lends; none is owned, each must outlive this value. A null audio engine or
  /// bridge installs the silent engine or the empty bridge; the store must be given.
  struct Lent {
    SettingsStore& store;
    AudioEngine* audio = nullptr;
    HostBridge* bridge = nullptr;
  };

  explicit HostServices(Lent services);
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;
  ~HostServices();

 private:
  SettingsStore& store_;
};

}  // namespace engine
