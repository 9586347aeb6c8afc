// Render targets: a draw list of the nodes visited between begin() and end(), drawn into the
// target's texture by the renderer, and saved to a file on the next render.
#include "engine/node/RenderTarget.h"

#include "engine/node/Node.h"
#include "engine/node/NodeContext.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"

namespace acre {

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  return std::make_shared<RenderTarget>(width, height);
}

RenderTarget::RenderTarget(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      texture_(std::make_shared<Texture>("render-target", width_, height_)) {
  list_.viewport = Size(static_cast<float>(width_), static_cast<float>(height_));
  list_.clear = Color4B{0, 0, 0, 0};
}

void RenderTarget::begin() {
  list_.clearQuads();
  drawing_ = true;
  cleared_ = true;
}

void RenderTarget::visit(Node& node) {
  if (!drawing_) begin();
  DrawContext ctx{list_};
  const Node* parent = node.getParent();
  node.visit(ctx, parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
}

void RenderTarget::end() {
  if (!drawing_) return;
  drawing_ = false;
  if (NodeContext* context = NodeContext::current()) {
    if (Renderer* renderer = context->renderer()) {
      renderer->drawToTexture(*texture_, list_, cleared_);
    }
  }
  // Kept for a renderer that has to make the texture again (a lost GL context), or that comes
  // after the drawing.
  texture_->keepDrawing(list_, cleared_);
  cleared_ = false;
  list_.clearQuads();
}

void RenderTarget::saveToFile(const std::string& fileName) {
  NodeContext* context = NodeContext::current();
  if (!context) {
    saveState_ = SaveState::kFailed;
    return;
  }
  saveState_ = SaveState::kPending;
  context->queueSave(shared_from_this(), fileName);
}

}  // namespace acre
