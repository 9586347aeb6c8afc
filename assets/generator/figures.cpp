// The generator's own figures. Each is drawn in the coordinates of the scene it belongs to (a
// picture's pixels from its top-left corner at its manifest size, or the screen's design units
// for the scarecrow that the jigsaw cuts into pieces), so the parts line up with the places the
// scene uses; any other size is the same figure scaled.
#include "figures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "geometry.h"

namespace acre::assetgen {
namespace {

// A figure's own frame: points given in base units (bw x bh) land scaled in the canvas.
struct Frame {
  Canvas& c;
  float sx;
  float sy;
  Frame(Canvas& canvas, float bw, float bh)
      : c(canvas), sx(canvas.width / bw), sy(canvas.height / bh) {}
  // Fills what the test (in base units) holds, with an outline of t canvas pixels.
  void fill(const std::function<bool(float, float)>& in, Rgb colour, int t = 2, float alpha = 1) {
    float ax = sx;
    float ay = sy;
    Mask m = rasterize(c.width, c.height, [&](float x, float y) { return in(x / ax, y / ay); });
    paintShape(c, m, colour, darker(colour, 0.6f), t, alpha);
  }
  void ellipse(float cx, float cy, float rx, float ry, Rgb colour, int t = 2, float alpha = 1) {
    fill([=](float x, float y) { return inEllipse(x, y, cx, cy, rx, ry); }, colour, t, alpha);
  }
  void bar(float ax, float ay, float bx, float by, float r, Rgb colour, int t = 2) {
    fill([=](float x, float y) { return segDistance(x, y, ax, ay, bx, by) <= r; }, colour, t);
  }
  void box(float x0, float y0, float x1, float y1, float r, Rgb colour, int t = 2) {
    fill([=](float x, float y) { return inRoundRect(x, y, x0, y0, x1, y1, r); }, colour, t);
  }
  void polygon(const std::vector<float>& pts, Rgb colour, int t = 2) {
    fill([&pts](float x, float y) { return inPolygon(x, y, pts); }, colour, t);
  }
};

// A torn place: a jagged dark hole with straw poking out of it.
void tornPlace(Frame& f, float cx, float cy, float r, int seed) {
  std::vector<float> pts;
  for (int i = 0; i < 14; ++i) {
    float a = static_cast<float>(i * 2 * M_PI / 14);
    float rr = r * (i % 2 == 0 ? 1.0f : 0.55f + 0.25f * hash01(seed, i));
    pts.push_back(cx + rr * std::cos(a));
    pts.push_back(cy + rr * 0.8f * std::sin(a));
  }
  f.polygon(pts, Rgb{55, 35, 20}, 3);
  Rgb straw{235, 205, 90};
  for (int i = 0; i < 3; ++i) {
    float a = static_cast<float>(-M_PI / 2 + (i - 1) * 0.7 + hash01(seed, 20 + i) * 0.3);
    f.bar(cx, cy + r * 0.2f, cx + r * 0.9f * std::cos(a), cy + r * 0.7f * std::sin(a), 2.2f, straw,
          1);
  }
}

// The scarecrow's torn hat, in the hat picture's pixels (520 x 400); the pop-up behind it draws
// it at an offset so its crown can rise above the hat picture's box.
void paintHat(Frame& f, float ox, float oy) {
  Rgb felt{150, 100, 55};
  Rgb top = lighter(felt, 0.18f);
  f.ellipse(ox + 262, oy + 282, 250, 60, darker(felt, 0.9f), 4);         // the brim
  f.box(ox + 92, oy - 52, ox + 482, oy + 290, 70, top, 4);               // the crown
  f.box(ox + 60, oy + 190, ox + 482, oy + 236, 8, Rgb{170, 50, 45}, 3);  // the band
  // The torn places lie under the patches the needle stitches on (patch centres in the hat's
  // pixels: the scene's patch places less the hat's corner (252, 584), y downwards).
  const float torn[5][2] = {{372, 28}, {111, 223}, {411, 145}, {167, 68}, {277, 115}};
  for (int i = 0; i < 5; ++i) tornPlace(f, ox + torn[i][0], oy + torn[i][1], 24, i + 1);
}

// The pig seen from the side, facing right (520 x 420): every soap bubble place of the scene
// lies on it, the mouth is where the medicine is given, the hind leg at x 104 breaks.
void paintPig(Frame& f, Rgb fill) {
  Rgb pink = lighter(fill, 0.25f);
  Rgb shade = darker(pink, 0.88f);
  // Legs, the far ones darker; the hind leg at x 75..135 is the one the x-ray shows broken.
  // They stand over the legs of the skeleton the x-ray shows (x 373, 430, 600 and 660 on the
  // screen, 269 to the right of the picture's).
  for (float x : {140.0f, 365.0f}) f.box(x, 250, x + 55, 402, 18, shade, 3);
  for (float x : {75.0f, 300.0f}) f.box(x, 250, x + 62, 404, 18, pink, 3);
  for (float x : {75.0f, 140.0f, 300.0f, 365.0f})
    f.box(x + 4, 384, x + 52, 406, 6, Rgb{110, 70, 70}, 2);  // trotters
  // The curly tail.
  for (int i = 0; i < 10; ++i) {
    float a = static_cast<float>(i * 0.65);
    float r = 9 + i * 1.2f;
    f.ellipse(26 + r * std::cos(a) * 0.9f, 150 + r * std::sin(a), 5, 5, shade, 0);
  }
  f.ellipse(250, 195, 228, 172, pink, 4);  // body
  // The ears: the far one behind the head, the near one standing up at the top right.
  f.polygon({392, 70, 446, 56, 420, 4}, shade, 3);
  f.ellipse(421, 165, 98, 130, pink, 4);  // head
  f.polygon({440, 60, 516, 52, 502, 0, 454, 0}, lighter(pink, 0.1f), 3);
  f.ellipse(492, 178, 28, 40, Rgb{235, 120, 150}, 3);  // snout
  f.ellipse(488, 165, 6, 9, Rgb{120, 40, 60}, 0);
  f.ellipse(490, 192, 6, 9, Rgb{120, 40, 60}, 0);
  f.ellipse(446, 112, 11, 13, Rgb{30, 30, 30}, 0);  // eye
  f.ellipse(449, 107, 3.5f, 4, Rgb{255, 255, 255}, 0);
  f.ellipse(405, 200, 22, 14, Rgb{250, 150, 170}, 0, 0.7f);  // cheek
  // The mouth, where the medicine goes: open, with a tongue.
  f.ellipse(436, 268, 25, 15, Rgb{120, 30, 45}, 2);
  f.ellipse(436, 275, 14, 7, Rgb{240, 100, 120}, 0);
  // A sore on the rump where the injection is given.
  f.ellipse(136, 136, 15, 12, Rgb{220, 80, 90}, 2, 0.85f);
}

// The farmer in his vest (300 x 620): head where the hats and glasses sit, shoulders under the
// shirts, hips under the trousers, feet over the shoes' place.
void paintFarmer(Frame& f) {
  Rgb skin{240, 200, 160};
  Rgb vest{245, 245, 240};
  f.bar(88, 215, 50, 355, 17, skin, 3);  // arms
  f.bar(212, 215, 250, 355, 17, skin, 3);
  f.ellipse(48, 365, 19, 19, skin, 3);  // hands
  f.ellipse(252, 365, 19, 19, skin, 3);
  f.bar(118, 390, 112, 570, 22, skin, 3);  // legs
  f.bar(182, 390, 188, 570, 22, skin, 3);
  f.box(90, 330, 210, 385, 20, Rgb{230, 235, 245}, 3);  // underwear
  f.box(100, 150, 128, 215, 6, skin, 2);                // neck
  f.box(80, 198, 220, 362, 32, vest, 3);
  f.ellipse(62, 118, 10, 15, skin, 2);  // ears
  f.ellipse(162, 118, 10, 15, skin, 2);
  f.ellipse(112, 114, 50, 52, skin, 3);             // head
  f.ellipse(112, 72, 44, 20, Rgb{120, 75, 40}, 0);  // hair under the hat
  f.ellipse(95, 110, 5, 6, Rgb{40, 30, 25}, 0);     // eyes
  f.ellipse(130, 110, 5, 6, Rgb{40, 30, 25}, 0);
  f.ellipse(113, 126, 6, 5, darker(skin, 0.85f), 0);  // nose
  f.fill([](float x, float y) { return inEllipse(x, y, 112, 136, 18, 12) && y > 138; },
         Rgb{170, 60, 60}, 0);  // smile
}

// The horse's body behind the fence (600 x 640): the head is a drawing laid over it.
void paintHorseBody(Frame& f, Rgb fill) {
  Rgb mane{60, 40, 30};
  f.bar(70, 320, 40, 470, 16, mane, 2);  // tail
  f.ellipse(330, 400, 265, 120, fill, 4);
}

// A front leg of the horse, in front of the fence (70 x 260).
void paintHorseLeg(Frame& f, Rgb fill) {
  f.box(8, 0, 62, 232, 20, fill, 3);
  f.ellipse(35, 120, 24, 16, lighter(fill, 0.12f), 0);  // knee
  f.box(4, 222, 66, 260, 8, Rgb{50, 40, 35}, 3);        // hoof
}

void paintMouth(Frame& f, bool open) {
  if (!open) {
    f.fill([](float x, float y) { return inEllipse(x, y, 90, 30, 80, 30) && y > 40; },
           Rgb{70, 35, 30}, 0);
    return;
  }
  f.ellipse(90, 50, 88, 48, Rgb{110, 30, 40}, 3);
  f.ellipse(90, 78, 40, 14, Rgb{230, 100, 120}, 0);  // tongue
  for (int i = 0; i < 6; ++i) {
    float x = 30 + i * 22.0f;
    f.box(x, 10, x + 19, 34, 5, Rgb{250, 250, 240}, 1);      // upper teeth
    f.box(x + 4, 62, x + 21, 84, 5, Rgb{250, 250, 240}, 1);  // lower teeth
  }
}

// Yellow-brown stains over the horse's teeth (200 x 120, over the open mouth's teeth rows).
void paintStain(Frame& f) {
  for (int i = 0; i < 6; ++i) {
    float x = 50 + i * 22.0f;
    f.ellipse(x, 32 + 4 * hash01(i, 1), 10, 9, Rgb{200, 170, 60}, 0, 0.85f);
    f.ellipse(x + 3, 84 + 4 * hash01(i, 2), 9, 8, Rgb{180, 150, 50}, 0, 0.85f);
  }
}

// The scanner: a ring around the x-ray window, its middle clear.
void paintScanner(Frame& f, Rgb fill) {
  f.fill(
      [](float x, float y) {
        return inEllipse(x, y, 55, 55, 55, 55) && !inEllipse(x, y, 55, 55, 45, 45);
      },
      fill, 2);
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i * M_PI / 2 + M_PI / 4);
    f.ellipse(55 + 50 * std::cos(a), 55 + 50 * std::sin(a), 5, 5, Rgb{250, 220, 80}, 1);
  }
}

// A wheel's rim without its tyre (the tyre is a picture of its own under it).
void paintRim(Frame& f, Rgb fill) {
  f.ellipse(50, 50, 31, 31, fill, 3);
  f.ellipse(50, 50, 23, 23, darker(fill, 0.85f), 1);
  for (int i = 0; i < 5; ++i) {
    float a = static_cast<float>(i * 2 * M_PI / 5 - M_PI / 2);
    f.bar(50, 50, 50 + 21 * std::cos(a), 50 + 21 * std::sin(a), 3, lighter(fill, 0.2f), 1);
  }
  f.ellipse(50, 50, 8, 8, darker(fill, 0.6f), 1);
}

// A long bone along the picture's longer side.
void paintBone(Frame& f, float w, float h, Rgb bone) {
  bool tall = h >= w;
  float len = tall ? h : w;
  float th = (tall ? w : h);
  auto at = [&](float along, float across, float& x, float& y) {
    x = tall ? across : along;
    y = tall ? along : across;
  };
  float ax, ay, bx, by;
  at(th * 0.45f, th / 2, ax, ay);
  at(len - th * 0.45f, th / 2, bx, by);
  f.bar(ax, ay, bx, by, th * 0.2f, bone, 2);
  for (float end : {th * 0.3f, len - th * 0.3f}) {
    for (float side : {th * 0.3f, th * 0.7f}) {
      float x, y;
      at(end, side, x, y);
      f.ellipse(x, y, th * 0.27f, th * 0.27f, bone, 2);
    }
  }
}

void paintBoneFigure(Frame& f, const std::string& kind, float w, float h, Rgb bone) {
  if (kind == "skull") {
    f.ellipse(w * 0.4f, h * 0.45f, w * 0.36f, h * 0.4f, bone, 2);
    f.box(w * 0.5f, h * 0.35f, w * 0.97f, h * 0.8f, h * 0.15f, bone, 2);  // snout
    f.ellipse(w * 0.42f, h * 0.38f, w * 0.09f, h * 0.11f, darker(bone, 0.45f), 0);
  } else if (kind == "ribs") {
    f.bar(w * 0.1f, h * 0.12f, w * 0.9f, h * 0.12f, h * 0.07f, bone, 2);
    for (int i = 0; i < 4; ++i) {
      float x = w * (0.18f + 0.21f * i);
      f.bar(x, h * 0.12f, x - w * 0.06f, h * 0.9f, w * 0.06f, bone, 2);
    }
  } else if (kind == "pelvis") {
    f.ellipse(w * 0.3f, h * 0.5f, w * 0.28f, h * 0.42f, bone, 2);
    f.ellipse(w * 0.7f, h * 0.5f, w * 0.28f, h * 0.42f, bone, 2);
    f.ellipse(w * 0.3f, h * 0.52f, w * 0.1f, h * 0.15f, darker(bone, 0.5f), 0);
    f.ellipse(w * 0.7f, h * 0.52f, w * 0.1f, h * 0.15f, darker(bone, 0.5f), 0);
  } else {
    paintBone(f, w, h, bone);
  }
}

// The bone puzzle's board (520 x 300): the film with a faint pig and faint bones where each
// piece belongs (the pieces' places less the board's corner (252, 534), y downwards).
void paintBoneBoard(Canvas& c, Rgb fill) {
  Frame f(c, 520, 300);
  f.box(0, 0, 520, 300, 40, darker(fill, 0.45f), 5);
  f.ellipse(260, 150, 230, 115, darker(fill, 0.6f), 3, 0.8f);
  struct Place {
    const char* kind;
    float x, y, w, h;
  };
  const Place places[] = {{"skull", 401, 106, 110, 90}, {"bone", 373, 158, 60, 90},
                          {"ribs", 302, 144, 90, 100},  {"ribs", 227, 145, 90, 100},
                          {"pelvis", 115, 98, 90, 70},  {"bone", 125, 156, 50, 110}};
  for (const Place& p : places) {
    Canvas part(static_cast<int>(p.w * f.sx), static_cast<int>(p.h * f.sy));
    Frame pf(part, p.w, p.h);
    paintBoneFigure(pf, p.kind, p.w, p.h, lighter(fill, 0.35f));
    blendOver(c, part, static_cast<int>((p.x - p.w / 2) * f.sx),
              static_cast<int>((p.y - p.h / 2) * f.sy), 0.45f);
  }
}

// The scarecrow as the assembled jigsaw shows it, in screen design units (x right, y up):
// it spans x 280..730 and y 100..700, the hat and head at the top middle, the arms across
// y 395..445, the legs at the bottom.
struct ScreenMap {
  float ox = 0;  // screen x at the picture's left edge
  float oy = 0;  // screen y at the picture's top edge
  float s = 1;   // picture pixels per design unit
};

void paintScarecrow(Canvas& c, const ScreenMap& m, bool silhouette) {
  Frame f(c, static_cast<float>(c.width), static_cast<float>(c.height));
  auto X = [&](float x) { return (x - m.ox) * m.s; };
  auto Y = [&](float y) { return (m.oy - y) * m.s; };
  auto col = [&](Rgb rgb) { return silhouette ? Rgb{40, 40, 50} : rgb; };
  int t = std::max(1, static_cast<int>(3 * m.s));
  Rgb straw{235, 205, 90};
  Rgb shirt{200, 60, 50};
  Rgb jeans{70, 110, 190};
  f.box(X(494), Y(560), X(514), Y(95), 4, col(Rgb{140, 95, 55}), t);  // the post
  // Straw at the cuffs and the trouser ends.
  for (float x : {300.0f, 712.0f}) f.ellipse(X(x), Y(420), 22 * m.s, 20 * m.s, col(straw), t);
  for (float x : {470.0f, 540.0f}) f.ellipse(X(x), Y(120), 24 * m.s, 18 * m.s, col(straw), t);
  f.box(X(448), Y(305), X(500), Y(125), 10 * m.s, col(jeans), t);  // legs
  f.box(X(508), Y(305), X(560), Y(125), 10 * m.s, col(jeans), t);
  f.box(X(440), Y(310), X(568), Y(270), 8 * m.s, col(jeans), t);
  f.box(X(515), Y(220), X(545), Y(190), 4 * m.s, col(Rgb{230, 180, 60}), t);  // a patch
  f.box(X(315), Y(447), X(700), Y(393), 20 * m.s, col(shirt), t);             // arms
  f.polygon({X(430), Y(470), X(578), Y(470), X(590), Y(290), X(418), Y(290)}, col(shirt), t);
  if (!silhouette) {
    for (float x = 440; x < 580; x += 36)
      f.box(X(x), Y(470), X(x + 8), Y(292), 0, darker(shirt, 0.8f), 0);
    for (float x : {504.0f}) {
      for (float y : {440.0f, 390.0f, 340.0f})
        f.ellipse(X(x), Y(y), 6 * m.s, 6 * m.s, Rgb{240, 220, 120}, 1);
    }
  }
  f.ellipse(X(504), Y(565), 64 * m.s, 62 * m.s, col(Rgb{215, 180, 120}), t);  // the sack head
  if (!silhouette) {
    f.ellipse(X(480), Y(580), 9 * m.s, 9 * m.s, Rgb{40, 40, 40}, 0);  // button eyes
    f.ellipse(X(528), Y(580), 9 * m.s, 9 * m.s, Rgb{40, 40, 40}, 0);
    f.ellipse(X(504), Y(560), 8 * m.s, 6 * m.s, Rgb{230, 120, 50}, 0);  // nose
    for (int i = 0; i < 7; ++i) {
      float x = 474 + i * 10.0f;
      float y = 535 - 6 * std::sin(static_cast<float>(i * M_PI / 6));
      f.bar(X(x), Y(y), X(x + 8), Y(y), 1.6f * m.s, Rgb{90, 60, 40}, 0);  // stitched smile
    }
  }
  f.ellipse(X(504), Y(622), 118 * m.s, 20 * m.s, col(Rgb{160, 110, 60}), t);       // hat brim
  f.box(X(448), Y(700), X(560), Y(622), 24 * m.s, col(Rgb{175, 125, 70}), t);      // crown
  if (!silhouette) f.box(X(448), Y(650), X(560), Y(632), 0, Rgb{170, 50, 45}, 0);  // band
}

// A bale of hay: a straw block with its twine and the ends of its straws.
void paintBale(Frame& f, Rgb fill) {
  f.box(4, 10, 96, 94, 12, fill, 3);
  for (int i = 0; i < 7; ++i) {
    float y = 22 + i * 10.0f;
    f.bar(14, y, 86, y + 3 * hash01(i, 5), 1.2f, darker(fill, 0.8f), 0);
  }
  for (float x : {30.0f, 70.0f}) f.box(x - 3, 10, x + 3, 94, 1, Rgb{150, 90, 50}, 1);
}

// A planting pit (80 x 50): a ridge of soil round a dark hole in its upper part, where the
// crop's mound stands (a crop's picture ends just above its pit's box).
void paintPit(Frame& f, Rgb fill) {
  f.ellipse(40, 25, 39, 24, lighter(fill, 0.1f), 2);
  f.ellipse(40, 17, 30, 14, darker(fill, 0.55f), 2);
}

// A patch of cloth with its stitches round the edge.
void paintPatch(Frame& f, Rgb fill) {
  f.box(6, 6, 94, 94, 16, fill, 3);
  for (int i = 0; i < 8; ++i) {
    float t = 18 + i * 9.0f;
    for (auto [x0, y0, x1, y1] : {std::array<float, 4>{t, 14, t + 5, 14},
                                  {t, 86, t + 5, 86},
                                  {14, t, 14, t + 5},
                                  {86, t, 86, t + 5}}) {
      f.bar(x0, y0, x1, y1, 1.6f, Rgb{250, 245, 230}, 0);
    }
  }
}

// The jigsaw pieces: piece n is the part of the scarecrow under its place (230 x 206 centred on
// the piece's place in the scene).
constexpr float kPiecePlaces[6][2] = {{},         {389, 599}, {619, 600},
                                      {392, 393}, {626, 392}, {509, 201}};

bool parseNumbers(const std::string& s, std::vector<float>& out) {
  out.clear();
  const char* p = s.c_str();
  char* end = nullptr;
  while (*p) {
    float v = std::strtof(p, &end);
    if (end == p) return false;
    out.push_back(v);
    p = end;
    if (*p == ',')
      ++p;
    else if (*p)
      return false;
  }
  return true;
}

}  // namespace

bool isFigure(const std::string& shape) {
  static const char* const plain[] = {
      "pig",        "hat-torn",   "hat-popup", "farmer",     "horse-body", "horse-leg",
      "mouth-open", "mouth-shut", "stain",     "scanner",    "rim",        "bone",
      "skull",      "ribs",       "pelvis",    "bone-board", "scarecrow",  "scarecrow-shadow",
      "bale",       "patch",      "pit"};
  for (const char* p : plain) {
    if (shape == p) return true;
  }
  std::vector<float> v;
  if (shape.rfind("scarecrow-part:", 0) == 0 || shape.rfind("scarecrow-thumb:", 0) == 0) {
    std::string n = shape.substr(shape.find(':') + 1);
    return parseNumbers(n, v) && v.size() == 1 && v[0] >= 1 && v[0] <= 5 &&
           v[0] == std::floor(v[0]);
  }
  if (shape.rfind("bar:", 0) == 0) return parseNumbers(shape.substr(4), v) && v.size() == 5;
  return false;
}

bool paintFigure(Canvas& c, const std::string& shape, Rgb fill) {
  if (!isFigure(shape)) return false;
  float w = static_cast<float>(c.width);
  float h = static_cast<float>(c.height);
  if (shape == "pig") {
    Frame f(c, 520, 420);
    paintPig(f, fill);
  } else if (shape == "hat-torn") {
    Frame f(c, 520, 400);
    paintHat(f, 0, 0);
  } else if (shape == "hat-popup") {
    Frame f(c, 700, 560);
    f.box(0, 0, 700, 560, 60, fill, 5);
    paintHat(f, 90, 80);  // the hat picture's corner in the pop-up
  } else if (shape == "farmer") {
    Frame f(c, 300, 620);
    paintFarmer(f);
  } else if (shape == "horse-body") {
    Frame f(c, 600, 640);
    paintHorseBody(f, fill);
  } else if (shape == "horse-leg") {
    Frame f(c, 70, 260);
    paintHorseLeg(f, fill);
  } else if (shape == "mouth-open" || shape == "mouth-shut") {
    Frame f(c, 180, 100);
    paintMouth(f, shape == "mouth-open");
  } else if (shape == "stain") {
    Frame f(c, 200, 120);
    paintStain(f);
  } else if (shape == "scanner") {
    Frame f(c, 110, 110);
    paintScanner(f, fill);
  } else if (shape == "rim") {
    Frame f(c, 100, 100);
    paintRim(f, fill);
  } else if (shape == "bone" || shape == "skull" || shape == "ribs" || shape == "pelvis") {
    Frame f(c, w, h);
    paintBoneFigure(f, shape, w, h, fill);
  } else if (shape == "bale") {
    Frame f(c, 100, 100);
    paintBale(f, fill);
  } else if (shape == "pit") {
    Frame f(c, 80, 50);
    paintPit(f, fill);
  } else if (shape == "patch") {
    Frame f(c, 100, 100);
    paintPatch(f, fill);
  } else if (shape == "bone-board") {
    paintBoneBoard(c, fill);
  } else if (shape == "scarecrow") {
    // The whole scarecrow (x 280..730, y 95..700) fitted into the picture, standing on its foot.
    float s = std::min(w / 450, h / 605);
    paintScarecrow(c, {280 - (w / s - 450) / 2, 95 + h / s, s}, false);
  } else if (shape == "scarecrow-shadow") {
    // Behind the pieces, centred on the screen as they are: its corner is (282, 689).
    paintScarecrow(c, {282, 689, w / 460}, true);
    for (uint8_t* p = c.rgba.data(); p < c.rgba.data() + c.rgba.size(); p += 4) p[3] = p[3] * 2 / 5;
  } else if (shape.rfind("bar:", 0) == 0) {
    std::vector<float> v;
    parseNumbers(shape.substr(4), v);
    Frame f(c, w, h);
    f.bar(v[0], v[1], v[2], v[3], v[4], fill, 2);
  } else {
    int n = std::atoi(shape.c_str() + shape.find(':') + 1);
    float s = w / 230;  // a thumb is its piece made small
    paintScarecrow(c, {kPiecePlaces[n][0] - 115, kPiecePlaces[n][1] + 103, s}, false);
  }
  return true;
}

}  // namespace acre::assetgen
