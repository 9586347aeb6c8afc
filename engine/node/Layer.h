// A full-window node: content size = the window, anchor at the centre, placed by its lower-left
// corner, so a layer at (0, 0) covers the screen and scales and turns about its centre.
// Game screens, activities and overlays derive from it and do their set-up in init().
#pragma once

#include <memory>

#include "engine/node/Node.h"

namespace acre {

class Layer : public Node {
 public:
  Layer();
  static std::unique_ptr<Layer> create();

  std::string_view className() const override { return "Layer"; }

  // The engine layer's own set-up; a derived class calls it first and fails when it fails.
  virtual bool init();
};

// Allocates a layer, runs its set-up and returns it; nothing when the set-up fails.
template <class T>
std::unique_ptr<T> createLayer() {
  auto layer = std::make_unique<T>();
  if (!layer->init()) return nullptr;
  return layer;
}

}  // namespace acre
