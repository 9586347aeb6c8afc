// Reading a band of a target's rows, for renderers that read targets only whole; the null
// renderer's read-back: a blank, transparent picture of the target's size.
#include "engine/render/Renderer.h"

#include <cstring>

#include "engine/render/Texture.h"

namespace acre {

std::optional<Image> Renderer::readTextureRows(const Texture& target, int firstRow, int rowCount) {
  if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > target.height()) return std::nullopt;
  std::optional<Image> whole = readTexture(target);
  if (!whole || whole->height != target.height()) return std::nullopt;
  Image band(whole->width, rowCount);
  const size_t rowBytes = static_cast<size_t>(whole->width) * 4;
  std::memcpy(band.rgba.data(), whole->rgba.data() + static_cast<size_t>(firstRow) * rowBytes,
              static_cast<size_t>(rowCount) * rowBytes);
  return band;
}

std::optional<Image> NullRenderer::readTexture(const Texture& target) {
  return Image(target.width(), target.height());
}

}  // namespace acre
