// A node that draws a picture (or a part of one) with its own transform, tint, opacity, flip and
// blend function. It refers to a shared texture; its content size is the picture's size.
//
//   auto horse = Sprite::create("HorseView_Horse_Char_2.png");
//   horse->setTexture("HorseView_Horse_Char_1.png");   // content size follows the picture
#pragma once

#include <memory>
#include <string>

#include "engine/node/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"

namespace acre {

struct Vertex;

class Sprite : public Node {
 public:
  // From a picture file (the placeholder and one error line when it cannot be read).
  static std::unique_ptr<Sprite> create(const std::string& pictureName);
  // From a part of a picture, in the picture's own coordinates (origin top-left, y down).
  static std::unique_ptr<Sprite> create(const std::string& pictureName, const Rect& rectInPicture);
  static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture, const Rect& rectInPicture);

  std::string_view className() const override { return "Sprite"; }
  // Sprite "picture.png", with the part of the picture and the flips when there are any.
  std::string dumpLabel() const override;

  // Changes the picture: the whole new picture, and the content size follows it.
  void setTexture(const std::string& pictureName);
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  void setTextureRect(const Rect& rectInPicture);
  Rect getTextureRect() const { return rect_; }

  void setFlippedY(bool flipped);
  bool isFlippedY() const { return flippedY_; }
  void setFlippedX(bool flipped);
  bool isFlippedX() const { return flippedX_; }

  void setBlendFunc(BlendFunc f) { blend_ = f; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(DrawContext& ctx, const AffineTransform& nodeToWorld) override;

  Sprite();

 private:
  // The texture coordinates of the quad's edges, worked out when the picture, its part or a
  // flip changes, so that drawing does no division.
  void updateTextureCoordinates();
  // draw when the quad starts a run or needs more room (apart, so that draw stays light).
  [[gnu::noinline]] void drawInNewRun(DrawContext& ctx, const AffineTransform& nodeToWorld);
  // The quad's four vertices, into v.
  void writeQuad(Vertex* v, const AffineTransform& nodeToWorld) const;

  // The flips first, where they fit in the node's last bytes; then what drawing reads, next
  // to the node's own.
  bool flippedX_ = false;
  bool flippedY_ = false;
  TexturePtr texture_;
  BlendFunc blend_ = kBlendDefault;
  // In the order of the first and the last vertex's texture coordinates (bottom-left, then
  // top-right): drawing reads them at once.
  struct TextureCorners {
    float uLeft = 0, vBottom = 0, uRight = 0, vTop = 0;
  };
  TextureCorners uv_;
  Rect rect_;
};

}  // namespace acre
