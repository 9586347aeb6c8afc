// Painting steps for the placeholder art: masks, outlines, blending and text.
// Everything here is plain arithmetic on the pixels, so the same input gives the same bytes.
#include "canvas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace acre::assetgen {

// Scales each channel towards black: f 1 keeps the colour, 0 gives black, and fractions are cut
// off, so 201 at f 0.5 becomes 100. Nothing is clamped, so f must stay within 0..1 for the result
// to remain a valid colour.
Rgb darker(Rgb c, float f) {
  return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

// Moves each channel the fraction f of its distance to 255: 55 at f 0.5 becomes 155. White stays
// white, and f 0 changes nothing.
Rgb lighter(Rgb c, float f) {
  return {static_cast<int>(c.r + (255 - c.r) * f), static_cast<int>(c.g + (255 - c.g) * f),
          static_cast<int>(c.b + (255 - c.b) * f)};
}

// Overwrites the pixel, alpha included. Unlike blend it checks no bounds, so the caller must keep
// x and y inside the canvas and the channels within 0..255.
void Canvas::set(int x, int y, Rgb c, uint8_t a) {
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = static_cast<uint8_t>(c.r);
  p[1] = static_cast<uint8_t>(c.g);
  p[2] = static_cast<uint8_t>(c.b);
  p[3] = a;
}

// Pixels outside the canvas are ignored, which lets the callers paint shapes and text that
// overhang its edges without clipping them first.
void Canvas::blend(int x, int y, Rgb c, float alpha) {
  if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
  if (alpha > 1) alpha = 1;
  uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  float da = p[3] / 255.0f;
  // The "over" rule: what the new colour leaves uncovered still shows the old one. With alpha and
  // da both 0.5, oa is 0.75.
  float oa = alpha + da * (1 - alpha);
  if (oa <= 0) return;
  auto mix = [&](int src, uint8_t dst) {
    // The stored colour is straight, so the weighted sum is divided by the resulting alpha. In the
    // 0.5 and 0.5 case the weights are 0.5 and 0.25 over 0.75, two thirds new and one third old.
    // Over an empty pixel da is 0 and the source colour comes through unchanged; without the
    // division soft edges would darken.
    float v = (src * alpha + dst * da * (1 - alpha)) / oa;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void blendOver(Canvas& dst, const Canvas& src, int ox, int oy, float alpha, bool flip, bool vflip) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      // Mirroring changes the pixel read, not the place written, so the picture keeps its corner:
      // in a source 10 wide, x 0 reads column 9.
      int sx = flip ? src.width - 1 - x : x;
      int sy = vflip ? src.height - 1 - y : y;
      const uint8_t* q = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
      if (q[3] > 0) dst.blend(ox + x, oy + y, Rgb{q[0], q[1], q[2]}, q[3] / 255.0f * alpha);
    }
  }
}

// The 16 samples of a pixel lie at 0.125, 0.375, 0.625 and 0.875 along each axis, so coverage
// moves in steps of 1/16 and 8 hits give 0.5. The test runs 16 times per pixel, which makes its
// cost matter on large pictures.
Mask rasterize(int w, int h, const Inside& inside) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
        }
      }
      m.cover[static_cast<size_t>(y) * w + x] = hits / 16.0f;
    }
  }
  return m;
}

// The minimum over a square is taken as a pass along the rows and then one down the columns of
// that result. For r 2 this reads 10 values per pixel in place of 25, with the same outcome.
Mask erode(const Mask& m, int r) {
  Mask rows(m.width, m.height);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      float v = 1;
      for (int k = -r; k <= r; ++k) {
        int xx = x + k;
        // Beyond the mask counts as empty, so a shape that touches the picture's edge is eroded
        // there too and gets its outline along that edge.
        v = std::min(v, (xx < 0 || xx >= m.width) ? 0.0f : m.at(xx, y));
      }
      rows.cover[static_cast<size_t>(y) * m.width + x] = v;
    }
  }
  Mask out(m.width, m.height);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      float v = 1;
      for (int k = -r; k <= r; ++k) {
        int yy = y + k;
        v = std::min(v, (yy < 0 || yy >= m.height) ? 0.0f : rows.at(x, yy));
      }
      out.cover[static_cast<size_t>(y) * m.width + x] = v;
    }
  }
  return out;
}

// The mask must be at least as large as the canvas, since it is read at every canvas pixel. With
// thickness 0 the fill has the same coverage as the outline beneath it. With alpha below 1 the
// outline colour shows through the fill.
void paintShape(Canvas& c, const Mask& m, Rgb fill, Rgb outline, int thickness, float alpha) {
  Mask inner = thickness > 0 ? erode(m, thickness) : m;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      float all = m.at(x, y);
      if (all <= 0) continue;
      float in = inner.at(x, y);
      // Outline first, then the fill over it, so the fill's soft edge meets the outline.
      c.blend(x, y, outline, all * alpha);
      c.blend(x, y, fill, in * alpha);
    }
  }
}

bool Font::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  info_.assign(sizeof(stbtt_fontinfo), 0);
  // The font info keeps a pointer into the bytes of data_, so data_ must not change or be
  // reallocated while the font is in use.
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  if (data_.empty() ||
      !stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    // Clearing the bytes is what makes loaded() false, so measure and draw then do nothing.
    data_.clear();
    return false;
  }
  return true;
}

// Each byte is taken as one code point, so a multi-byte UTF-8 character counts as several. The
// cast to unsigned char keeps bytes above 127 from turning negative.
float Font::measure(const std::string& text, float px) const {
  if (!loaded()) return 0;
  auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  float scale = stbtt_ScaleForPixelHeight(info, px);
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv = 0;
    int lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<unsigned char>(text[i]), &adv, &lsb);
    width += adv * scale;
    if (i + 1 < text.size()) {
      width += scale * stbtt_GetCodepointKernAdvance(info, static_cast<unsigned char>(text[i]),
                                                     static_cast<unsigned char>(text[i + 1]));
    }
  }
  return width;
}

void Font::draw(Canvas& c, const std::string& text, float cx, float cy, float px, Rgb colour,
                Rgb halo) const {
  if (!loaded() || text.empty()) return;
  auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  float scale = stbtt_ScaleForPixelHeight(info, px);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  // Descent is negative and y runs down. With ascent 800, descent -200 and scale 0.05, the
  // baseline is cy + 15, so the line reaches from cy - 25 to cy + 25.
  float baseline = cy + (ascent + descent) * scale / 2;
  // Coverage of the whole string first, so the halo can be drawn under all glyphs.
  int tw = static_cast<int>(std::ceil(measure(text, px))) + 4;
  int th = static_cast<int>(std::ceil(px * 1.4f)) + 4;
  int ox = static_cast<int>(std::floor(cx - tw / 2.0f));
  int oy = static_cast<int>(std::floor(baseline - ascent * scale)) - 2;
  Mask m(tw, th);
  // The pen starts two pixels in, half of the four added to the width, which leaves room for the
  // halo on the left.
  float pen = 2;
  for (size_t i = 0; i < text.size(); ++i) {
    int ch = static_cast<unsigned char>(text[i]);
    int adv = 0;
    int lsb = 0;
    stbtt_GetCodepointHMetrics(info, ch, &adv, &lsb);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(info, ch, scale, scale, &x0, &y0, &x1, &y1);
    int gw = x1 - x0;
    int gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
      stbtt_MakeCodepointBitmap(info, glyph.data(), gw, gh, gw, scale, scale, ch);
      int gx = static_cast<int>(std::lround(pen)) + x0;
      // y0 is measured from the baseline and is negative above it; taking off oy turns the row
      // into one of the mask's.
      int gy = static_cast<int>(std::lround(baseline)) - oy + y0;
      for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
          int mx = gx + x;
          int my = gy + y;
          if (mx < 0 || my < 0 || mx >= tw || my >= th) continue;
          float& v = m.cover[static_cast<size_t>(my) * tw + mx];
          // Coverage is added and capped at 1, so glyphs that touch or overlap through kerning
          // join without a gap.
          v = std::min(1.0f, v + glyph[static_cast<size_t>(y) * gw + x] / 255.0f);
        }
      }
    }
    pen += adv * scale;
    if (i + 1 < text.size()) {
      pen +=
          scale * stbtt_GetCodepointKernAdvance(info, ch, static_cast<unsigned char>(text[i + 1]));
    }
  }
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      // The largest coverage among the pixel and its eight neighbours widens the text by one pixel
      // on each side, which forms the halo.
      float h = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int xx = x + dx;
          int yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < tw && yy < th) h = std::max(h, m.at(xx, yy));
        }
      }
      c.blend(ox + x, oy + y, halo, h * 0.85f);
    }
  }
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) c.blend(ox + x, oy + y, colour, m.at(x, y));
  }
}

}  // namespace acre::assetgen
