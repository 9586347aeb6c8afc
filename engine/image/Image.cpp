// RGBA pictures in memory and their PNG form: whole pictures read through libpng's simplified
// interface (which converts palette, grey and 16-bit files to 8-bit RGBA), rows read and
// written through its row interface with the same settings.
#include "engine/image/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/files/AtomicFile.h"
#include "engine/files/ReadFile.h"

namespace acre {

namespace {

// Pictures beyond this edge length, or whose pixels would take more than a phone can spare for
// one picture, are refused rather than allocated. A PNG file is never larger than its pixels
// by much, so the file itself is refused beyond the same size before it is read.
constexpr png_uint_32 kMaxEdge = 16384;

}  // namespace

Image::Image(int w, int h, Color4B fill) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

Color4B Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::set(int x, int y, Color4B c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

Image Image::flippedVertically() const {
  Image out;
  out.width = width;
  out.height = height;
  out.rgba.resize(rgba.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(height - 1 - y) * row,
                rgba.data() + static_cast<size_t>(y) * row, row);
  }
  return out;
}

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (data == nullptr || size == 0) return fail("empty");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return fail("not a PNG picture");
  if (png.width == 0 || png.height == 0 || png.width > kMaxEdge || png.height > kMaxEdge ||
      static_cast<uint64_t>(png.width) * png.height * 4 > kMaxPictureBytes) {
    png_image_free(&png);
    return fail("too large once decoded");
  }
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return fail("truncated or corrupt");
  }
  return image;
}

// libpng reports errors by a long jump back to the call that set it up: every call into it
// below is made from a function that has nothing to unwind, and gives false when it failed.
struct PngRows::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;

  static void read(png_structp png, png_bytep out, png_size_t length) {
    auto* self = static_cast<Png*>(png_get_io_ptr(png));
    if (length > self->size - self->at) png_error(png, "truncated");
    std::memcpy(out, self->data + self->at, length);
    self->at += length;
  }
  // Errors end the reading without a word (the caller says why); warnings are ignored.
  static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void quiet(png_structp, png_const_charp) {}

  // The header, and the conversions decodePng's simplified reader sets up for 8-bit RGBA out
  // of files of 8 bits a channel or fewer, in its order: expanded palette, grey and
  // transparency, grey made colour, an opaque alpha added where there is none, sRGB in and out.
  bool start() {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, this, &Png::read);
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) > 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
      return false;
    }
    const png_byte type = png_get_color_type(png, info);
    const bool alpha =
        (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (!alpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * 4;
  }

  bool row(uint8_t* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, out, nullptr);
    return true;
  }
};

PngRows::PngRows(const uint8_t* data, size_t size) : png_(std::make_unique<Png>()) {
  if (data == nullptr || size == 0) return;
  png_->data = data;
  png_->size = size;
  png_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Png::fail, &Png::quiet);
  if (png_->png) png_->info = png_create_info_struct(png_->png);
  if (!png_->info || !png_->start()) return;
  const png_uint_32 w = png_get_image_width(png_->png, png_->info);
  const png_uint_32 h = png_get_image_height(png_->png, png_->info);
  if (w == 0 || h == 0 || w > kMaxEdge || h > kMaxEdge ||
      static_cast<uint64_t>(w) * h * 4 > kMaxPictureBytes) {
    return;
  }
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  row_.resize(static_cast<size_t>(width_) * 4);
  ok_ = true;
}

PngRows::~PngRows() {
  if (png_->png) png_destroy_read_struct(&png_->png, png_->info ? &png_->info : nullptr, nullptr);
}

const uint8_t* PngRows::next() {
  if (!ok_ || rowsRead_ >= height_) return nullptr;
  if (!png_->row(row_.data())) {
    ok_ = false;
    return nullptr;
  }
  ++rowsRead_;
  return row_.data();
}

std::optional<Image> decodePngPart(const uint8_t* data, size_t size, int left, int top, int w,
                                   int h) {
  PngRows rows(data, size);
  if (!rows.ok() || left < 0 || top < 0 || w <= 0 || h <= 0 || left + w > rows.width() ||
      top + h > rows.height()) {
    return std::nullopt;
  }
  Image part;
  part.width = w;
  part.height = h;
  part.rgba.resize(static_cast<size_t>(w) * h * 4);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  for (int y = 0; y < top + h; ++y) {
    const uint8_t* row = rows.next();
    if (!row) return std::nullopt;
    if (y >= top) {
      std::memcpy(part.rgba.data() + static_cast<size_t>(y - top) * rowBytes, row + left * 4,
                  rowBytes);
    }
  }
  return part;
}

std::optional<Image> loadPng(const std::filesystem::path& file, std::string* error) {
  std::string bytes;
  if (!isOk(readRegularFile(file, kMaxPictureBytes, bytes, error))) return std::nullopt;
  return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// A PNG written row by row into a buffer that grows to the file's size, with what libpng's
// simplified writer sets for 8-bit RGBA (an sRGB chunk, its default filters and compression),
// so the bytes are the same as its; libpng's errors end a call by a long jump back to it.
struct PngEncoder::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> out;

  static void append(png_structp png, png_bytep data, png_size_t length) {
    auto* self = static_cast<Png*>(png_get_io_ptr(png));
    self->out.insert(self->out.end(), data, data + length);
  }
  static void flush(png_structp) {}
  static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
  static void quiet(png_structp, png_const_charp) {}

  Png() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Png::fail, &Png::quiet);
    if (png) info = png_create_info_struct(png);
  }
  ~Png() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

PngEncoder::PngEncoder(int width, int height)
    : png_(std::make_unique<Png>()), width_(width), height_(height) {
  png_structp png = png_->png;
  if (width <= 0 || height <= 0 || !png_->info || setjmp(png_jmpbuf(png))) {
    failed_ = true;
    return;
  }
  png_set_write_fn(png, png_.get(), &Png::append, &Png::flush);
  png_set_benign_errors(png, 0);
  png_set_IHDR(png, png_->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, png_->info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, png_->info);
}

PngEncoder::~PngEncoder() = default;

bool PngEncoder::addRows(const Image& band, bool bottomRowFirst) {
  if (failed_) return false;
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  if (band.width != width_ || band.height > rowsLeft() ||
      band.rgba.size() != rowBytes * static_cast<size_t>(band.height)) {
    failed_ = true;
    return false;
  }
  png_structp png = png_->png;
  if (setjmp(png_jmpbuf(png))) {
    failed_ = true;
    return false;
  }
  for (int y = 0; y < band.height; ++y) {
    const int row = bottomRowFirst ? band.height - 1 - y : y;
    png_write_row(png, band.rgba.data() + static_cast<size_t>(row) * rowBytes);
  }
  rowsWritten_ += band.height;
  return true;
}

std::vector<uint8_t> PngEncoder::finish() {
  if (failed_ || rowsLeft() != 0) return {};
  png_structp png = png_->png;
  if (setjmp(png_jmpbuf(png))) {
    failed_ = true;
    return {};
  }
  png_write_end(png, png_->info);
  failed_ = true;  // finished: nothing more goes in
  png_->out.shrink_to_fit();
  return std::move(png_->out);
}

std::vector<uint8_t> encodePng(const Image& image, bool bottomRowFirst) {
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    return {};
  }
  // One pass, holding about the file's size (room for the largest PNG the pixels could make
  // was as large as the pixels).
  PngEncoder png(image.width, image.height);
  if (!png.addRows(image, bottomRowFirst)) return {};
  return png.finish();
}

bool savePng(const std::filesystem::path& file, const Image& image) {
  const std::vector<uint8_t> bytes = encodePng(image);
  if (bytes.empty()) return false;
  return writeFileAtomically(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace acre
