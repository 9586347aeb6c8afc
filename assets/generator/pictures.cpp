// The placeholder painter: every shape and scene drawing the manifest can name.
// Shapes are inside tests on a 4 x 4 sample grid; scene drawings are computed per pixel.
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "figures.h"
#include "geometry.h"

namespace acre::assetgen {
namespace {

// The table is built on the first call and shared from then on. Its keys are the colour families
// isKnownColour accepts, and paintPicture looks colours up with at(), which throws
// std::out_of_range for a name that is not here. The painters also fetch "wood", "brown" and
// "bone" by name, so those entries must stay.
const std::map<std::string, Rgb>& palette() {
  static const std::map<std::string, Rgb> p = {
      {"red", {220, 60, 50}},    {"orange", {240, 150, 40}},   {"yellow", {245, 210, 60}},
      {"green", {90, 180, 70}},  {"darkgreen", {40, 120, 50}}, {"blue", {60, 120, 220}},
      {"sky", {130, 195, 240}},  {"purple", {150, 90, 200}},   {"pink", {240, 140, 180}},
      {"brown", {150, 100, 55}}, {"wood", {190, 140, 80}},     {"tan", {215, 185, 135}},
      {"grey", {150, 150, 150}}, {"white", {240, 240, 240}},   {"black", {35, 35, 35}},
      {"skin", {240, 200, 160}}, {"straw", {230, 200, 100}},   {"bone", {235, 235, 215}},
      {"soil", {125, 85, 50}},   {"steel", {170, 180, 190}},   {"cream", {250, 240, 210}},
      {"teal", {40, 150, 155}},
  };
  return p;
}

// Shape names that take no parameters; isKnownShape compares against them in full. A name added
// here without its own branch in paintPicture or plainInside would be accepted and then leave the
// picture empty.
const char* const kPlainShapes[] = {
    "rect",        "rrect", "ellipse",    "disc",      "ring",
    "frame",       "hand",  "arrow-down", "arrow-up",  "arrow-left",
    "arrow-right", "star",  "cloud",      "tick",      "crack",
    "grass",       "wheel", "soft",       "drop",      "mask",
    "translucent", "flash", "rain",       "house",     "tree",
    "fence",       "shelf", "awning",     "landscape", "interior",
    "foreground",  "map",   "mapspots",   "skeleton",  "skeleton-mended",
    "none"};

// The level areas on the map, as the level screen places them (map coordinates).
constexpr float kLevelSpots[7][2] = {{188, 245}, {393, 552},  {937, 400}, {946, 193},
                                     {806, 630}, {1771, 250}, {1537, 590}};

// Returns ten corners as a flat x, y, x, y list for inPolygon. The first angle is -90 degrees,
// which is straight up because y grows downwards, and each step is 36 degrees, with the outer
// radius at even corners and the inner at odd ones.
std::vector<float> starPoints(float cx, float cy, float ro, float ri) {
  std::vector<float> pts;
  for (int i = 0; i < 10; ++i) {
    float a = static_cast<float>(-M_PI / 2 + i * M_PI / 5);
    float r = i % 2 == 0 ? ro : ri;
    pts.push_back(cx + r * std::cos(a));
    pts.push_back(cy + r * std::sin(a));
  }
  return pts;
}

// A 22nd of the shorter side, kept between 1 and 6 pixels: 100 x 60 gives 60 / 22 = 2, a 10 pixel
// icon is raised from 0 to 1, and from 132 pixels up it stays at 6.
int outlineFor(int w, int h) {
  return std::clamp(std::min(w, h) / 22, 1, 6);
}

// Builds the inside test that rasterize runs for a simple shape, in picture pixels. The returned
// lambdas copy what they need, since they are called after this function's locals are gone.
Inside plainInside(const std::string& shape, float w, float h) {
  float m = std::min(w, h);
  if (shape == "rect") return [](float, float) { return true; };
  if (shape == "rrect" || shape == "mask") {
    float r = m * 0.22f;
    return [=](float x, float y) { return inRoundRect(x, y, 0, 0, w, h, r); };
  }
  if (shape == "ellipse" || shape == "drop")
    return [=](float x, float y) { return inEllipse(x, y, w / 2, h / 2, w / 2, h / 2); };
  if (shape == "disc")
    return [=](float x, float y) { return inEllipse(x, y, w / 2, h / 2, m / 2, m / 2); };
  // The hole is narrower than the outer ellipse by 0.19 w on each side, and the same 0.19 w is
  // taken off its vertical radius, so the band is equally thick at the sides and at top and
  // bottom. For 100 x 200 the radii are 50 x 100 outside and 31 x 81 inside.
  if (shape == "ring") {
    return [=](float x, float y) {
      return inEllipse(x, y, w / 2, h / 2, w / 2, h / 2) &&
             !inEllipse(x, y, w / 2, h / 2, w * 0.31f, h / 2 - w * 0.19f);
    };
  }
  if (shape == "frame") {
    float b = m * 0.14f;
    return [=](float x, float y) { return x < b || y < b || x > w - b || y > h - b; };
  }
  // Three overlapping parts: the palm, one raised finger above it and a thumb sticking out at the
  // left.
  if (shape == "hand") {
    return [=](float x, float y) {
      return inRoundRect(x, y, 0.22f * w, 0.45f * h, 0.9f * w, 0.97f * h, 0.12f * w) ||
             inRoundRect(x, y, 0.4f * w, 0.03f * h, 0.62f * w, 0.6f * h, 0.11f * w) ||
             inEllipse(x, y, 0.2f * w, 0.62f * h, 0.16f * w, 0.09f * h);
    };
  }
  if (shape.rfind("arrow-", 0) == 0) {
    std::string dir = shape.substr(6);
    return [=](float x, float y) {
      // Work in a frame where the arrow points down: u across, v along.
      float u = 0;
      float v = 0;
      if (dir == "down") u = x / w, v = y / h;
      if (dir == "up") u = x / w, v = 1 - y / h;
      if (dir == "right") u = y / h, v = x / w;
      if (dir == "left") u = y / h, v = 1 - x / w;
      // The first half of the length is the shaft, the middle third of the width. Past it the head
      // starts 0.47 to each side of the centre line and narrows to a point at v = 1; at v = 0.75
      // it reaches 0.235 to each side.
      if (v <= 0.5f) return u >= 0.33f && u <= 0.67f && v >= 0.02f;
      float half = 0.47f * (1 - v) / 0.5f;
      return std::fabs(u - 0.5f) <= half;
    };
  }
  if (shape == "star") {
    // The centre is moved down a little because the two lowest points reach only 0.81 of the
    // radius. In a 100 x 100 picture the top point is at y = 4 and the lowest ones at about 94.5,
    // so the margins nearly match.
    std::vector<float> pts = starPoints(w / 2, h / 2 + m * 0.04f, m / 2, m * 0.21f);
    return [=](float x, float y) { return inPolygon(x, y, pts); };
  }
  if (shape == "cloud") {
    return [=](float x, float y) {
      return inEllipse(x, y, 0.5f * w, 0.68f * h, 0.48f * w, 0.3f * h) ||
             inEllipse(x, y, 0.34f * w, 0.5f * h, 0.2f * w, 0.3f * h) ||
             inEllipse(x, y, 0.62f * w, 0.42f * h, 0.24f * w, 0.38f * h);
    };
  }
  // Two strokes that share the corner at (0.4 w, 0.8 h), so they join without a gap.
  if (shape == "tick") {
    return [=](float x, float y) {
      float t = 0.1f * m;
      return segDistance(x, y, 0.15f * w, 0.55f * h, 0.4f * w, 0.8f * h) <= t ||
             segDistance(x, y, 0.4f * w, 0.8f * h, 0.87f * w, 0.18f * h) <= t;
    };
  }
  if (shape == "crack") {
    return [=](float x, float y) {
      const float px[] = {0.05f, 0.25f, 0.42f, 0.6f, 0.78f, 0.95f};
      const float py[] = {0.3f, 0.65f, 0.25f, 0.75f, 0.35f, 0.7f};
      for (int i = 0; i + 1 < 6; ++i) {
        // The half thickness is a fixed 2.2 pixels: the zigzag stretches with the picture but the
        // line does not get thicker.
        if (segDistance(x, y, px[i] * w, py[i] * h, px[i + 1] * w, py[i + 1] * h) <= 2.2f)
          return true;
      }
      return false;
    };
  }
  if (shape == "grass") {
    // Blades are about 14 pixels wide and there are at least three; a width of 100 gives 7 blades
    // of 14.3 pixels.
    int blades = std::max(3, static_cast<int>(w / 14));
    return [=](float x, float y) {
      float bw = w / blades;
      int i = std::clamp(static_cast<int>(x / bw), 0, blades - 1);
      // The tip height is hashed from the blade's index, so all samples of one blade agree on it
      // and the picture comes out the same on each run.
      float top = h * (0.05f + 0.35f * hash01(i, 7));
      float u = (x - i * bw) / bw;  // 0..1 across the blade
      // Half the blade's width as a share of its cell: 0 at the tip and 0.5 at the foot, where
      // neighbouring blades meet. The 0.02 added below keeps the tip from thinning to nothing.
      float half = 0.5f * (y - top) / (h - top);
      return y >= top && std::fabs(u - 0.5f) <= half + 0.02f;
    };
  }
  // An unmatched name gets a test that is false everywhere, so nothing is filled.
  return [](float, float) { return false; };
}

void paintPlain(Canvas& c, const PictureSpec& s, Rgb fill) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  Mask m = rasterize(s.width, s.height, plainInside(s.shape, w, h));
  paintShape(c, m, fill, darker(fill, 0.55f), outlineFor(s.width, s.height));
}

// A glow that fades from the centre to nothing at the ellipse touching the picture's edges,
// leaving the corners transparent. Halfway out, the opacity is 128 with the linear fade
// (stretched) and 64 with the squared one, which gathers the light nearer the middle.
void paintSoft(Canvas& c, Rgb fill, bool stretched) {
  float cx = c.width / 2.0f;
  float cy = c.height / 2.0f;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      float dx = (x + 0.5f - cx) / cx;
      float dy = (y + 0.5f - cy) / cy;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = d >= 1 ? 0 : (stretched ? 1 - d : sq(1 - d));
      c.set(x, y, fill, static_cast<uint8_t>(std::lround(a * 255)));
    }
  }
}

// Tyre with a hub; "wheel:S" is the tyre alone squashed to height S (a flat tyre being pumped
// up, under a rim of its own).
void paintWheel(Canvas& c, const PictureSpec& s, Rgb hub) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  float tyreH = h;
  size_t colon = s.shape.find(':');
  if (colon != std::string::npos)
    tyreH = std::clamp(std::strtof(s.shape.c_str() + colon + 1, nullptr), 8.0f, h);
  // Places the tyre on the bottom edge whatever its height: "wheel:60" in a picture 100 high puts
  // the centre at y = 70, so the tyre spans 40 to 100.
  float cy = h - tyreH / 2;
  Rgb tyre{45, 45, 45};
  Mask outer = rasterize(s.width, s.height, [=](float x, float y) {
    return inEllipse(x, y, w / 2, cy, w / 2, tyreH / 2);
  });
  paintShape(c, outer, tyre, Rgb{15, 15, 15}, outlineFor(s.width, s.height));
  if (colon != std::string::npos) {
    // The tread: notches round the tyre's edge.
    Mask tread = rasterize(s.width, s.height, [=](float x, float y) {
      // Dividing by the radii first measures the angle as if the tyre were a circle, so the
      // notches squash along with it.
      float a = std::atan2((y - cy) / (tyreH / 2), (x - w / 2) / (w / 2));
      bool rimZone = inEllipse(x, y, w / 2, cy, w / 2 - 6, tyreH / 2 - 6);
      // Cuts the turn into 24 sectors of 15 degrees and keeps every second one, only in the outer
      // 6 pixels. floor rather than a plain cast keeps the two sectors beside angle 0 from merging
      // into one.
      return !rimZone && inEllipse(x, y, w / 2, cy, w / 2, tyreH / 2) &&
             static_cast<int>(std::floor(a * 12 / static_cast<float>(M_PI))) % 2 == 0;
    });
    paintShape(c, tread, Rgb{70, 70, 70}, Rgb{70, 70, 70}, 0);
    return;
  }
  float hr = std::min(w, tyreH) * 0.3f;
  Mask hubMask = rasterize(s.width, s.height, [=](float x, float y) {
    // Only the plain wheel gets this far, where tyreH equals h, so the hub is a true circle even
    // when the tyre is oval.
    return inEllipse(x, y, w / 2, cy, hr, hr * tyreH / h);
  });
  paintShape(c, hubMask, hub, darker(hub, 0.55f), std::max(1, outlineFor(s.width, s.height) / 2));
}

void paintHouse(Canvas& c, const PictureSpec& s, Rgb fill) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  std::vector<float> roof = {0.02f * w, 0.45f * h, 0.5f * w, 0.02f * h, 0.98f * w, 0.45f * h};
  Mask roofMask =
      rasterize(s.width, s.height, [=](float x, float y) { return inPolygon(x, y, roof); });
  Mask body = rasterize(s.width, s.height, [=](float x, float y) {
    return x >= 0.12f * w && x <= 0.88f * w && y >= 0.4f * h;
  });
  Mask door = rasterize(s.width, s.height, [=](float x, float y) {
    return inRoundRect(x, y, 0.42f * w, 0.62f * h, 0.58f * w, h, 0.05f * w);
  });
  int t = outlineFor(s.width, s.height);
  // Order matters: the walls start at 0.4 h, above the eaves at 0.45 h, and the roof painted over
  // them hides their top edge. The door goes on last, over the wall.
  paintShape(c, body, fill, darker(fill, 0.55f), t);
  paintShape(c, roofMask, Rgb{120, 70, 50}, Rgb{70, 40, 30}, t);
  paintShape(c, door, palette().at("wood"), darker(palette().at("wood"), 0.55f), t);
}

void paintTree(Canvas& c, const PictureSpec& s, Rgb crown) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  Rgb trunk = palette().at("brown");
  int t = outlineFor(s.width, s.height);
  // The trunk runs up to 0.5 h while the crown reaches down to 0.72 h, so the crown must be
  // painted second to cover the trunk's top.
  paintShape(c,
             rasterize(s.width, s.height,
                       [=](float x, float y) {
                         return x >= 0.42f * w && x <= 0.58f * w && y >= 0.5f * h;
                       }),
             trunk, darker(trunk, 0.55f), t);
  paintShape(c,
             rasterize(s.width, s.height,
                       [=](float x, float y) {
                         return inEllipse(x, y, 0.5f * w, 0.36f * h, 0.5f * w, 0.36f * h);
                       }),
             crown, darker(crown, 0.55f), t);
}

void paintFence(Canvas& c, const PictureSpec& s, Rgb fill) {
  float h = static_cast<float>(s.height);
  Mask m = rasterize(s.width, s.height, [=](float x, float y) {
    bool rail = (y >= 0.25f * h && y <= 0.37f * h) || (y >= 0.65f * h && y <= 0.77f * h);
    // The pattern repeats every 120 pixels at any picture size, so a wider fence gets more posts
    // rather than wider ones. Each post is 50 pixels wide about the middle of its cell, and its
    // top slopes from y = 0 at the centre to y = 20 at its edges.
    float cell = std::fmod(x, 120.0f);
    bool post = cell >= 35 && cell <= 85 && y >= std::fabs(cell - 60) * 0.8f;  // pointed tops
    return rail || post;
  });
  paintShape(c, m, fill, darker(fill, 0.55f), outlineFor(s.width, s.height));
}

void paintShelf(Canvas& c, const PictureSpec& s, Rgb fill) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  Rgb back = lighter(fill, 0.55f);
  paintShape(c, rasterize(s.width, s.height, [](float, float) { return true; }), back,
             darker(fill, 0.55f), 3);
  // Boards just under the three rows of goods and at the foot.
  const float boards[] = {127, 247, 397, 537};
  Mask m = rasterize(s.width, s.height, [=](float x, float y) {
    for (float b : boards) {
      // Board heights are given for a picture 560 high and scaled to the real one: at 280 high the
      // first board starts at 63.5. The 18 pixel thickness and the 24 pixel side walls are not
      // scaled.
      if (y >= b * h / 560 && y <= b * h / 560 + 18) return true;
    }
    return x <= 24 || x >= w - 24;
  });
  paintShape(c, m, fill, darker(fill, 0.55f), 2);
}

void paintAwning(Canvas& c, const PictureSpec& s, Rgb fill) {
  float w = static_cast<float>(s.width);
  float h = static_cast<float>(s.height);
  Mask m = rasterize(s.width, s.height, [=](float x, float y) {
    // The absolute sine makes 20 scallops across the width, each w / 20 wide and up to 14 pixels
    // deep.
    float scallop = 0.14f * h + 14 * std::fabs(std::sin(x / w * 20 * static_cast<float>(M_PI)));
    return y <= scallop || x <= 0.04f * w || x >= 0.96f * w;
  });
  Mask stripes = rasterize(s.width, s.height, [=](float x, float y) {
    // Must stay the same formula as in the mask above, or the stripes would not end at the cloth's
    // edge. Each stripe is also w / 20 wide, so it covers exactly one scallop.
    float scallop = 0.14f * h + 14 * std::fabs(std::sin(x / w * 20 * static_cast<float>(M_PI)));
    return y <= scallop && static_cast<int>(x / (w / 20)) % 2 == 0;
  });
  paintShape(c, m, fill, darker(fill, 0.55f), 3);
  paintShape(c, stripes, Rgb{245, 245, 240}, darker(fill, 0.55f), 0);
}

// Sky, sun, hills and ground; each scene's own (the seed, from its name) has its own far hills
// and flowers in its grass.
void paintLandscape(Canvas& c, Rgb ground, bool wide, unsigned seed) {
  float w = static_cast<float>(c.width);
  float h = static_cast<float>(c.height);
  float horizon = 0.55f * h;
  float phase = hash01(static_cast<int>(seed), 1) * 6.28f;
  Rgb far = lighter(ground, 0.35f);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // Hills are measured against 1024 pixels, not the picture's width, so a wider scene shows
      // more hills instead of stretched ones.
      float fx = x / 1024.0f;
      float hill1 =
          horizon - 0.08f * h * std::sin(fx * 5.1f + 0.7f) - 0.05f * h * std::sin(fx * 11.3f);
      // The nearer hill line lies between 0.6 h and 0.7 h, so the divisor h - hill2 used below
      // stays positive. Only this line shifts with the scene's phase; hill1 is the same in every
      // scene of equal height.
      float hill2 = horizon + 0.1f * h + 0.05f * h * std::sin(fx * 7.7f + phase);
      Rgb p;
      if (y < hill1) {
        float t = y / hill1;
        p = {static_cast<int>(120 + 80 * t), static_cast<int>(185 + 50 * t), 245};
        // The sun's place is limited to the first 1024 pixels, so it does not drift right in a
        // wide scene.
        if (sq(x - 0.85f * std::min(w, 1024.0f)) + sq(y - 0.16f * h) < sq(0.06f * h))
          p = {250, 225, 90};
      } else if (y < hill2) {
        p = far;
      } else {
        float t = (y - hill2) / (h - hill2);
        p = darker(ground, 1.0f - 0.25f * t);
        // Darkens scattered 6 x 6 pixel blocks to give the ground some texture.
        if (hash01(x / 6, y / 6) > 0.93f) p = darker(p, 0.85f);
      }
      if (wide) {
        // A river winds across the map.
        float river = 0.78f * h - 0.12f * h * std::sin(fx * 2.3f);
        // The test against hill2 keeps the river off the hills and sky.
        if (std::fabs(y - river) < 16 && y > hill2) p = {90, 160, 225};
      }
      c.set(x, y, p, 255);
    }
  }
  const Rgb petals[] = {{250, 250, 245}, {250, 220, 70}, {245, 150, 190}};
  // One flower for each 16000 pixels of picture: 1024 x 768 gets 49.
  int flowers = c.width * c.height / 16000;
  for (int i = 0; i < flowers; ++i) {
    float x = hash01(static_cast<int>(seed), 100 + i) * w;
    // Repeats the hill2 curve at the flower's x, set 0.05 h lower, so that flowers stay below the
    // crest. The 7.7 and the phase must match hill2 above.
    float top = horizon + 0.15f * h + 0.05f * h * std::sin(x / 1024.0f * 7.7f + phase);
    // The second hash argument starts at 5000 here and at 100 for x, so a flower's two coordinates
    // do not come from the same hash inputs.
    float y = top + (h - top) * (0.08f + 0.88f * hash01(static_cast<int>(seed), 5000 + i));
    Rgb petal = petals[i % 3];
    for (int dy = -5; dy <= 5; ++dy) {
      for (int dx = -5; dx <= 5; ++dx) {
        float r = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        // Petals form a cross with arms three pixels wide and five long; the test before it gives
        // the middle 3 x 3 pixels to the yellow centre, since their corners lie 1.41 away.
        bool leaf = (std::abs(dx) <= 1 || std::abs(dy) <= 1) && r <= 5;
        if (r <= 1.6f)
          c.blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, Rgb{240, 170, 40}, 1);
        else if (leaf)
          c.blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, petal, 1);
      }
    }
  }
}

void paintInterior(Canvas& c, Rgb wall) {
  float h = static_cast<float>(c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      Rgb p;
      if (y < 0.8f * h) {
        p = (x / 64) % 2 == 0 ? wall : darker(wall, 0.93f);
      } else {
        Rgb floor = palette().at("wood");
        p = ((x / 128) + (y / 24)) % 2 == 0 ? floor : darker(floor, 0.88f);
      }
      c.set(x, y, p, 255);
    }
  }
}

// The front strip of a scene: transparent sky, a wavy ground line and grass tufts.
void paintForeground(Canvas& c, Rgb ground) {
  float h = static_cast<float>(c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      float top = 0.66f * h + 0.03f * h * std::sin(x / 1024.0f * 9.0f + 1.3f);
      float tuft = 10 * std::fabs(std::sin(x * 0.35f));
      // A tuft raises the ground line by up to 10 pixels. Pixels above it are skipped and keep
      // what the new canvas held.
      if (y + tuft < top) continue;
      // Pixels inside a tuft lie above top and would give a negative t, hence the clamp.
      float t = std::clamp((y - top) / (h - top), 0.0f, 1.0f);
      Rgb p = darker(ground, 0.95f - 0.3f * t);
      // Softens the edge over one pixel: a pixel 0.4 below the raised line gets opacity 102.
      float edge = std::clamp(y + tuft - top, 0.0f, 1.0f);
      c.set(x, y, p, static_cast<uint8_t>(std::lround(255 * edge)));
    }
  }
}

void paintRain(Canvas& c, Rgb drop) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // Lanes are 9 pixels wide and lean: x + y / 3 stays constant along a streak, so it moves one
      // pixel left for every three down.
      int lane = (x + y / 3) / 9;
      float phase = hash01(lane, 3) * 80;
      float along = std::fmod(y + phase, 80.0f);
      // Each lane shows a streak one pixel wide and 26 long in every 80, shifted by the lane's own
      // phase so that streaks do not line up. The other pixels get a faint veil of opacity 18.
      bool streak = (x + y / 3) % 9 == 0 && along < 26;
      c.set(x, y, drop, streak ? 110 : 18);
    }
  }
}

// The seven places of the level map, drawn where the level screen puts their hit areas.
void paintMapSpots(Canvas& c, Rgb fill) {
  for (int i = 0; i < 7; ++i) {
    float cx = kLevelSpots[i][0];
    // Map coordinates count up from the bottom and the canvas down from the top, so y is flipped:
    // in a picture 768 high, 245 becomes 523.
    float cy = c.height - kLevelSpots[i][1];
    Mask m = rasterize(c.width, c.height, [=](float x, float y) {
      return inRoundRect(x, y, cx - 105, cy - 75, cx + 105, cy + 75, 30);
    });
    paintShape(c, m, fill, darker(fill, 0.55f), 5);
  }
}

void paintShade(Canvas& c, const std::string& shape, Rgb fill) {
  float sx = 0;
  float sy = 0;
  // Both numbers stay 0 if they cannot be read; isKnownShape accepts the name only when both are
  // present.
  std::sscanf(shape.c_str(), "shade:%f,%f", &sx, &sy);
  float cx = sx;
  // Flipped as in paintMapSpots, so "shade:188,245" is centred on the first spot there. The 150 x
  // 112 radii take in the whole 210 x 150 spot: its corner gives 0.49 + 0.45, below 1.
  float cy = c.height - sy;
  Mask m = rasterize(c.width, c.height,
                     [=](float x, float y) { return inEllipse(x, y, cx, cy, 150, 112); });
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      float a = m.at(x, y);
      if (a > 0) c.set(x, y, fill, static_cast<uint8_t>(std::lround(a * 255)));
    }
  }
}

// The pig's skeleton as the x-ray shows it. Coordinates below are screen design points;
// toPic maps them into the picture (see kXrayScreenLeft / kXrayScreenTop).
void paintSkeleton(Canvas& c, bool mended) {
  auto px = [](float X) { return X - kXrayScreenLeft; };
  // Screen y grows upwards and picture y downwards, hence the reversed subtraction.
  auto py = [](float Y) { return kXrayScreenTop - Y; };
  Rgb film{18, 34, 62};
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      bool grid = x % 40 == 0 || y % 40 == 0;
      c.set(x, y, grid ? Rgb{26, 46, 80} : film, 255);
    }
  }
  // Soft glow of the body around the bones: the pig stands at (529, 366), 520 x 420.
  Mask body = rasterize(c.width, c.height, [=](float x, float y) {
    return inEllipse(x, y, px(529), py(366), 260, 210);
  });
  // Painted after the film and before the bones, since each step covers what lies beneath it.
  paintShape(c, body, Rgb{40, 70, 110}, Rgb{60, 95, 140}, 4);
  Rgb bone = palette().at("bone");
  // Takes both ends in screen points, while the radius is in picture pixels. The lambdas hold
  // references to this function's locals, so they must not outlive the call.
  auto bar = [&](float ax, float ay, float bx, float by, float r) {
    Mask m = rasterize(c.width, c.height, [=](float x, float y) {
      return segDistance(x, y, px(ax), py(ay), px(bx), py(by)) <= r;
    });
    paintShape(c, m, bone, Rgb{150, 160, 170}, 2);
  };
  auto blob = [&](float cx, float cy, float rx, float ry) {
    Mask m = rasterize(c.width, c.height,
                       [=](float x, float y) { return inEllipse(x, y, px(cx), py(cy), rx, ry); });
    paintShape(c, m, bone, Rgb{150, 160, 170}, 2);
  };
  bar(335, 420, 650, 432, 9);    // spine
  for (int i = 0; i < 6; ++i) {  // ribs
    float x = 445 + i * 32.0f;
    // Six ribs from x = 445 to 605, each leaning 14 points to the left on its way down from the
    // spine.
    bar(x, 425, x - 14, 300, 5);
  }
  blob(350, 405, 42, 30);      // pelvis
  blob(705, 410, 70, 52);      // skull
  bar(430, 360, 432, 175, 8);  // second hind leg
  bar(600, 365, 602, 175, 8);  // front legs
  bar(660, 365, 662, 175, 8);
  // The hind leg at x 373 is the one that breaks, right under the fracture mark at (373, 255).
  if (mended) {
    bar(373, 380, 373, 175, 8);
    blob(373, 255, 12, 7);  // the healed callus
  } else {
    // The upper piece ends 6 points above the mark at 255 and the lower one starts 6 below it, 8
    // to the right. Moving the mark means moving these ends, the callus and the red crack
    // together.
    bar(373, 380, 373, 261, 8);
    bar(381, 249, 383, 175, 8);  // the lower piece is knocked aside
    Mask crack = rasterize(c.width, c.height, [=](float x, float y) {
      return segDistance(x, y, px(360), py(262), px(368), py(250)) <= 2.5f ||
             segDistance(x, y, px(368), py(250), px(378), py(260)) <= 2.5f ||
             segDistance(x, y, px(378), py(260), px(388), py(248)) <= 2.5f;
    });
    paintShape(c, crack, Rgb{235, 60, 50}, Rgb{235, 60, 50}, 0);
  }
}

}  // namespace

bool isKnownColour(const std::string& family) {
  return palette().count(family) > 0;
}

bool isKnownShape(const std::string& shape) {
  for (const char* s : kPlainShapes) {
    if (shape == s) return true;
  }
  float a = 0;
  float b = 0;
  char tail = 0;
  if (shape.rfind("shade:", 0) == 0) {
    // The extra %c catches trailing text: "shade:10,20" reads 2 items and passes, "shade:10,20x"
    // reads 3 and "shade:10" only 1, so both fail.
    return std::sscanf(shape.c_str(), "shade:%f,%f%c", &a, &b, &tail) == 2;
  }
  if (shape.rfind("wheel:", 0) == 0) {
    return std::sscanf(shape.c_str(), "wheel:%f%c", &a, &tail) == 1 && a > 0;
  }
  return isFigure(shape);
}

// Unlike paintPicture, this does not throw for an unknown family but returns a default Rgb.
Rgb familyColour(const std::string& family) {
  auto it = palette().find(family);
  return it == palette().end() ? Rgb{} : it->second;
}

Canvas paintPicture(const PictureSpec& s) {
  Canvas c(s.width, s.height);
  // Runs before the "none" test, so even a picture without a shape needs a known colour family.
  Rgb fill = palette().at(s.colour);
  const std::string& sh = s.shape;
  if (sh == "none") return c;
  // Figures are tried first, so a figure that shares a name with a shape below would win. A true
  // result means the painting is done.
  if (paintFigure(c, sh, fill)) return c;
  if (sh == "translucent") {
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) c.set(x, y, fill, 150);
  } else if (sh == "flash") {
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) c.set(x, y, fill, 200);
  } else if (sh == "mask") {
    Mask m = rasterize(s.width, s.height, plainInside("mask", s.width, s.height));
    // Fill and edge are the same colour with outline 0, so a mask is one flat colour, unlike
    // "rrect", which has the same form but goes through paintPlain and gets a darker border.
    paintShape(c, m, fill, fill, 0);
  } else if (sh == "soft" || sh == "drop") {
    paintSoft(c, fill, sh == "drop");
  } else if (sh == "rain") {
    paintRain(c, fill);
  } else if (sh == "landscape" || sh == "map") {
    unsigned seed = 7;
    // Hashes the name so that each scene keeps its look from run to run: "a" gives 7 * 31 + 97 =
    // 314. Unsigned overflow simply wraps, and the cast makes non-ASCII bytes count the same
    // whether or not char is signed.
    for (char ch : s.name) seed = seed * 31 + static_cast<unsigned char>(ch);
    paintLandscape(c, fill, sh == "map", seed);
  } else if (sh == "interior") {
    paintInterior(c, fill);
  } else if (sh == "foreground") {
    paintForeground(c, fill);
  } else if (sh == "mapspots") {
    paintMapSpots(c, fill);
  } else if (sh.rfind("shade:", 0) == 0) {
    paintShade(c, sh, fill);
  } else if (sh == "skeleton" || sh == "skeleton-mended") {
    paintSkeleton(c, sh == "skeleton-mended");
  } else if (sh == "wheel" || sh.rfind("wheel:", 0) == 0) {
    paintWheel(c, s, fill);
  } else if (sh == "house") {
    paintHouse(c, s, fill);
  } else if (sh == "tree") {
    paintTree(c, s, fill);
  } else if (sh == "fence") {
    paintFence(c, s, fill);
  } else if (sh == "shelf") {
    paintShelf(c, s, fill);
  } else if (sh == "awning") {
    paintAwning(c, s, fill);
  } else {
    // The remaining names are those that need only an inside test, a fill and an outline.
    paintPlain(c, s, fill);
  }
  return c;
}

}  // namespace acre::assetgen
