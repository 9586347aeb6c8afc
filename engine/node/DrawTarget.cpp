// Drawing targets: the quads of the nodes visited between begin() and end(), handed over at
// the end.
#include "engine/node/DrawTarget.h"

#include "engine/node/Node.h"
#include "engine/render/DrawContext.h"

namespace acre {

void DrawTarget::begin() {
  list_.viewport = size();
  list_.clearQuads();
  drawing_ = true;
  cleared_ = true;
}

void DrawTarget::visit(Node& node) {
  if (!drawing_) begin();
  DrawContext ctx{list_};
  const Node* parent = node.getParent();
  node.visit(ctx, parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
}

void DrawTarget::fill(Color4B c) {
  if (!drawing_) begin();
  const Size s = list_.viewport;
  Quad quad;
  quad.texture = nullptr;
  quad.blend = kBlendDefault;
  quad.v[0] = Vertex{0, 0, 0, 1, c};
  quad.v[1] = Vertex{s.width, 0, 1, 1, c};
  quad.v[2] = Vertex{0, s.height, 0, 0, c};
  quad.v[3] = Vertex{s.width, s.height, 1, 0, c};
  list_.add(quad);
}

void DrawTarget::end() {
  if (!drawing_) return;
  drawing_ = false;
  present(cleared_);
  cleared_ = false;
}

}  // namespace acre
