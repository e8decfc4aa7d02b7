/*
 * Gives scenes and layers the design area's size at construction; Layer::create also runs init on
 * the finished object.
 */
#include "engine/scene/scene.h"

namespace engine {

Scene::Scene() {
  setContentSize(designSize());
}

std::shared_ptr<Scene> Scene::create() {
  return std::make_shared<Scene>();
}

Layer::Layer() {
  setContentSize(designSize());
}

std::shared_ptr<Layer> Layer::create() {
  auto layer = std::make_shared<Layer>();
  layer->init();
  return layer;
}

}  // namespace engine
