// Sprites: a shared texture (or a part of it) drawn as one quad with the sprite's transform,
// tint, opacity, flip and blend function.
#include "engine/node/Sprite.h"

#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/node/NodeContext.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"

namespace acre {

namespace {

TexturePtr pictureNamed(const std::string& name) {
  NodeContext* context = NodeContext::current();
  if (!context) {
    logError("no engine to load the picture " + name);
    return nullptr;
  }
  return context->textures().addImage(name);
}

// Four floats worked on at once (the compilers' vector extension: SSE on a PC, NEON on a
// phone, plain floats where there is neither), and two.
using Floats4 = float __attribute__((vector_size(16)));
using Floats2 = float __attribute__((vector_size(8)));

// The floats that start at `first`, one after the other.
template <class Floats>
Floats loadFloats(const float* first) {
  Floats floats;
  std::memcpy(&floats, first, sizeof floats);
  return floats;
}

// One vertex: its position and texture coordinates (x, y, u, v), then its colour.
void writeVertex(Vertex& v, Floats4 xyuv, Color4B color) {
  static_assert(offsetof(Vertex, y) == 4 && offsetof(Vertex, u) == 8 && offsetof(Vertex, v) == 12);
  std::memcpy(&v.x, &xyuv, sizeof xyuv);
  v.color = color;
}

}  // namespace

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
}

std::unique_ptr<Sprite> Sprite::create(const std::string& pictureName) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(pictureNamed(pictureName));
  return sprite;
}

std::unique_ptr<Sprite> Sprite::create(const std::string& pictureName, const Rect& rectInPicture) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(pictureNamed(pictureName));
  // Must follow setTexture, which resets the rectangle to the whole picture and would undo the
  // part chosen here.
  sprite->setTextureRect(rectInPicture);
  return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(std::move(texture));
  return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, const Rect& rectInPicture) {
  auto sprite = std::make_unique<Sprite>();
  sprite->setTexture(std::move(texture));
  sprite->setTextureRect(rectInPicture);
  return sprite;
}

void Sprite::setTexture(const std::string& pictureName) {
  setTexture(pictureNamed(pictureName));
}

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  const float w = texture_ ? static_cast<float>(texture_->width()) : 0.0f;
  const float h = texture_ ? static_cast<float>(texture_->height()) : 0.0f;
  // Passing through setTextureRect keeps rectangle, content size and texture coordinates in step.
  // A part chosen for the old picture is dropped; the flips stay.
  setTextureRect(Rect(0, 0, w, h));
}

void Sprite::setTextureRect(const Rect& rectInPicture) {
  rect_ = rectInPicture;
  // A later setContentSize stretches the quad without changing the part shown, as draw takes its
  // size from the content size; the next rectangle or picture change overwrites it.
  setContentSize(rect_.size);
  updateTextureCoordinates();
}

void Sprite::setFlippedX(bool flipped) {
  flippedX_ = flipped;
  updateTextureCoordinates();
}

void Sprite::setFlippedY(bool flipped) {
  flippedY_ = flipped;
  updateTextureCoordinates();
}

void Sprite::updateTextureCoordinates() {
  if (!texture_) return;
  // Picture coordinates run from the top-left corner, y down.
  uv_.uLeft = texture_->u(rect_.minX());
  uv_.uRight = texture_->u(rect_.maxX());
  uv_.vTop = texture_->v(rect_.minY());
  uv_.vBottom = texture_->v(rect_.maxY());
  if (flippedX_) std::swap(uv_.uLeft, uv_.uRight);
  if (flippedY_) std::swap(uv_.vTop, uv_.vBottom);
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  if (!texture_) return;
  // Written straight into the frame's vertices. Most sprites join the run before them in the
  // room there is; the others are drawn apart, so that this stays a leaf function.
  if (!ctx.list.joinsLastRun(texture_.get(), blend_)) {
    drawInNewRun(ctx, nodeToWorld);
    return;
  }
  writeQuad(ctx.list.appendToLastRun(), nodeToWorld);
}

void Sprite::drawInNewRun(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  writeQuad(ctx.list.appendQuadSlowly(texture_.get(), blend_), nodeToWorld);
}

void Sprite::writeQuad(Vertex* v, const AffineTransform& nodeToWorld) const {
  // The content rectangle's corners through the transform: the sums AffineTransform::apply
  // makes, in the same order (so the same floats), without the terms that are zero, four at
  // once: the corners (0, 0), (w, 0), (0, h) and (w, h) are
  //   (tx, ty), (aw + tx, bw + ty), (ch + tx, dh + ty), ((aw + ch) + tx, (bw + dh) + ty).
  const AffineTransform& m = nodeToWorld;
  static_assert(offsetof(Size, height) == 4);
  static_assert(offsetof(AffineTransform, b) == 4 && offsetof(AffineTransform, c) == 8 &&
                offsetof(AffineTransform, d) == 12 && offsetof(AffineTransform, ty) == 20);
  const Size contentSize = getContentSize();
  const auto size = loadFloats<Floats2>(&contentSize.width);
  const auto move = loadFloats<Floats2>(&m.tx);
  const Floats4 t = __builtin_shufflevector(move, move, 0, 1, 0, 1);
  const Floats4 scaled =
      loadFloats<Floats4>(&m.a) * __builtin_shufflevector(size, size, 0, 0, 1, 1);
  const Floats4 abw = __builtin_shufflevector(scaled, scaled, 0, 1, 0, 1);  // aw, bw
  const Floats4 cdh = __builtin_shufflevector(scaled, scaled, 2, 3, 2, 3);  // ch, dh
  const Floats4 lower = __builtin_shufflevector(t, t + abw, 0, 1, 4, 5);
  const Floats4 upper = __builtin_shufflevector(cdh, abw + cdh, 0, 1, 4, 5) + t;
  // uLeft, vBottom, uRight, vTop
  const auto uv = loadFloats<Floats4>(&uv_.uLeft);
  const Color4B color = getColorAndOpacity();
  writeVertex(v[0], __builtin_shufflevector(lower, uv, 0, 1, 4, 5), color);
  writeVertex(v[1], __builtin_shufflevector(lower, uv, 2, 3, 6, 5), color);
  writeVertex(v[2], __builtin_shufflevector(upper, uv, 0, 1, 4, 7), color);
  writeVertex(v[3], __builtin_shufflevector(upper, uv, 2, 3, 6, 7), color);
}

}  // namespace acre

namespace acre {

std::string Sprite::dumpLabel() const {
  std::string label = "Sprite \"" + (texture_ ? texture_->name() : std::string()) + "\"";
  // Comparing floats exactly works here because setTexture makes the full rectangle from the same
  // integer sizes by the same casts.
  if (texture_ && (rect_.origin.x != 0 || rect_.origin.y != 0 ||
                   rect_.size.width != static_cast<float>(texture_->width()) ||
                   rect_.size.height != static_cast<float>(texture_->height()))) {
    label += " rect=(" + numberText(rect_.origin.x) + "," + numberText(rect_.origin.y) + "," +
             numberText(rect_.size.width) + "," + numberText(rect_.size.height) + ")";
  }
  if (flippedX_) label += " flipX";
  if (flippedY_) label += " flipY";
  return label;
}

}  // namespace acre
