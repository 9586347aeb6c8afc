// Draws the host's cards from solid quads. The advertisement is a poster with a play sign and a
// bar that runs out in two seconds; the video is a dark screen with a play sign, one dot for
// each second left and a bar that runs out when the video ends.
#include "platform/desktop/HostCard.h"

#include <algorithm>
#include <cmath>

namespace acre::desktop {

namespace {

constexpr float kCloseSide = 56;
constexpr float kCloseMargin = 16;
constexpr float kEpsilon = 1e-6f;

void shape(DrawList& list, Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr, Color4B color) {
  Quad q;
  q.texture = nullptr;
  q.blend = kBlendDefault;
  q.v[0] = Vertex{bl.x, bl.y, 0, 1, color};
  q.v[1] = Vertex{br.x, br.y, 1, 1, color};
  q.v[2] = Vertex{tl.x, tl.y, 0, 0, color};
  q.v[3] = Vertex{tr.x, tr.y, 1, 0, color};
  list.add(q);
}

void box(DrawList& list, Rect r, Color4B color) {
  shape(list, {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()},
        {r.maxX(), r.maxY()}, color);
}

// A bar of `thickness` from `a` to `b` (the strokes of the close box's cross).
void stroke(DrawList& list, Vec2 a, Vec2 b, float thickness, Color4B color) {
  const Vec2 d = b - a;
  const float len = std::max(d.length(), kEpsilon);
  const Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
  shape(list, a - n, b - n, a + n, b + n, color);
}

// A triangle pointing right inside `r`: a quad whose two right corners meet.
void playSign(DrawList& list, Rect r, Color4B color) {
  const Vec2 tip{r.maxX(), r.midY()};
  shape(list, {r.minX(), r.minY()}, tip, {r.minX(), r.maxY()}, tip, color);
}

Rect centred(Size design, float w, float h, float dy = 0) {
  return Rect(design.width / 2 - w / 2, design.height / 2 - h / 2 + dy, w, h);
}

}  // namespace

HostCard::HostCard(Kind kind, Size design) : kind_(kind), design_(design) {}

double HostCard::duration() const {
  return kind_ == Kind::Advertisement ? kAdvertisementSeconds : kVideoSeconds;
}

bool HostCard::finished() const {
  return elapsed_ >= duration() - kEpsilon;
}

int HostCard::secondsLeft() const {
  const double left = duration() - elapsed_;
  if (left <= kEpsilon) return 0;
  return static_cast<int>(std::ceil(left - kEpsilon));
}

Rect HostCard::closeBox() const {
  return Rect(design_.width - kCloseMargin - kCloseSide, design_.height - kCloseMargin - kCloseSide,
              kCloseSide, kCloseSide);
}

void HostCard::draw(DrawList& list) const {
  const Color4B white{255, 255, 255, 255};
  const double progress = std::clamp(elapsed_ / duration(), 0.0, 1.0);
  const Rect whole(0, 0, design_.width, design_.height);

  if (kind_ == Kind::Advertisement) {
    box(list, whole, Color4B{34, 112, 146, 255});
    const Rect poster = centred(design_, 704, 448, 24);
    box(list, poster, Color4B{250, 208, 84, 255});
    box(list, centred(design_, 640, 96, 152), Color4B{232, 96, 64, 255});
    playSign(list, centred(design_, 150, 170, -24), Color4B{56, 160, 72, 255});
    // The time the advertisement has left, as a bar under the poster.
    const Rect track(poster.minX(), poster.minY() - 48, poster.size.width, 16);
    box(list, track, Color4B{18, 64, 84, 255});
    box(list,
        Rect(track.minX(), track.minY(), track.size.width * static_cast<float>(1 - progress),
             track.size.height),
        white);
  } else {
    box(list, whole, Color4B{20, 24, 40, 255});
    const Rect screen = centred(design_, 640, 360, 40);
    box(list, screen, Color4B{118, 78, 196, 255});
    playSign(list, centred(design_, 120, 140, 40), white);
    // One dot for each second left.
    const int dots = secondsLeft();
    const float dot = 28, gap = 20;
    const float row =
        static_cast<float>(dots) * dot + static_cast<float>(std::max(dots - 1, 0)) * gap;
    for (int i = 0; i < dots; ++i) {
      const float x = design_.width / 2 - row / 2 + static_cast<float>(i) * (dot + gap);
      box(list, Rect(x, screen.minY() - 72, dot, dot), Color4B{250, 208, 84, 255});
    }
    const Rect track(screen.minX(), screen.minY() - 24, screen.size.width, 12);
    box(list, track, Color4B{56, 60, 84, 255});
    box(list,
        Rect(track.minX(), track.minY(), track.size.width * static_cast<float>(1 - progress),
             track.size.height),
        Color4B{250, 208, 84, 255});
  }

  // The close box: a red square with a white cross.
  const Rect close = closeBox();
  box(list, close, Color4B{200, 48, 48, 255});
  const float inset = 14;
  stroke(list, {close.minX() + inset, close.minY() + inset},
         {close.maxX() - inset, close.maxY() - inset}, 8, white);
  stroke(list, {close.minX() + inset, close.maxY() - inset},
         {close.maxX() - inset, close.minY() + inset}, 8, white);
}

}  // namespace acre::desktop
