// Sprites: a shared texture (or a part of it) drawn as one quad with the sprite's transform,
// tint, opacity, flip and blend function.
#include "engine/node/Sprite.h"

#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/render/DrawContext.h"

namespace acre {

namespace {

TexturePtr pictureNamed(const std::string& name) {
  if (!Engine::exists()) {
    logError("no engine to load the picture " + name);
    return nullptr;
  }
  return Engine::get().textures().addImage(name);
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
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  if (!texture_) return;
  const Size size = getContentSize();
  const float texW = texture_->width() > 0 ? static_cast<float>(texture_->width()) : 1.0f;
  const float texH = texture_->height() > 0 ? static_cast<float>(texture_->height()) : 1.0f;

  // Picture coordinates run from the top-left corner, y down.
  float uLeft = rect_.minX() / texW;
  float uRight = rect_.maxX() / texW;
  float vTop = rect_.minY() / texH;
  float vBottom = rect_.maxY() / texH;
  if (flippedX_) std::swap(uLeft, uRight);
  if (flippedY_) std::swap(vTop, vBottom);

  const Color3B tint = getColor();
  const Color4B color{tint.r, tint.g, tint.b, static_cast<uint8_t>(getOpacity())};

  Quad quad;
  quad.texture = texture_.get();
  quad.blend = blend_;
  const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
  const float us[4] = {uLeft, uRight, uLeft, uRight};
  const float vs[4] = {vBottom, vBottom, vTop, vTop};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = nodeToWorld.apply(corners[i]);
    quad.v[i] = Vertex{p.x, p.y, us[i], vs[i], color};
  }
  ctx.list.quads.push_back(quad);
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
