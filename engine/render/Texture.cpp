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

// The box of the pixels of a w x h picture that are not wholly empty (every channel 0), fed
// one row at a time from the top.
class FilledBox {
 public:
  FilledBox(int w, int h) : w_(w), h_(h), left_(w), top_(h) {}

  void add(const uint8_t* row, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < w_; ++x) {
      const uint8_t* p = row + x * 4;
      if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) return;
    left_ = std::min(left_, first);
    right_ = std::max(right_, last);
    top_ = std::min(top_, y);
    bottom_ = y;
  }

  // The part the picture keeps: the box with one empty pixel around, where the picture has
  // room for it; the whole picture when that saves too little.
  Rect kept() const {
    int left = left_, right = right_, top = top_, bottom = bottom_;
    if (right < 0) left = right = top = bottom = 0;  // all empty: one empty pixel stands for it
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, w_ - 1);
    bottom = std::min(bottom + 1, h_ - 1);
    const int keptW = right - left + 1, keptH = bottom - top + 1;
    const size_t keptPixels = static_cast<size_t>(keptW) * keptH;
    const size_t allPixels = static_cast<size_t>(w_) * h_;
    if (keptPixels * 4 > allPixels * 3 || (allPixels - keptPixels) * 4 < kMinSavedBytes) {
      return Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_));
    }
    return Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(keptW),
                static_cast<float>(keptH));
  }

 private:
  int w_, h_;
  int left_, right_ = -1, top_, bottom_ = -1;
};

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
  FilledBox box(w, h);
  for (int y = 0; y < h; ++y) box.add(picture.rgba.data() + static_cast<size_t>(y) * w * 4, y);
  const Rect kept = box.kept();
  if (kept.size.width == w && kept.size.height == h) {
    return std::make_shared<Texture>(std::move(name), std::move(picture));
  }
  return cut(std::move(name),
             part(picture, static_cast<int>(kept.origin.x), static_cast<int>(kept.origin.y),
                  static_cast<int>(kept.size.width), static_cast<int>(kept.size.height)),
             w, h, kept);
}

std::shared_ptr<Texture> Texture::fromPng(std::string name, const std::string& png,
                                          std::string* why, Reading reading) {
  const auto* data = reinterpret_cast<const uint8_t*>(png.data());
  if (reading == Reading::Whole) {
    std::optional<Image> picture = decodePng(data, png.size(), why);
    if (!picture) return nullptr;
    return fromPicture(std::move(name), std::move(*picture));
  }
  int w = 0, h = 0;
  std::optional<Rect> kept;
  {
    // A first reading row by row finds the box, holding one row; a picture too small to be
    // cut is read whole at once.
    PngRows rows(data, png.size());
    w = rows.width();
    h = rows.height();
    if (rows.ok() && static_cast<size_t>(w) * h * 4 >= kMinSavedBytes) {
      FilledBox box(w, h);
      int y = 0;
      for (const uint8_t* row; y < h && (row = rows.next()); ++y) box.add(row, y);
      if (y == h) kept = box.kept();
    }
  }
  if (kept && (kept->size.width != w || kept->size.height != h)) {
    // The second reading keeps only the box's pixels.
    std::optional<Image> pixels = decodePngPart(
        data, png.size(), static_cast<int>(kept->origin.x), static_cast<int>(kept->origin.y),
        static_cast<int>(kept->size.width), static_cast<int>(kept->size.height));
    if (pixels) return cut(std::move(name), std::move(*pixels), w, h, *kept);
    kept.reset();
  }
  std::optional<Image> picture = decodePng(data, png.size(), why);
  if (!picture) return nullptr;
  if (kept) return std::make_shared<Texture>(std::move(name), std::move(*picture));
  return fromPicture(std::move(name), std::move(*picture));
}

std::shared_ptr<Texture> Texture::cut(std::string name, Image kept, int width, int height,
                                      const Rect& part) {
  auto texture = std::make_shared<Texture>(std::move(name), std::move(kept));
  texture->width_ = width;
  texture->height_ = height;
  texture->keptX_ = part.origin.x;
  texture->keptY_ = part.origin.y;
  return texture;
}

const Image* Texture::pixels() const {
  if (image_ || !file_) return image();
  const auto* data = reinterpret_cast<const uint8_t*>(file_->data());
  const int left = static_cast<int>(keptX_), top = static_cast<int>(keptY_);
  const int w = static_cast<int>(keptWidth_), h = static_cast<int>(keptHeight_);
  if (left != 0 || top != 0 || w != width_ || h != height_) {
    // Only the kept part, row by row, where the file allows.
    PngRows rows(data, file_->size());
    if (rows.ok() && (rows.width() != width_ || rows.height() != height_)) return nullptr;
    if (rows.ok()) {
      image_ = decodePngPart(data, file_->size(), left, top, w, h);
      return image();
    }
  }
  std::optional<Image> picture = decodePng(data, file_->size());
  if (!picture || picture->width != width_ || picture->height != height_) return nullptr;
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
