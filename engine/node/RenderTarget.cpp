// Render targets: the drawing of the nodes visited between begin() and end(), drawn into the
// target's texture by the renderer, and saved to a file on the next render.
#include "engine/node/RenderTarget.h"

#include "engine/node/NodeContext.h"
#include "engine/render/Renderer.h"

namespace acre {

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  return std::make_shared<RenderTarget>(width, height);
}

RenderTarget::RenderTarget(int width, int height)
    : DrawTarget(Color4B{0, 0, 0, 0}),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      texture_(std::make_shared<Texture>("render-target", width_, height_)) {
  list_.viewport = size();
}

Size RenderTarget::size() const {
  return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void RenderTarget::present(bool cleared) {
  if (NodeContext* context = NodeContext::current()) {
    if (Renderer* renderer = context->renderer()) {
      renderer->drawToTexture(*texture_, list_, cleared);
    }
  }
  // Kept for a renderer that has to make the texture again (a lost GL context), or that comes
  // after the drawing.
  texture_->keepDrawing(list_, cleared);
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
