// An RGBA picture in memory with the few painting steps the placeholder art needs:
// anti-aliased shape masks, outlines by erosion, "over" blending and text in a TrueType font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace acre::assetgen {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

Rgb darker(Rgb c, float f);
Rgb lighter(Rgb c, float f);

// Straight (not premultiplied) RGBA, rows from the top.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  // Blends one colour over the pixel with the given coverage 0..1 and opacity 0..1.
  void blend(int x, int y, Rgb c, float alpha);
  void set(int x, int y, Rgb c, uint8_t a);
};

// Blends the source over the destination with its corner at (ox, oy), mirrored if asked.
void blendOver(Canvas& dst, const Canvas& src, int ox = 0, int oy = 0, float alpha = 1,
               bool flip = false, bool vflip = false);

// Coverage 0..1 per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> cover;
  Mask(int w, int h) : width(w), height(h), cover(static_cast<size_t>(w) * h, 0.0f) {}
  float at(int x, int y) const { return cover[static_cast<size_t>(y) * width + x]; }
};

// Inside test in pixel coordinates (x right, y down, pixel centres at +0.5).
using Inside = std::function<bool(float x, float y)>;

// Samples the test 4 x 4 times per pixel.
Mask rasterize(int w, int h, const Inside& inside);
// Shrinks a mask by r pixels (a square window), so mask minus eroded is an outline.
Mask erode(const Mask& m, int r);
// Paints a filled shape with a darker outline of the given thickness.
void paintShape(Canvas& c, const Mask& m, Rgb fill, Rgb outline, int thickness, float alpha = 1);

// A TrueType font file, loaded once and shared read-only between threads.
class Font {
 public:
  bool load(const std::string& path);
  bool loaded() const { return !data_.empty(); }
  // Width in pixels of the text at the given pixel height.
  float measure(const std::string& text, float px) const;
  // Draws the text centred at (cx, cy) with a one-pixel halo in the halo colour.
  void draw(Canvas& c, const std::string& text, float cx, float cy, float px, Rgb colour,
            Rgb halo) const;

 private:
  std::vector<unsigned char> data_;
  std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
};

}  // namespace acre::assetgen
