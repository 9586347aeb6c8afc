// A picture that sprites draw: its size in pixels (= points), its pixels until the renderer has
// uploaded them, and the renderer's handle. Sprites share a texture through a shared_ptr.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/image/Image.h"

namespace acre {

// What a renderer keeps for a texture on its side (a GL texture name, say).
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
};

class Texture {
 public:
  // A picture texture; `placeholder` marks the stand-in for a missing or unreadable picture.
  Texture(std::string name, Image image, bool placeholder = false);
  // A texture whose pixels live only on the renderer's side (a render target's).
  Texture(std::string name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isPlaceholder() const { return placeholder_; }

  // The pixels, while the texture still has them on this side.
  const Image* image() const { return image_ ? &*image_ : nullptr; }
  void dropImage() const { image_.reset(); }

  GpuTexture* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuTexture> gpu) const { gpu_ = std::move(gpu); }

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  bool placeholder_ = false;
  mutable std::optional<Image> image_;
  mutable std::unique_ptr<GpuTexture> gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace acre
