// Textures: a picture's pixels and size, or the size of a render target whose pixels live on
// the renderer's side.
#include "engine/render/Texture.h"

namespace acre {

Texture::Texture(std::string name, Image image, bool placeholder)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      placeholder_(placeholder),
      image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

}  // namespace acre
