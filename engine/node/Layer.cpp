// Layers: full-window nodes placed by their lower-left corner that turn and scale about their
// centre.
#include "engine/node/Layer.h"

#include "engine/node/NodeContext.h"

namespace acre {

namespace {

Size windowSize() {
  const NodeContext* context = NodeContext::current();
  return context ? context->winSize() : Size(1024, 768);
}

}  // namespace

Layer::Layer() {
  setContentSize(windowSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

std::unique_ptr<Layer> Layer::create() {
  return createLayer<Layer>();
}

bool Layer::init() {
  return true;
}

}  // namespace acre
