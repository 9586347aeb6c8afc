// The null renderer's read-back: a blank, transparent picture of the target's size.
#include "engine/render/Renderer.h"

#include "engine/render/Texture.h"

namespace acre {

std::optional<Image> NullRenderer::readTexture(const Texture& target) {
  return Image(target.width(), target.height());
}

}  // namespace acre
