// The OpenGL ES 2.0 renderer: draws draw lists into the screen framebuffer and into render-target
// textures, batching consecutive quads that share a texture and a blend function into one call.
//
//   // a GL ES 2.0 context is current (an SDL2 window's, or a headless EGL one)
//   auto renderer = acre::gl::GLRenderer::create();        // framebuffer 0: the window
//   renderer->setSurfaceSize(drawableWidth, drawableHeight);
//   director.setRenderer(renderer.get());
//
// Every call expects the context it was created with to be current; each pass sets the GL state
// it needs (blending on, no depth, stencil, scissor or culling). On a window, read the screen
// before swapping buffers. Pictures are uploaded on their first draw and keep their pixels on
// the CPU side as well, and a render target's texture keeps its drawing, so a texture is made
// again in another context: a second renderer, or a new one after the context was lost.
//
//   // the host's context was lost; a new one is current (a phone's onSurfaceCreated):
//   renderer->forgetContext();
//   renderer = acre::gl::GLRenderer::create();
//   director.setRenderer(renderer.get());
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace acre::gl {

class GLRenderer final : public Renderer {
 public:
  // Draws the screen into `screenFramebuffer` (0: the window's own framebuffer) with the current
  // context. Null, with one error line, when the shaders do not build.
  static std::unique_ptr<GLRenderer> create(uint32_t screenFramebuffer = 0);
  ~GLRenderer() override;

  void setSurfaceSize(int widthPixels, int heightPixels) override;
  void drawScreen(const DrawList& list) override;
  std::optional<Image> readScreen() override;
  void drawToTexture(const Texture& target, const DrawList& list, bool clearFirst) override;
  std::optional<Image> readTexture(const Texture& target) override;
  std::optional<Image> readTextureRows(const Texture& target, int firstRow, int rowCount) override;
  void prepareTexture(const Texture& texture) override;
  int drawCallsLastFrame() const override { return drawCallsLastFrame_; }
  double submitSecondsLastFrame() const override { return submitSecondsLastFrame_; }
  void deleteReleasedTextures() override;
  size_t textureBytes() const override { return garbage_->textureBytes; }

  // The context this renderer was made in is gone, and with it every GL name: they are
  // forgotten, not deleted (in another context the same numbers name other things). The
  // renderer draws nothing more; destroy it and make a new one in the new context, which
  // uploads the pictures again and draws the render targets again.
  void forgetContext();

  int surfaceWidth() const { return surfaceWidth_; }
  int surfaceHeight() const { return surfaceHeight_; }
  // "renderer, version" as the driver names them.
  const std::string& description() const { return description_; }

 private:
  // GL names given back by textures released since the last draw. Textures may be released
  // while another context is current, or after the renderer is gone, so the names are
  // deleted here, on the renderer's next call, and not in the texture's destructor.
  // A released render target's storage is kept for the next target of its size instead (the
  // x-ray window makes a new target on every move of the finger), until the scene goes.
  struct Garbage {
    struct Spare {
      uint32_t texture, framebuffer;
      int width, height;
    };
    std::vector<uint32_t> textures;
    std::vector<uint32_t> framebuffers;
    std::vector<Spare> spares;
    size_t textureBytes = 0;  // of the live textures and the spares, in this context
  };

  struct Batch {
    uint32_t glTexture;
    BlendFunc blend;
    size_t firstQuad;
    size_t quads;
  };
  class GLTexture;

  explicit GLRenderer(uint32_t screenFramebuffer);

  bool init();
  // Deletes what released textures gave back, keeping up to `keepSpares` target storages.
  void collectGarbage(size_t keepSpares);
  // The texture's GL side in this context, uploading or allocating it when it has none here.
  // `clearNew`: a render target's new storage starts transparent (else the caller clears it).
  // `redraw`: new storage of a render target gets its kept drawing again (not when the caller
  // is about to clear it). Never called while a list is being batched, since redrawing draws.
  GLTexture* resident(const Texture& texture, bool clearNew = true, bool redraw = true);
  // Gives the texture a framebuffer (cleared to transparent when `clear`); false when GL
  // cannot draw into it (one error line, the first time).
  bool attachFramebuffer(const Texture& texture, GLTexture& gpu, bool clear);
  GLTexture* targetOf(const Texture& target, bool clearing = false);
  bool contextLost_ = false;
  // Draws the list into `framebuffer` of `width` x `height` pixels, the list's viewport
  // stretched over all of it; returns the draw calls.
  int drawList(const DrawList& list, uint32_t framebuffer, int width, int height,
               std::optional<Color4B> clear);
  void ensureIndices(size_t quads);

  uint32_t screenFramebuffer_;
  int surfaceWidth_ = 1024;
  int surfaceHeight_ = 768;
  int drawCallsLastFrame_ = 0;
  double submitSeconds_ = 0;  // of the last drawList
  double submitSecondsLastFrame_ = 0;
  std::string description_;

  std::shared_ptr<Garbage> garbage_;
  uint32_t program_ = 0;
  int32_t scaleLocation_ = -1;
  int32_t samplerLocation_ = -1;
  uint32_t vertexBuffer_ = 0;
  uint32_t indexBuffer_ = 0;
  uint32_t whiteTexture_ = 0;
  bool wideIndices_ = false;  // 32-bit indices (OES_element_index_uint)
  size_t maxBatchQuads_ = 0;  // the most quads one draw call takes
  size_t indexQuads_ = 0;     // quads that the index buffer covers
  int maxTextureSize_ = 0;
  // Mesa's software rasterisers: a render target is finished before the next pass (see
  // drawToTexture).
  bool finishTargets_ = false;

  std::vector<Batch> batches_;
};

}  // namespace acre::gl
