// Nodes and sprites: bounding boxes under scale and rotation, edges, hit tests through a moved
// parent, coordinate conversion, drawing order, visibility, opacity, and the sprite's quad.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/DrawContext.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// Compares field by field within 1e-3 rather than with ==, since rotated boxes pass through float
// sines and cosines. The name is printed with each mismatch, because one loop runs many cases
// through here.
void expectRectNear(const Rect& actual, const Rect& expected, const char* name) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << name;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << name;
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << name;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << name;
}

// One row of the table below. position places the anchor point in the parent, or the unscaled
// node's bottom-left corner when ignoreAnchor is set; expected is the upright box around the node
// in the parent's space, given as x, y, width, height.
struct BoxCase {
  const char* name;
  Size size;
  Vec2 anchor;
  Vec2 position;
  float scaleX, scaleY;
  float rotation;
  bool ignoreAnchor;
  Rect expected;
};

// The box is the anchor point's place minus the scaled anchor offset. For "plain" the offset is
// (50, 25), so (200, 100) gives (150, 75). At scale 2 the offset doubles to (100, 50) and the
// corner moves to (100, 50) while the anchor point stays put.
TEST(BoundingBox, FollowsPositionAnchorScaleAndRotation) {
  // Half the diagonal of a 100 by 100 square, 50 times the square root of 2. Turned 45 degrees,
  // the square reaches that far from its centre on each side.
  const float half = 70.710678f;
  // Two rows are less plain. Turned 90 clockwise about (0, 0), the 100 by 10 bar's end (100, 0)
  // lands on (0, -100) and its top (0, 10) on (10, 0), so the box lies below the origin. The layer
  // at half scale keeps its centre at (512, 384), so its corner is 512 - 256 = 256 and 384 - 192 =
  // 192.
  const BoxCase cases[] = {
      {"plain", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
      {"scaled up", {100, 50}, {0.5f, 0.5f}, {200, 100}, 2, 2, 0, false, {100, 50, 200, 100}},
      {"scaled apart", {100, 50}, {0.5f, 0.5f}, {200, 100}, 0.5f, 2, 0, false, {175, 50, 50, 100}},
      {"turned a quarter",
       {100, 50},
       {0.5f, 0.5f},
       {200, 100},
       1,
       1,
       90,
       false,
       {175, 50, 50, 100}},
      {"turned 45 degrees",
       {100, 100},
       {0.5f, 0.5f},
       {200, 100},
       1,
       1,
       45,
       false,
       {200 - half, 100 - half, 2 * half, 2 * half}},
      {"anchor at the corner", {100, 50}, {0, 0}, {10, 20}, 2, 2, 0, false, {10, 20, 200, 100}},
      {"clockwise about the corner",
       {100, 10},
       {0, 0},
       {0, 0},
       1,
       1,
       90,
       false,
       {0, -100, 10, 100}},
      {"a layer scales about its centre",
       {1024, 768},
       {0.5f, 0.5f},
       {0, 0},
       0.5f,
       0.5f,
       0,
       true,
       {256, 192, 512, 384}},
      {"a layer placed by its corner",
       {1024, 768},
       {0.5f, 0.5f},
       {-300, 10},
       1,
       1,
       0,
       true,
       {-300, 10, 1024, 768}},
  };
  // A new node for each row, so no scale, turn or anchor setting carries over from the row before.
  for (const auto& c : cases) {
    Node node;
    node.setContentSize(c.size);
    node.setAnchorPoint(c.anchor);
    node.setPosition(c.position);
    node.setScale(c.scaleX, c.scaleY);
    node.setRotation(c.rotation);
    node.setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectRectNear(node.getBoundingBox(), c.expected, c.name);
  }
}

// An icon waiting at scale 0 on a panel must not answer a touch, not even at its exact centre,
// and a probe must not meet it.
TEST(BoundingBox, ScaleZeroInEitherDirectionHoldsNoPointAndMeetsNoBox) {
  const Vec2 scales[] = {{0, 0}, {0, 1}, {1, 0}};
  for (Vec2 s : scales) {
    Node node;
    node.setContentSize({100, 50});
    node.setAnchorPoint({0.5f, 0.5f});
    node.setPosition(200, 100);
    node.setScale(s.x, s.y);
    const Rect box = node.getBoundingBox();
    const Rect around(150, 75, 100, 50);  // where the node lies at scale 1
    EXPECT_FALSE(box.containsPoint({200, 100})) << s.x << "," << s.y;
    EXPECT_FALSE(box.intersectsRect(around)) << s.x << "," << s.y;
    // Asked from both sides, because either rectangle may be the one the caller holds, and a
    // collapsed box must fail as the receiver and as the argument.
    EXPECT_FALSE(around.intersectsRect(box)) << s.x << "," << s.y;
    EXPECT_FALSE(box.intersectsRect({200, 100, 0, 0})) << "nor a point-sized box at its centre";
  }
}

// The box is geometry alone: a hidden or fully transparent node still has its full box, so code
// that wants to pass over such nodes has to test for that itself.
TEST(BoundingBox, VisibilityAndOpacityDoNotChangeIt) {
  Node node;
  node.setContentSize({40, 40});
  node.setPosition(5, 5);
  const Rect before = node.getBoundingBox();
  node.setVisible(false);
  node.setOpacity(0);
  EXPECT_EQ(node.getBoundingBox(), before);
}

// Both tests are closed at the edges: a point on the border is inside, and two boxes that share no
// more than a side or a corner intersect. A gap of 0.01 is enough to part them.
TEST(Rects, EdgesAreInsideAndTouchingRectanglesIntersect) {
  const Rect box(0, 0, 10, 10);
  struct {
    Vec2 p;
    bool inside;
  } points[] = {{{0, 0}, true},
                {{10, 10}, true},
                {{10, 5}, true},
                {{10.01f, 5}, false},
                {{5, -0.01f}, false}};
  for (const auto& c : points) EXPECT_EQ(box.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  // The first box shares just the side x = 10 with the 10 by 10 box, the second just the corner
  // (10, 10).
  EXPECT_TRUE(box.intersectsRect({10, 0, 5, 5}));
  EXPECT_TRUE(box.intersectsRect({10, 10, 5, 5}));
  EXPECT_FALSE(box.intersectsRect({10.01f, 0, 5, 5}));
  EXPECT_FALSE(box.intersectsRect({0, 10.01f, 5, 5}));
}

TEST(HitTest, GoesThroughTheParentWhereverItIs) {
  World world;
  auto panelOwned = Layer::create();
  Layer* panel = world.layer->addChild(std::move(panelOwned), 100);
  Sprite* button = panel->addChild(Sprite::createWithTexture(picture(50, 50)));
  button->setPosition(100, 100);
  // A 50 by 50 sprite centred on (100, 100) covers 75 to 125 both ways, so (125, 125) is its very
  // corner and still a hit.
  EXPECT_TRUE(hitTest(*button, {100, 100}));
  EXPECT_TRUE(hitTest(*button, {125, 125}));

  // The button's own position stays (100, 100); in the world it is now at (-200, 100). The hit
  // test must therefore take the parent's place into account and not just the button's box in its
  // parent.
  panel->setPosition(-300, 0);  // the panel slides off screen with its button
  EXPECT_FALSE(hitTest(*button, {100, 100}));
  EXPECT_TRUE(hitTest(*button, {-200, 100}));

  panel->setPosition(0, 0);
  // The panel scales about (512, 384). The button at x = 612 is 100 from there, so it shows at 512
  // + 50 = 562 and, 25 wide now, covers 549.5 to 574.5. Its unscaled place, 612, misses.
  panel->setScale(0.5f);  // grows out of the middle: the button is half as far from the centre
  button->setPosition(612, 384);
  EXPECT_TRUE(hitTest(*button, {562, 384}));
  EXPECT_FALSE(hitTest(*button, {612, 384}));
  // The same numbers through the conversions: 562 in the world is 612 in the panel, and converting
  // back must return to the starting point.
  const Vec2 inPanel = panel->convertToNodeSpace({562, 384});
  EXPECT_NEAR(inPanel.x, 612, 1e-3);
  EXPECT_NEAR(inPanel.y, 384, 1e-3);
  const Vec2 back = panel->convertToWorldSpace(inPanel);
  EXPECT_NEAR(back.x, 562, 1e-3);
  EXPECT_NEAR(back.y, 384, 1e-3);

  // A panel scaled to 0 takes its buttons off the screen: the button at the panel's origin
  // (where every point of a squashed space would land) answers nothing.
  button->setPosition(0, 0);
  panel->setScale(0);
  EXPECT_FALSE(hitTest(*button, {0, 0}));
  // The centre is where the whole panel collapses to at scale 0, so it is tried as well as the
  // origin and the button's former place. A scale of 0 has no inverse, and such a touch must be a
  // miss.
  EXPECT_FALSE(hitTest(*button, {512, 384}));
  EXPECT_FALSE(hitTest(*button, {100, 100}));
}

// In y-up coordinates a positive mathematical angle turns counter-clockwise, so the engine's angle
// has the opposite sign: 90 takes (10, 0) to (0, -10).
TEST(Conversion, PositiveRotationTurnsClockwiseOnScreen) {
  Node node;
  node.setRotation(90);
  const Vec2 right = node.convertToWorldSpace({10, 0});
  EXPECT_NEAR(right.x, 0, 1e-4);
  EXPECT_NEAR(right.y, -10, 1e-4);  // a point to the right ends up below
}

// --- Drawing order ------------------------------------------------------------------------

std::vector<const Texture*> drawnTextures(Node& root) {
  // Visiting from the identity leaves out whatever lies above root. The result holds one texture
  // pointer per quad in drawing order, which is why callers that check the order give their
  // sprites different pictures.
  DrawList list;
  DrawContext ctx{list};
  root.visit(ctx, AffineTransform::identity());
  std::vector<const Texture*> textures;
  for (const auto& q : list.quads()) textures.push_back(q.texture);
  return textures;
}

TEST(DrawOrder, ZOrderThenArrivalAndNegativeBeforeTheParent) {
  World world;
  Sprite* parent = world.layer->addChild(Sprite::createWithTexture(picture(4, 4, "parent")));
  Sprite* a = parent->addChild(Sprite::createWithTexture(picture(4, 4, "a")), 0);
  Sprite* b = parent->addChild(Sprite::createWithTexture(picture(4, 4, "b")), -1);
  Sprite* c = parent->addChild(Sprite::createWithTexture(picture(4, 4, "c")), 0);
  Sprite* d = parent->addChild(Sprite::createWithTexture(picture(4, 4, "d")), 1);
  // The child list itself is kept in drawing order: b arrived second but stands first for its
  // z-order of -1, while a and c share 0 and keep the order they came in.
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c, d}));
  EXPECT_EQ(drawnTextures(*parent),
            (std::vector<const Texture*>{b->getTexture().get(), parent->getTexture().get(),
                                         a->getTexture().get(), c->getTexture().get(),
                                         d->getTexture().get()}));

  a->setLocalZOrder(0);  // the same z-order again: after its siblings of that z-order
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a, d}));
  d->setLocalZOrder(-5);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, c, a}));
}

TEST(DrawOrder, InvisibleNodesAndTheirChildrenAreSkipped) {
  World world;
  Sprite* parent = world.layer->addChild(Sprite::createWithTexture(picture(4, 4)));
  Sprite* child = parent->addChild(Sprite::createWithTexture(picture(4, 4)));
  Sprite* other = world.layer->addChild(Sprite::createWithTexture(picture(4, 4)));
  // Hiding the parent takes the child out of the drawing although the child's own flag is still
  // on. Showing the parent again brings the child back, so the child is then hidden by itself to
  // see the parent drawn alone.
  parent->setVisible(false);
  EXPECT_EQ(drawnTextures(*world.layer), (std::vector<const Texture*>{other->getTexture().get()}));
  parent->setVisible(true);
  child->setVisible(false);
  EXPECT_EQ(drawnTextures(*world.layer),
            (std::vector<const Texture*>{parent->getTexture().get(), other->getTexture().get()}));
}

// The second and third arguments of addChild are the z-order and the tag. Removal takes effect in
// the tree at once, but the node lives on until the frame ends, so tagged must not be used after
// frames(1).
TEST(Tree, TagsSceneAndRemovingAllChildren) {
  World world;
  bool released = false;
  Node* tagged = world.layer->addChild(std::make_unique<WatchedNode>(&released), 3, 42);
  EXPECT_EQ(tagged->getTag(), 42);
  EXPECT_EQ(tagged->getLocalZOrder(), 3);
  EXPECT_EQ(world.layer->getChildByTag(42), tagged);
  EXPECT_EQ(world.layer->getChildByTag(7), nullptr);
  EXPECT_EQ(tagged->getScene(), world.director().getRunningScene());
  EXPECT_TRUE(tagged->isRunning());
  world.layer->removeAllChildren();
  EXPECT_EQ(world.layer->getChildrenCount(), 0u);
  EXPECT_FALSE(released);  // released at the end of the frame
  world.frames(1);
  EXPECT_TRUE(released);
}

// --- Sprites ------------------------------------------------------------------------------

TEST(Sprite, AQuadFromAPartOfThePictureWithTintAndOpacity) {
  // The part starts 50 from the left and 25 from the top of a 200 by 100 picture. That gives u
  // from 50/200 = 0.25 to 150/200 = 0.75, and v from 25/100 = 0.25 at its top to 75/100 = 0.75 at
  // its bottom. Centred on (10, 20), the quad runs from (-40, -5) to (60, 45).
  auto sprite = Sprite::createWithTexture(picture(200, 100), Rect(50, 25, 100, 50));
  EXPECT_EQ(sprite->getContentSize(), Size(100, 50));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  sprite->setPosition(10, 20);
  sprite->setColor({200, 100, 50});
  sprite->setOpacity(250);

  DrawList list;
  DrawContext ctx{list};
  sprite->visit(ctx, AffineTransform::identity());
  ASSERT_EQ(list.quadCount(), 1u);
  const Quad q = list.quads()[0];
  EXPECT_EQ(q.texture, sprite->getTexture().get());
  EXPECT_EQ(q.blend, kBlendDefault);
  // bottom-left, bottom-right, top-left, top-right
  EXPECT_EQ(Vec2(q.v[0].x, q.v[0].y), Vec2(-40, -5));
  EXPECT_EQ(Vec2(q.v[3].x, q.v[3].y), Vec2(60, 45));
  EXPECT_FLOAT_EQ(q.v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(q.v[0].v, 0.75f);  // the bottom of the part, in picture rows from the top
  EXPECT_FLOAT_EQ(q.v[3].u, 0.75f);
  EXPECT_FLOAT_EQ(q.v[3].v, 0.25f);
  // The tint reaches the vertex as it was set, with the opacity beside it as alpha: the colour is
  // not multiplied by 250/255.
  EXPECT_EQ(q.v[2].color, (Color4B{200, 100, 50, 250}));

  sprite->setFlippedY(true);
  sprite->setBlendFunc(kBlendAdditive);
  // ctx still writes to this list, so it is emptied first; otherwise quads()[0] below would be the
  // unflipped quad.
  list.clearQuads();
  sprite->visit(ctx, AffineTransform::identity());
  EXPECT_FLOAT_EQ(list.quads()[0].v[0].v, 0.25f);
  EXPECT_EQ(list.quads()[0].blend, kBlendAdditive);
}

// A node's transform to its parent worked out here from what it was told (place, anchor, size,
// scale, turn), not from what the node keeps.
AffineTransform toParentFromSettings(const Node& node) {
  const Size s = node.getContentSize();
  const Vec2 anchor{node.getAnchorPoint().x * s.width, node.getAnchorPoint().y * s.height};
  Vec2 origin = node.getPosition();
  // Here the position names the corner, so the anchor point, about which the node scales and
  // turns, lies one anchor offset further on.
  if (node.isIgnoreAnchorPointForPosition()) origin += anchor;
  // Negated because setRotation counts clockwise, while the cosine and sine matrix below turns
  // counter-clockwise.
  const float radians = -node.getRotation() * 3.14159265f / 180.0f;
  const float c = std::cos(radians), n = std::sin(radians);
  const AffineTransform turnAndScale{c * node.getScaleX(),
                                     n * node.getScaleX(),
                                     -n * node.getScaleY(),
                                     c * node.getScaleY(),
                                     0,
                                     0};
  // Read from right to left: bring the anchor point to the origin, scale and turn there, then move
  // it to its place. A 20 by 10 node anchored at its middle and placed at (100, 50) takes its
  // corner (0, 0) to (-10, -5) and then to (90, 45).
  return AffineTransform::translation(origin.x, origin.y) * turnAndScale *
         AffineTransform::translation(-anchor.x, -anchor.y);
}

// The quad's corners in the world: bottom-left, bottom-right, top-left, top-right.
std::array<Vec2, 4> cornersThroughTransform(const Node& node) {
  AffineTransform t = toParentFromSettings(node);
  // Each parent's transform goes on the left, so it is applied after those of the nodes below it.
  // The walk ends at the root, which makes the result a world transform.
  for (const Node* p = node.getParent(); p; p = p->getParent()) t = toParentFromSettings(*p) * t;
  const Size s = node.getContentSize();
  return {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
          t.apply({s.width, s.height})};
}

// Compares the drawn corners with ones computed afresh from the getters, so a setter that leaves a
// stale transform or quad behind fails in the row that names it.
TEST(Sprite, TheQuadFollowsEveryChangeOfPlaceAnchorSizeScaleAndTurn) {
  World world;
  Node* parent = world.layer->addChild(Node::create());
  parent->setPosition(30, 40);
  Sprite* sprite = parent->addChild(Sprite::createWithTexture(picture(20, 10)));
  // Declared outside the table because one row stores the new child here and a later row removes
  // it.
  Sprite* child = nullptr;
  // Each change, and the quads drawn after it: the sprite's first, then a child's.
  struct Change {
    const char* name;
    std::function<void()> change;
    size_t quads = 1;
  };
  // The rows build on one another and their order matters: each change acts on the same sprite and
  // parent as the rows before left them.
  const std::vector<Change> changes = {
      {"moved", [&] { sprite->setPosition(100, 50); }},
      {"anchored at a corner",
       [&] {
         // The anchor is now the top-left corner, so at (100, 50) the 20 by 10 sprite covers y
         // from 40 to 50 in its parent. The next row cuts it to 8 by 6, and with the top edge held
         // it covers 44 to 50.
         sprite->setAnchorPoint({0, 1});
       }},
      {"a part of the picture (a new content size)",
       [&] { sprite->setTextureRect(Rect(0, 0, 8, 6)); }},
      {"scaled", [&] { sprite->setScale(2); }},
      {"scaled back", [&] { sprite->setScale(1); }},
      {"scaled in y alone", [&] { sprite->setScaleY(0.5f); }},
      {"and in x", [&] { sprite->setScaleX(0.5f); }},
      {"both back", [&] { sprite->setScale(1, 1); }},
      {"turned", [&] { sprite->setRotation(30); }},
      {"turned back", [&] { sprite->setRotation(0); }},
      {"placed by its corner", [&] { sprite->setIgnoreAnchorPointForPosition(true); }},
      {"by its anchor again", [&] { sprite->setIgnoreAnchorPointForPosition(false); }},
      {"hidden", [&] { sprite->setVisible(false); }, 0},
      {"shown", [&] { sprite->setVisible(true); }},
      {"with a child", [&] { child = sprite->addChild(Sprite::createWithTexture(picture(4, 4))); },
       2},
      {"the child removed", [&] { sprite->removeChild(child); }},
      {"with a child again", [&] { sprite->addChild(Sprite::createWithTexture(picture(4, 4))); },
       2},
      {"all children removed", [&] { sprite->removeAllChildren(); }},
      {"the parent scaled", [&] { parent->setScale(1.5f); }},
  };
  for (const auto& [name, change, quads] : changes) {
    change();
    DrawList list;
    DrawContext ctx{list};
    world.layer->visit(ctx, AffineTransform::identity());
    ASSERT_EQ(list.quadCount(), quads) << name;
    // A hidden sprite leaves the list empty, so there is no first quad to read.
    if (quads == 0) continue;
    const Quad q = list.quads()[0];
    const std::array<Vec2, 4> expected = cornersThroughTransform(*sprite);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q.v[i].x, expected[i].x, 1e-4) << name << ", corner " << i;
      EXPECT_NEAR(q.v[i].y, expected[i].y, 1e-4) << name << ", corner " << i;
    }
  }
}

// Each setter must leave the other's part of the colour alone, whichever comes last. Opacity above
// the range stops at 255 and does not wrap, which would turn 300 into 44.
TEST(Sprite, OpacityAndTintAreKeptApart) {
  auto sprite = Sprite::createWithTexture(picture(4, 4));
  sprite->setOpacity(300);  // clamped
  sprite->setColor({1, 2, 3});
  EXPECT_EQ(sprite->getOpacity(), 255);
  sprite->setOpacity(7);
  EXPECT_EQ(sprite->getColor(), (Color3B{1, 2, 3}));
  sprite->setColor({4, 5, 6});
  EXPECT_EQ(sprite->getOpacity(), 7);
  EXPECT_EQ(sprite->getColorAndOpacity(), (Color4B{4, 5, 6, 7}));
}

TEST(DrawList, ACopyOrAMoveKeepsTheRunsAndVerticesAndTakesMoreQuads) {
  const TexturePtr a = picture(4, 4, "a"), b = picture(4, 4, "b");
  DrawList list;
  // Seventy quads of a, then thirty of b: two runs. Each vertex's x holds its quad's number, so a
  // lost or shifted vertex shows up as a wrong number.
  for (int i = 0; i < 100; ++i) {
    Vertex* v = list.appendQuad(i < 70 ? a.get() : b.get(), kBlendDefault);
    for (int k = 0; k < 4; ++k) v[k] = Vertex{float(i), float(k), 0, 0, Color4B{}};
  }
  // A failed ASSERT in here leaves just this lambda, not the test, so the later checks still run.
  // The second run holds what is left after 70: 30 at first, 31 once a quad is added.
  auto expectQuads = [&](const DrawList& l, size_t count, const char* name) {
    ASSERT_EQ(l.quadCount(), count) << name;
    ASSERT_EQ(l.runs().size(), 2u) << name;
    EXPECT_EQ(l.runs()[0].quads, 70u) << name;
    EXPECT_EQ(l.runs()[1].firstQuad, 70u) << name;
    EXPECT_EQ(l.runs()[1].quads, count - 70) << name;
    for (size_t q = 0; q < count; ++q) EXPECT_EQ(l.vertexData()[q * 4 + 3].x, float(q)) << name;
  };
  DrawList copy = list;
  expectQuads(copy, 100, "copy");
  expectQuads(list, 100, "original after the copy");
  DrawList moved = std::move(list);
  expectQuads(moved, 100, "moved");
  EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): a moved list is empty
  // Appending to both shows that the copy and the moved list each own their storage. The new quad
  // is number 100 and has the last run's texture and blend, so it must lengthen that run and not
  // open a third.
  for (DrawList* l : {&copy, &moved}) {
    Vertex* v = l->appendQuad(b.get(), kBlendDefault);  // joins the last run, in new room
    for (int k = 0; k < 4; ++k) v[k] = Vertex{100, float(k), 0, 0, Color4B{}};
  }
  expectQuads(copy, 101, "copy with one more");
  expectQuads(moved, 101, "moved with one more");
  list.appendQuad(a.get(), kBlendDefault);  // the moved-from list starts again
  EXPECT_EQ(list.runs().size(), 1u);
}

TEST(DrawList, EveryRunCountsItsQuadsHoweverTheyCame) {
  const TexturePtr a = picture(4, 4, "a"), b = picture(4, 4, "b");
  DrawList first;
  for (int i = 0; i < 5; ++i) first.appendQuad(i < 3 ? a.get() : b.get(), kBlendDefault);
  DrawList list;
  list.appendQuad(b.get(), kBlendDefault);
  // The runs of first begin at its quads 0 and 3. With one quad already in the list they must be
  // shifted to 1 and 4.
  list.append(first);                        // a new run of a, then one of b
  list.appendQuad(b.get(), kBlendDefault);   // joins the last run
  list.appendQuad(b.get(), kBlendAdditive);  // another blend function: a run
  const std::vector<std::pair<const Texture*, uint32_t>> expected = {
      {b.get(), 1}, {a.get(), 3}, {b.get(), 3}, {b.get(), 1}};
  ASSERT_EQ(list.runs().size(), expected.size());
  // Runs must follow one another without gaps, so each start is the sum of the counts before it:
  // 0, 1, 4 and 7, with 8 quads in total.
  uint32_t firstQuad = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.runs()[i].texture, expected[i].first) << "run " << i;
    EXPECT_EQ(list.runs()[i].quads, expected[i].second) << "run " << i;
    EXPECT_EQ(list.runs()[i].firstQuad, firstQuad) << "run " << i;
    firstQuad += expected[i].second;
  }
  EXPECT_EQ(list.quadCount(), 8u);
  list.clearQuads();
  list.appendQuad(b.get(), kBlendAdditive);  // the same as the last run before: a new one
  ASSERT_EQ(list.runs().size(), 1u);
  EXPECT_EQ(list.runs()[0].quads, 1u);
  EXPECT_EQ(list.runs()[0].firstQuad, 0u);
}

// The child is drawn with its own alpha of 255 while its parent is at 100, so fading a whole group
// means setting the opacity on each of its sprites.
TEST(Sprite, OpacityDoesNotCascadeToChildren) {
  auto parent = Sprite::createWithTexture(picture(8, 8));
  Sprite* child = parent->addChild(Sprite::createWithTexture(picture(8, 8)));
  parent->setOpacity(100);
  DrawList list;
  DrawContext ctx{list};
  parent->visit(ctx, AffineTransform::identity());
  ASSERT_EQ(list.quadCount(), 2u);
  EXPECT_EQ(list.quads()[0].v[0].color.a, 100);
  EXPECT_EQ(list.quads()[1].v[0].color.a, 255);
  EXPECT_EQ(child->getOpacity(), 255);
}

TEST(Sprite, ChangingThePictureChangesTheContentSize) {
  auto sprite = Sprite::createWithTexture(picture(10, 20));
  EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
  // A new picture resets the texture rectangle to the whole of it, and the content size follows.
  sprite->setTexture(picture(64, 32));
  EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 64, 32));
}

TEST(Sprite, AMissingPictureGivesThePlaceholderAndOneErrorLine) {
  World world;
  // Counted as a difference, so errors already in the journal do not matter. The sprite comes back
  // with a placeholder texture, not null, and the failure is told by the journal line.
  const size_t errorsBefore = world.engine().journal().eventsOf("error").size();
  auto sprite = Sprite::create("no_such_picture.png");
  ASSERT_TRUE(sprite->getTexture());
  EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
  EXPECT_EQ(world.engine().journal().eventsOf("error").size(), errorsBefore + 1);
}

TEST(Layer, CoversTheWindowAndTurnsAboutItsCentre) {
  World world;
  // Set before the layer is created, so that the size the layer takes on is the one checked below.
  world.director().setDesignResolutionSize({1024, 768});
  auto layer = Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 1024, 768));
  // Half a turn about the centre (512, 384) swaps opposite corners, so (0, 0) lands on (1024,
  // 768). Turning about the corner would have left it in place.
  layer->setRotation(180);
  const Vec2 corner = layer->convertToWorldSpace({0, 0});
  EXPECT_NEAR(corner.x, 1024, 1e-3);
  EXPECT_NEAR(corner.y, 768, 1e-3);
}

}  // namespace
}  // namespace acre::testing
