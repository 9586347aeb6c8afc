// Where nodes are drawn: the screen (the director's frame) or a render texture. Both take the
// same calls:
//
//   target.begin();           // emptied, to be cleared to the target's clear colour
//   target.visit(node);       // the node with its visible children, in its place in the world
//   target.fill(colour);      // a colour over the whole target (the fade of a scene change)
//   target.end();             // handed to the renderer
//
// A target collects the quads of one drawing in a draw list; what end() does with it is the
// target's own: the screen draws it onto the surface, a render texture into its texture.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace acre {

class Node;

class DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  // The target's coordinate space: the screen's design points, a texture's pixels.
  virtual Size size() const = 0;

  // Starts a drawing: the list is emptied and the target will be cleared first.
  void begin();
  // Draws the node with its visible children, with its transform to the world, into the
  // target's coordinates (origin bottom-left). Starts a drawing if none is open.
  void visit(Node& node);
  // Covers the whole target with a colour (its alpha blends it over what is drawn).
  void fill(Color4B colour);
  // Ends the drawing and hands it to the renderer.
  void end();

  const DrawList& drawList() const { return list_; }

 protected:
  explicit DrawTarget(Color4B clear) { list_.clear = clear; }
  // What end() does with the drawing (list_): `cleared` when begin() came before it.
  virtual void present(bool cleared) = 0;

  DrawList list_;

 private:
  bool drawing_ = false;
  bool cleared_ = false;
};

}  // namespace acre
