// What the child sees of each picture in a frame: the frame's draw list laid out on the CPU at
// one cell a design unit, each cell knowing the last quad that drew it opaquely, from the
// pictures' own alpha (a render target's from what was drawn into it) through the sprites'
// transforms, in drawing order. Nothing here reads a scene's tables: only what is drawn.
//
//   Coverage frame = Coverage::ofFrame(*game);
//   int hat = frame.quadNear("ScareCrowView_Cap.png", {512, 384});
//   EXPECT_GT(frame.seen(hat).fraction(), 0.5);   // more of the hat shows than is hidden
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

class Harness;

class Coverage {
 public:
  // A cell is opaque for a quad where the quad's alpha (picture alpha times opacity) reaches
  // half: a cell under a half-opaque picture shows that picture more than what is below.
  static constexpr int kOpaque = 128;

  explicit Coverage(const acre::DrawList& list);
  ~Coverage();
  Coverage(Coverage&&) noexcept;
  // The frame the harness's game would draw now.
  static Coverage ofFrame(Harness& game);

  int quadCount() const { return static_cast<int>(quads_.size()); }
  // The picture (texture) name of quad `q`; empty for a solid colour.
  std::string pictureOf(int q) const;
  // The quads that show picture `name`, in drawing order.
  std::vector<int> quadsOf(const std::string& name) const;
  // The quad showing `name` whose centre is nearest `near` within `within` design units (of
  // those that draw something: not at scale 0 nor at opacity 0), -1 when there is none.
  int quadNear(const std::string& name, acre::Vec2 near, float within = 40) const;
  acre::Vec2 centreOf(int q) const;
  // The opacity quad q is drawn with (0..255), as a sprite's opacity shows.
  int opacityOf(int q) const;

  // Quad q's alpha (0..255) at a design point (at the centre of its cell, as everything here).
  int alphaAt(int q, acre::Vec2 p) const;
  // Quad q's picture colour at a design point (its texel, before tint and opacity); alpha 0
  // off the quad and for a solid colour or a render target.
  acre::Color4B colourAt(int q, acre::Vec2 p) const;
  // The commonest colour of quad q's opaque cells (in steps of 8 of each channel), the colour the
  // picture is mostly painted in.
  acre::Color4B commonestColour(int q) const;
  // How far apart two colours are: the distance in red, green and blue (0 to 441).
  static double colourDistance(acre::Color4B a, acre::Color4B b);
  // The last quad drawing the cell of `p` opaquely, -1 for none.
  int topAt(acre::Vec2 p) const;

  struct Seen {
    int opaque = 0;   // cells on screen where the quad is opaque
    int visible = 0;  // of those, cells no later quad covers opaquely
    double fraction() const { return opaque ? static_cast<double>(visible) / opaque : 0; }
  };
  // How much of quad q shows on screen.
  Seen seen(int q) const;
  // The same, of its cells inside `region` (design units).
  Seen seen(int q, const acre::Rect& region) const;
  // How much of an object drawn as several quads shows: its cells are those where any of them
  // is opaque, and a cell shows where the last of them is drawn over by nothing else.
  Seen seen(const std::vector<int>& quads) const;
  // The centres of the cells on screen where quad q is opaque (its drawn shape).
  std::vector<acre::Vec2> opaqueCells(int q) const;
  // The same of several quads together (an object drawn in parts), each cell once.
  std::vector<acre::Vec2> opaqueCells(const std::vector<int>& quads) const;
  // Those of `cells` that none of `quads` draws opaquely (the body where no lather shows yet).
  std::vector<acre::Vec2> outside(const std::vector<acre::Vec2>& cells,
                                  const std::vector<int>& quads) const;
  // The pictures drawn over quad q that cover it most, as "name: cells" text (for messages).
  std::string coveredBy(int q) const;

 private:
  struct Detail;
  int width_ = 0, height_ = 0;
  std::vector<acre::Quad> quads_;
  std::unique_ptr<Detail> detail_;
  std::vector<int> top_;  // per cell, rows from the bottom
};
