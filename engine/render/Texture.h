// A picture that sprites draw: its size in pixels (= points), its pixels, and the renderer's
// handle. Sprites share a texture through a shared_ptr. The pixels stay on this side after the
// upload, and a render target's texture keeps what was drawn into it, so that a renderer that
// has lost its GL context makes the texture again from here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/DrawList.h"

namespace acre {

// What a renderer keeps for a texture on its side (a GL texture name, say).
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
};

class Texture;

// What has been drawn into a render target's texture since it was last cleared, with the
// textures that drawing shows (kept alive with it, so the drawing can be made again after the
// sprites that showed them are gone).
struct TextureDrawing {
  DrawList list;
  std::vector<std::shared_ptr<const Texture>> sources;
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // A picture texture; `placeholder` marks the stand-in for a missing or unreadable picture.
  Texture(std::string name, Image image, bool placeholder = false);
  // A texture whose pixels live only on the renderer's side (a render target's).
  Texture(std::string name, int width, int height);
  // A picture read from a file. A large picture whose margins are wholly empty (every channel
  // 0, as a map-sized shade around one spot) keeps only the part inside them with an empty rim
  // of one pixel, on this side and on the GPU's; it draws exactly as the whole picture, since
  // sampling clamps to that empty rim. Other pictures keep every pixel.
  static std::shared_ptr<Texture> fromPicture(std::string name, Image picture);
  // How a PNG file is read: row by row twice, once to find the part kept and once to keep it,
  // never holding the pixels of a picture that is cut down (the worker's way, where memory
  // counts more than time); or whole at once and then cut (the game thread's way, where a frame
  // cannot wait for a second reading).
  enum class Reading { RowByRow, Whole };
  // The same from a PNG file's bytes. Null when the file does not decode, with the reason in
  // `why` when given.
  static std::shared_ptr<Texture> fromPng(std::string name, const std::string& png,
                                          std::string* why = nullptr,
                                          Reading reading = Reading::RowByRow);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isPlaceholder() const { return placeholder_; }

  // The pixels, while the texture still has them on this side: those of keptPart().
  const Image* image() const { return image_ ? &*image_ : nullptr; }
  // A picture (pixels here or in its file), not a render target's texture.
  bool isPicture() const { return image_.has_value() || file_ != nullptr; }

  // The PNG file a picture was read from. A picture that keeps it lets go of its pixels once
  // the renderer has them (releasePixels), and decodes them again from it when a renderer needs
  // them once more (a new GL context): a few compressed bytes in place of the pixels.
  void keepFile(std::shared_ptr<const std::string> png) { file_ = std::move(png); }
  bool hasFile() const { return file_ != nullptr; }
  // The bytes this side holds for it: pixels and file.
  size_t bytesHeld() const {
    return (image_ ? image_->rgba.size() : 0) + (file_ ? file_->size() : 0);
  }
  // The pixels, decoded again from the file when they were let go; null when neither is there
  // or the file no longer decodes.
  const Image* pixels() const;
  // Lets go of the pixels when the file can give them back.
  void releasePixels() const {
    if (file_) image_.reset();
  }
  // Where the kept pixels lie in the picture, in pixels from its top-left corner: the whole
  // picture unless its empty margins were left out.
  Rect keptPart() const { return Rect(keptX_, keptY_, keptWidth_, keptHeight_); }
  // Texture coordinates on the kept pixels of a point of the picture (pixels from the top-left);
  // beyond the kept part they run past 0 and 1.
  float u(float pictureX) const { return (pictureX - keptX_) / keptWidth_; }
  float v(float pictureY) const { return (pictureY - keptY_) / keptHeight_; }
  void dropImage() const { image_.reset(); }

  // The drawing of a render target's texture; null for a picture, or a target not drawn yet.
  const TextureDrawing* drawing() const { return drawing_.get(); }
  // Keeps `list`, just drawn into this texture: in place of the drawing so far when the texture
  // was cleared first, after it otherwise. Quads showing a texture that is not shared (made
  // outside a shared_ptr) cannot be kept alive, and are left out.
  void keepDrawing(const DrawList& list, bool cleared);

  GpuTexture* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuTexture> gpu) const { gpu_ = std::move(gpu); }

 private:
  // A texture keeping `kept`, the pixels of `part` of a width x height picture.
  static std::shared_ptr<Texture> cut(std::string name, Image kept, int width, int height,
                                      const Rect& part);

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  bool placeholder_ = false;
  float keptX_ = 0, keptY_ = 0;
  float keptWidth_ = 1, keptHeight_ = 1;  // never 0: texture coordinates divide by them
  mutable std::optional<Image> image_;
  std::shared_ptr<const std::string> file_;
  std::shared_ptr<TextureDrawing> drawing_;
  mutable std::unique_ptr<GpuTexture> gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace acre
