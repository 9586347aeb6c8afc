// The renderer seam: turns draw lists into pixels on the screen or in a render target, and
// reads pixels back. The GL renderer draws through OpenGL ES 2.0; the null renderer draws nothing
// (logic tests), and reads back blank pictures of the right size.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/image/Image.h"
#include "engine/render/DrawList.h"

namespace acre {

class Texture;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The screen surface in pixels; the design space is stretched to it (exact fit).
  virtual void setSurfaceSize(int widthPixels, int heightPixels) = 0;
  virtual void drawScreen(const DrawList& list) = 0;
  // The last drawn screen frame as RGBA, top row first.
  virtual std::optional<Image> readScreen() = 0;

  // Draws into a texture made with Texture(name, w, h); `clearFirst` empties it to transparent.
  virtual void drawToTexture(const Texture& target, const DrawList& list, bool clearFirst) = 0;
  // A target texture's pixels, top row first as stored (the image of a render target is upside
  // down compared with the screen).
  virtual std::optional<Image> readTexture(const Texture& target) = 0;
  // Its rows firstRow to firstRow + rowCount, as stored (row 0 is the picture's bottom): a
  // large target read a band at a time. Nothing for rows beyond the target. This one reads it
  // whole and keeps the band.
  virtual std::optional<Image> readTextureRows(const Texture& target, int firstRow, int rowCount);

  // Makes a picture ready to draw (the GL renderer uploads it), so that the frame that first
  // shows it does not have to.
  virtual void prepareTexture(const Texture&) {}
  // Deletes now the driver's side of the textures released since the last draw (the GL
  // renderer otherwise does so on its next draw), and the storage of released render targets
  // it keeps for reuse, so that their memory can go back at once: the director calls it when
  // a scene has gone.
  virtual void deleteReleasedTextures() {}

  // Draw calls issued by the last drawScreen (batching is measured by this).
  virtual int drawCallsLastFrame() const = 0;
  // CPU seconds (of the calling thread) the last drawScreen spent in the GL calls that hand
  // the frame to the driver: the engine's own part of drawing (batching, copying vertices) is
  // the rest of it.
  virtual double submitSecondsLastFrame() const { return 0; }
  // The bytes of the textures this renderer has made on the driver's side (llvmpipe keeps them
  // in the process's heap), render targets' kept storage included.
  virtual size_t textureBytes() const { return 0; }
};

class NullRenderer final : public Renderer {
 public:
  void setSurfaceSize(int w, int h) override {
    width_ = w;
    height_ = h;
  }
  void drawScreen(const DrawList&) override {}
  std::optional<Image> readScreen() override { return Image(width_, height_); }
  void drawToTexture(const Texture&, const DrawList&, bool) override {}
  std::optional<Image> readTexture(const Texture& target) override;
  int drawCallsLastFrame() const override { return 0; }

 private:
  int width_ = 1024;
  int height_ = 768;
};

}  // namespace acre
