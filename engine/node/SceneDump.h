// The scene tree as text: one line for every node in drawing order, indented by depth, with its
// class or picture, tag, position, anchor, scale, rotation, opacity, tint, visibility, z-order
// and running actions. Numbers are rounded, so the text is the same on every machine; a diff of
// two dumps tells in words what moved, faded or changed its picture.
//
//   Sprite "HorseView_Bg.png" z=0 pos=(512,384) anchor=(0.5,0.5) scale=(1,1)
//     Sprite "more-apps.png" z=5 tag=7 pos=(964,708) ... opacity=150 hidden
//       actions: repeatForever[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]
#pragma once

#include <string>

#include "engine/node/Node.h"

namespace acre {

std::string dumpTree(const Node& root);

}  // namespace acre
