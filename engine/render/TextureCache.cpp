// The texture cache: each picture is read once and shared by every sprite that shows it.
// A picture that cannot be read is replaced by a magenta and black checkerboard, cached under
// the picture's name so that its error line is written once, even after the cache is emptied.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileLocator.h"

namespace acre {

namespace {

Image checkerboard() {
  constexpr int kSize = TextureCache::kPlaceholderSize;
  constexpr int kSquare = 8;
  constexpr Color4B kMagenta{255, 0, 255, 255};
  constexpr Color4B kDark{0, 0, 0, 255};
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      image.set(x, y, ((x / kSquare + y / kSquare) % 2 == 0) ? kMagenta : kDark);
    }
  }
  return image;
}

}  // namespace

TexturePtr TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (auto it = failed_.find(name); it != failed_.end()) {
    textures_.emplace(name, it->second);
    return it->second;
  }

  TexturePtr texture;
  const AssetBytes png = files_.read(name);
  if (png.ok()) {
    std::string why;
    if (auto image = decodePng(png.data(), png.size(), &why)) {
      texture = Texture::fromPicture(name, std::move(*image));
    } else {
      logError("unreadable picture: " + name + ": " + why);
    }
  } else {
    logAssetProblem("picture", name, png.status, png.why);
  }
  if (!texture) {
    texture = std::make_shared<Texture>(name, checkerboard(), true);
    failed_.emplace(name, texture);
  }
  textures_.emplace(name, texture);
  return texture;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A placeholder is held here and in the list of pictures that could not be read.
    if (it->second.use_count() == (it->second->isPlaceholder() ? 2 : 1)) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::releaseUnusedPictures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1 && !it->second->isPlaceholder()) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace acre
