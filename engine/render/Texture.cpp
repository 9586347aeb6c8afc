// Textures: a picture's pixels and size, or the size of a render target whose pixels live on
// the renderer's side, with the drawing that made them.
#include "engine/render/Texture.h"

#include <algorithm>

namespace acre {

namespace {

// Pictures are worth cutting down only when that saves much: at least a quarter of the pixels
// and a quarter of a megabyte (the level map's foreground, 2048 x 768, keeps two thirds).
constexpr size_t kMinSavedBytes = 256 * 1024;

float side(int pixels) {
  return pixels > 0 ? static_cast<float>(pixels) : 1.0f;
}

// The w x h pixels of the picture from (left, top).
Image part(const Image& picture, int left, int top, int w, int h) {
  Image kept(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* from =
        picture.rgba.data() + (static_cast<size_t>(top + y) * picture.width + left) * 4;
    std::copy(from, from + static_cast<size_t>(w) * 4,
              kept.rgba.data() + static_cast<size_t>(y) * w * 4);
  }
  return kept;
}

}  // namespace

Texture::Texture(std::string name, Image image, bool placeholder)
    : name_(std::move(name)),
      width_(image.width),
      height_(image.height),
      placeholder_(placeholder),
      keptWidth_(side(image.width)),
      keptHeight_(side(image.height)),
      image_(std::move(image)) {}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      keptWidth_(side(width)),
      keptHeight_(side(height)) {}

std::shared_ptr<Texture> Texture::fromPicture(std::string name, Image picture) {
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || picture.rgba.size() != static_cast<size_t>(w) * h * 4) {
    return std::make_shared<Texture>(std::move(name), std::move(picture));
  }
  // The box of the pixels that are not wholly empty.
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = picture.rgba.data() + static_cast<size_t>(y) * w * 4;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + x * 4;
      if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) left = right = top = bottom = 0;  // all empty: one empty pixel stands for it
  // One empty pixel around, where the picture has room for it.
  left = std::max(left - 1, 0);
  top = std::max(top - 1, 0);
  right = std::min(right + 1, w - 1);
  bottom = std::min(bottom + 1, h - 1);
  const int keptW = right - left + 1, keptH = bottom - top + 1;
  const size_t keptPixels = static_cast<size_t>(keptW) * keptH;
  const size_t allPixels = static_cast<size_t>(w) * h;
  if (keptPixels * 4 > allPixels * 3 || (allPixels - keptPixels) * 4 < kMinSavedBytes) {
    return std::make_shared<Texture>(std::move(name), std::move(picture));
  }
  auto texture = std::make_shared<Texture>(std::move(name), part(picture, left, top, keptW, keptH));
  texture->width_ = w;
  texture->height_ = h;
  texture->keptX_ = static_cast<float>(left);
  texture->keptY_ = static_cast<float>(top);
  return texture;
}

const Image* Texture::pixels() const {
  if (image_ || !file_) return image();
  std::optional<Image> picture =
      decodePng(reinterpret_cast<const uint8_t*>(file_->data()), file_->size());
  if (!picture || picture->width != width_ || picture->height != height_) return nullptr;
  const int left = static_cast<int>(keptX_), top = static_cast<int>(keptY_);
  const int w = static_cast<int>(keptWidth_), h = static_cast<int>(keptHeight_);
  if (left == 0 && top == 0 && w == width_ && h == height_) {
    image_ = std::move(*picture);
  } else {
    image_ = part(*picture, left, top, w, h);
  }
  return image();
}

void Texture::keepDrawing(const DrawList& list, bool cleared) {
  if (cleared || !drawing_) {
    drawing_ = std::make_shared<TextureDrawing>();
    drawing_->list.viewport = list.viewport;
    drawing_->list.clear = list.clear;
  }
  TextureDrawing& d = *drawing_;
  d.list.reserveQuads(d.list.quadCount() + list.quadCount());
  for (const DrawRun& run : list.runs()) {
    // A texture drawn into itself needs nothing kept: it lives as long as its drawing.
    if (run.texture && run.texture != this) {
      std::shared_ptr<const Texture> source = run.texture->weak_from_this().lock();
      if (!source) continue;
      if (std::find(d.sources.begin(), d.sources.end(), source) == d.sources.end()) {
        d.sources.push_back(std::move(source));
      }
    }
    d.list.appendRun(list, run);
  }
}

}  // namespace acre
