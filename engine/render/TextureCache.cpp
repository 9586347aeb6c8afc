// The texture cache: each picture is read once and shared by every sprite that shows it.
// A picture that cannot be read is replaced by a magenta and black checkerboard, cached under
// the picture's name so that its error line is written once, even after the cache is emptied.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/Worker.h"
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

TextureCache::Decoded TextureCache::decode(const std::string& name, std::string png,
                                           Texture::Reading reading) {
  Decoded decoded;
  if ((decoded.texture = Texture::fromPng(name, png, &decoded.why, reading))) {
    // Its pixels can go once uploaded: the file gives them back.
    decoded.texture->keepFile(std::make_shared<const std::string>(std::move(png)));
  }
  return decoded;
}

TextureCache::Decoded& TextureCache::finish(Ahead& ahead) {
  if (!ahead.done) ahead.done = ahead.pending.get();
  return *ahead.done;
}

TexturePtr TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (auto it = failed_.find(name); it != failed_.end()) {
    textures_.emplace(name, it->second);
    return it->second;
  }

  TexturePtr texture;
  std::optional<Decoded> decoded;
  std::erase(toDecode_, name);  // read here, not again on the worker
  if (auto ahead = ahead_.find(name); ahead != ahead_.end()) {
    decoded = std::move(finish(ahead->second));
    ahead_.erase(ahead);
  } else if (AssetBytes png = files_.read(name); png.ok()) {
    decoded = decode(name, std::move(png.bytes), Texture::Reading::Whole);
  } else {
    logAssetProblem("picture", name, png.status, png.why);
  }
  if (decoded) {
    texture = std::move(decoded->texture);
    if (!texture) logError("unreadable picture: " + name + ": " + decoded->why);
  }
  if (!texture) {
    texture = std::make_shared<Texture>(name, checkerboard(), true);
    failed_.emplace(name, texture);
  }
  textures_.emplace(name, texture);
  return texture;
}

void TextureCache::decodeAhead(const std::vector<std::string>& names) {
  ahead_.clear();
  toDecode_.clear();
  if (worker_) toDecode_ = names;
}

void TextureCache::startDecodingAhead() {
  if (toDecode_.empty()) return;
  const std::vector<std::string> names = std::move(toDecode_);
  toDecode_.clear();
  for (const std::string& name : names) {
    if (textures_.count(name) || ahead_.count(name)) continue;
    AssetBytes png = files_.read(name);
    if (!png.ok()) continue;
    // The job owns its copy of the name and the bytes; it touches nothing else.
    auto job = [name, png = std::move(png.bytes)]() mutable {
      return decode(name, std::move(png), Texture::Reading::RowByRow);
    };
    ahead_[name].pending = worker_->run(std::move(job));
  }
}

TexturePtr TextureCache::nextDecodedAhead() {
  for (auto& [name, ahead] : ahead_) {
    if (ahead.givenOut || (!ahead.done && !Worker::isReady(ahead.pending))) continue;
    ahead.givenOut = true;
    if (TexturePtr texture = finish(ahead).texture) return texture;
  }
  return nullptr;
}

std::vector<std::string> TextureCache::names() const {
  std::vector<std::string> names;
  names.reserve(textures_.size());
  for (const auto& entry : textures_) names.push_back(entry.first);
  return names;
}

size_t TextureCache::bytesHeld() const {
  size_t bytes = 0;
  for (const auto& entry : textures_) bytes += entry.second->bytesHeld();
  for (const auto& entry : ahead_) {
    if (entry.second.done && entry.second.done->texture) {
      bytes += entry.second.done->texture->bytesHeld();
    }
  }
  return bytes;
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
