// Collects quads while the node tree is visited.
#pragma once

#include "engine/render/DrawList.h"

namespace acre {

struct DrawContext {
  DrawList& list;
};

}  // namespace acre
