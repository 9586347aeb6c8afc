// Scenes: the root of a screen's tree, as large as the window, named after their layer.
#include "engine/node/Scene.h"

#include "engine/node/NodeContext.h"

namespace acre {

Scene::Scene() {
  const NodeContext* context = NodeContext::current();
  setContentSize(context ? context->winSize() : Size(1024, 768));
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

std::unique_ptr<Scene> Scene::create() {
  return std::make_unique<Scene>();
}

std::string_view Scene::layerName() const {
  const std::vector<Node*> children = getChildren();
  if (children.empty()) return className();
  return children.front()->className();
}

}  // namespace acre
