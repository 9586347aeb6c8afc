// The root of a screen's node tree. The director runs one scene at a time.
#pragma once

#include <memory>
#include <string_view>

#include "engine/node/Layer.h"
#include "engine/node/Node.h"

namespace acre {

class Scene : public Node {
 public:
  Scene();
  static std::unique_ptr<Scene> create();

  std::string_view className() const override { return "Scene"; }
  // The class of the scene's first child (its layer), as the journal names the scene.
  std::string_view layerName() const;
};

// A new scene holding one new layer of class T; nothing when the layer's set-up fails.
template <class T>
std::unique_ptr<Scene> createSceneWith() {
  auto layer = createLayer<T>();
  if (!layer) return nullptr;
  auto scene = Scene::create();
  scene->addChild(std::move(layer));
  return scene;
}

}  // namespace acre
