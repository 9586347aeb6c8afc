// Sprites: a shared texture (or a part of it) drawn as one quad with the sprite's transform,
// tint, opacity, flip and blend function.
#include "engine/node/Sprite.h"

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

// Two floats that go to a vertex together (its position, its texture coordinates).
struct Pair {
  float first, second;
};

// One vertex, its position and its texture coordinates each stored whole: as they are worked
// out, where a whole Vertex would first be assembled in registers.
inline void writeVertex(Vertex& v, Pair position, Pair uv, Color4B color) {
  std::memcpy(&v.x, &position, sizeof position);
  std::memcpy(&v.u, &uv, sizeof uv);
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
  setTextureRect(Rect(0, 0, w, h));
}

void Sprite::setTextureRect(const Rect& rectInPicture) {
  rect_ = rectInPicture;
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
  uLeft_ = texture_->u(rect_.minX());
  uRight_ = texture_->u(rect_.maxX());
  vTop_ = texture_->v(rect_.minY());
  vBottom_ = texture_->v(rect_.maxY());
  if (flippedX_) std::swap(uLeft_, uRight_);
  if (flippedY_) std::swap(vTop_, vBottom_);
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  if (!texture_) return;
  // Written straight into the frame's vertices. Most sprites join the run before them in the
  // room there is; the others are drawn apart, so that this stays a leaf function.
  Vertex* v = ctx.list.appendToLastRun(texture_.get(), blend_);
  if (!v) {
    drawInNewRun(ctx, nodeToWorld);
    return;
  }
  writeQuad(v, nodeToWorld);
}

void Sprite::drawInNewRun(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  writeQuad(ctx.list.appendQuadSlowly(texture_.get(), blend_), nodeToWorld);
}

void Sprite::writeQuad(Vertex* v, const AffineTransform& nodeToWorld) const {
  const Size size = getContentSize();
  const Color4B color = getColorAndOpacity();
  // The content rectangle's corners through the transform: the sums AffineTransform::apply
  // makes, in the same order (so the same floats), without the terms that are zero.
  const AffineTransform m = nodeToWorld;
  const float aw = m.a * size.width, bw = m.b * size.width;
  const float ch = m.c * size.height, dh = m.d * size.height;
  writeVertex(v[0], Pair{m.tx, m.ty}, Pair{uLeft_, vBottom_}, color);
  writeVertex(v[1], Pair{aw + m.tx, bw + m.ty}, Pair{uRight_, vBottom_}, color);
  writeVertex(v[2], Pair{ch + m.tx, dh + m.ty}, Pair{uLeft_, vTop_}, color);
  writeVertex(v[3], Pair{aw + ch + m.tx, bw + dh + m.ty}, Pair{uRight_, vTop_}, color);
}

}  // namespace acre

namespace acre {

std::string Sprite::dumpLabel() const {
  std::string label = "Sprite \"" + (texture_ ? texture_->name() : std::string()) + "\"";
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
