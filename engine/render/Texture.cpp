// Textures: a picture's pixels and size, or the size of a render target whose pixels live on
// the renderer's side, with the drawing that made them.
#include "engine/render/Texture.h"

#include <algorithm>

namespace acre {

Texture::Texture(std::string name, Image image, bool placeholder)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      placeholder_(placeholder),
      image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

void Texture::keepDrawing(const DrawList& list, bool cleared) {
  if (cleared || !drawing_) {
    drawing_ = std::make_shared<TextureDrawing>();
    drawing_->list.viewport = list.viewport;
    drawing_->list.clear = list.clear;
  }
  TextureDrawing& d = *drawing_;
  d.list.quads.reserve(d.list.quads.size() + list.quads.size());
  const Texture* last = nullptr;
  for (const Quad& quad : list.quads) {
    // A texture drawn into itself needs nothing kept: it lives as long as its drawing.
    if (quad.texture && quad.texture != this && quad.texture != last) {
      std::shared_ptr<const Texture> source = quad.texture->weak_from_this().lock();
      if (!source) continue;
      if (std::find(d.sources.begin(), d.sources.end(), source) == d.sources.end()) {
        d.sources.push_back(std::move(source));
      }
      last = quad.texture;
    }
    d.list.quads.push_back(quad);
  }
}

}  // namespace acre
