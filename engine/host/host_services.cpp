/*
 * Clears the director and the picture cache both before the lent services go in and before they
 * come out.
 */
#include "engine/host/host_services.h"

#include "engine/audio/audio_engine.h"
#include "engine/host/host_bridge.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/store/settings_store.h"

namespace engine {

HostServices::HostServices(Lent services) : store_(services.store) {
  Director::instance().reset();
  PictureCache::instance().clear();
  setSettingsStore(&store_);
  setAudioEngine(services.audio);
  setHostBridge(services.bridge);
}

HostServices::~HostServices() {
  Director::instance().reset();
  PictureCache::instance().clear();
  // Follows the reset so that anything a scene saved while stopping is flushed too.
  store_.flush();
  setHostBridge(nullptr);
  setAudioEngine(nullptr);
  setSettingsStore(nullptr);
}

}  // namespace engine
