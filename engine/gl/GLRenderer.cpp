// The OpenGL ES 2.0 renderer: one shader (texture times vertex colour), one streamed vertex
// buffer, one shared index pattern, and a draw call per run of quads with the same texture and
// blend function.
#include "engine/gl/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/base/CpuClock.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/render/Texture.h"

namespace acre::gl {

// Quads go to GL with their vertices exactly as the draw list holds them.
static_assert(sizeof(Vertex) == 20);
static_assert(offsetof(Vertex, x) == 0 && offsetof(Vertex, u) == 8 &&
              offsetof(Vertex, color) == 16);

namespace {

// Colours blend by the sprite's blend function. With the usual functions (alpha blending and
// additive light) the alpha channel is composed "over" the picture beneath, so a translucent
// sprite over an opaque one leaves it opaque: a photo or a canvas never gets see-through patches.
// Other functions (the x-ray window's mask) blend alpha like the colours, which they rely on.
void applyBlend(BlendFunc f) {
  if (f == kBlendDefault || f == kBlendAdditive) {
    glBlendFuncSeparate(f.src, f.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glBlendFunc(f.src, f.dst);
  }
}

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr size_t kShortIndexQuads = 65536 / 4;
// With 32-bit indices a batch is limited only by memory; this keeps the index buffer sane.
constexpr size_t kWideIndexQuads = size_t{1} << 24;
// Released render-target storages kept for reuse.
constexpr size_t kMaxSpareTargets = 4;
// Targets of this many pixels or more (a quarter of a 1024 x 768 screen) are finished before the
// next pass on a software rasteriser.
constexpr size_t kFinishedTargetPixels = 1024 * 768 / 4;

// Times the GL calls of a pass (the driver's share of drawing) into `seconds` when it ends: the
// CPU time of this thread, as the engine's own share is measured.
// They are the driver's calls too (its allocations are not the engine's heap).
class SubmitClock {
 public:
  explicit SubmitClock(double& seconds) : seconds_(seconds) {}
  ~SubmitClock() { seconds_ = threadCpuSeconds() - start_; }

 private:
  DriverCalls inDriver_;
  double& seconds_;
  double start_ = threadCpuSeconds();
};

std::string glString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

std::string hex(unsigned value) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), digits[value % 16]);
    value /= 16;
  } while (value);
  return "0x" + out;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

void clearToTransparent() {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void setSamplingParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Pictures of any size: ES 2.0 samples non-power-of-two textures only when clamped.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The rows from `firstRow` up, as GL stores them (row 0 at the bottom).
Image readPixels(GLuint framebuffer, int width, int height, int firstRow = 0) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  const DriverCalls inDriver;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, firstRow, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

// The driver's storage of a width x height RGBA texture.
size_t storageBytes(int width, int height) {
  return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
}

}  // namespace

// A texture's GL side: the texture name and, once it has been drawn into, its framebuffer.
// It hands its names to the renderer that made them, when that renderer is still there.
class GLRenderer::GLTexture final : public GpuTexture {
 public:
  GLTexture(const std::shared_ptr<Garbage>& owner, GLuint texture)
      : owner_(owner), texture(texture) {}
  ~GLTexture() override {
    auto garbage = owner_.lock();
    if (!garbage) return;
    garbage->textureBytes -= bytes;
    if (isTarget && framebuffer) {
      garbage->textureBytes += bytes;  // the spare keeps the storage
      garbage->spares.push_back({texture, framebuffer, width, height});
      return;
    }
    garbage->textures.push_back(texture);
    if (framebuffer) garbage->framebuffers.push_back(framebuffer);
  }
  bool belongsTo(const std::shared_ptr<Garbage>& owner) const { return owner_.lock() == owner; }

 private:
  std::weak_ptr<Garbage> owner_;

 public:
  GLuint texture = 0;
  GLuint framebuffer = 0;
  int width = 0, height = 0;
  bool isTarget = false;      // made without pixels, for drawing into
  bool sampleable = true;     // false: too large for the GPU, drawn as its vertex colour
  bool targetFailed = false;  // the framebuffer could not be made complete
  size_t bytes = 0;           // of its storage on the driver's side
};

std::unique_ptr<GLRenderer> GLRenderer::create(uint32_t screenFramebuffer) {
  std::unique_ptr<GLRenderer> renderer(new GLRenderer(screenFramebuffer));
  if (!renderer->init()) return nullptr;
  return renderer;
}

GLRenderer::GLRenderer(uint32_t screenFramebuffer)
    : screenFramebuffer_(screenFramebuffer), garbage_(std::make_shared<Garbage>()) {}

GLRenderer::~GLRenderer() {
  if (contextLost_) return;
  const DriverCalls inDriver;
  collectGarbage(0);
  if (program_) glDeleteProgram(program_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool GLRenderer::init() {
  const std::string version = glString(GL_VERSION);
  if (version.empty()) {
    logError("OpenGL ES renderer: no current GL context");
    return false;
  }
  const std::string rendererName = glString(GL_RENDERER);
  description_ = rendererName + ", " + version;
  finishTargets_ = rendererName.find("llvmpipe") != std::string::npos ||
                   rendererName.find("softpipe") != std::string::npos;
  // The shaders' compiling and linking is the driver's own work, and so is what it keeps.
  const DriverCalls inDriver;

  std::string error;
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    logError("OpenGL ES renderer: the sprite shader does not compile: " + error);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glBindAttribLocation(program_, kPosition, "a_position");
  glBindAttribLocation(program_, kTexCoord, "a_texCoord");
  glBindAttribLocation(program_, kColor, "a_color");
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[512] = {};
    glGetProgramInfoLog(program_, sizeof(log) - 1, nullptr, log);
    logError(std::string("OpenGL ES renderer: the sprite shader does not link: ") + log);
    return false;
  }
  scaleLocation_ = glGetUniformLocation(program_, "u_scale");
  samplerLocation_ = glGetUniformLocation(program_, "u_texture");

  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);

  // Solid quads (fades) sample a white texel, so one shader serves every quad.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  setSamplingParameters();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  maxTextureSize_ = maxSize;
  const std::string extensions = glString(GL_EXTENSIONS);
  wideIndices_ = extensions.find("GL_OES_element_index_uint") != std::string::npos ||
                 version.rfind("OpenGL ES 3", 0) == 0;
  maxBatchQuads_ = wideIndices_ ? kWideIndexQuads : kShortIndexQuads;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return glGetError() == GL_NO_ERROR;
}

void GLRenderer::forgetContext() {
  contextLost_ = true;
  program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
  indexQuads_ = 0;
  // A fresh record: the textures that hold names of the old context no longer belong here, and
  // give nothing back when they go.
  garbage_ = std::make_shared<Garbage>();
}

void GLRenderer::collectGarbage(size_t keepSpares) {
  Garbage& g = *garbage_;
  if (!g.textures.empty()) {
    glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    g.textures.clear();
  }
  if (!g.framebuffers.empty()) {
    glDeleteFramebuffers(static_cast<GLsizei>(g.framebuffers.size()), g.framebuffers.data());
    g.framebuffers.clear();
  }
  while (g.spares.size() > keepSpares) {
    g.textureBytes -= storageBytes(g.spares.front().width, g.spares.front().height);
    glDeleteTextures(1, &g.spares.front().texture);
    glDeleteFramebuffers(1, &g.spares.front().framebuffer);
    g.spares.erase(g.spares.begin());
  }
}

void GLRenderer::deleteReleasedTextures() {
  // A scene has gone: the spare target storages go with it (the next scene makes its own).
  if (!contextLost_) collectGarbage(0);
}

void GLRenderer::setSurfaceSize(int widthPixels, int heightPixels) {
  surfaceWidth_ = std::max(widthPixels, 0);
  surfaceHeight_ = std::max(heightPixels, 0);
}

GLRenderer::GLTexture* GLRenderer::resident(const Texture& texture, bool clearNew, bool redraw) {
  if (auto* mine = dynamic_cast<GLTexture*>(texture.gpu()); mine && mine->belongsTo(garbage_)) {
    return mine;
  }
  const bool picture = texture.isPicture();
  // A picture that let go of its pixels decodes them again from its file (a new context).
  const Image* image = picture ? texture.pixels() : nullptr;
  const int width = image ? image->width : texture.width();
  const int height = image ? image->height : texture.height();

  if (!picture) {
    auto& spares = garbage_->spares;
    for (auto it = spares.rbegin(); it != spares.rend(); ++it) {
      if (it->width != width || it->height != height) continue;
      auto gpu = std::make_unique<GLTexture>(garbage_, it->texture);
      gpu->framebuffer = it->framebuffer;
      gpu->width = width;
      gpu->height = height;
      gpu->isTarget = true;
      gpu->bytes = storageBytes(width, height);  // counted with the spare already
      spares.erase(std::next(it).base());
      GLTexture* result = gpu.get();
      texture.setGpu(std::move(gpu));
      if (clearNew) {
        glBindFramebuffer(GL_FRAMEBUFFER, result->framebuffer);
        clearToTransparent();
      }
      if (redraw && texture.drawing()) {
        drawList(texture.drawing()->list, result->framebuffer, width, height, std::nullopt);
      }
      return result;
    }
  }

  GLuint name = 0;
  glGenTextures(1, &name);
  auto gpu = std::make_unique<GLTexture>(garbage_, name);
  gpu->width = width;
  gpu->height = height;
  gpu->isTarget = !picture;
  GLTexture* result = gpu.get();
  texture.setGpu(std::move(gpu));
  glBindTexture(GL_TEXTURE_2D, name);
  setSamplingParameters();

  if (width > maxTextureSize_ || height > maxTextureSize_) {
    logError("texture '" + texture.name() + "' is " + std::to_string(width) + " x " +
             std::to_string(height) + " pixels, more than the GPU's " +
             std::to_string(maxTextureSize_));
    result->sampleable = false;
    result->targetFailed = true;
    return result;
  }
  const bool hasPixels =
      image && image->rgba.size() == static_cast<size_t>(width) * height * 4 && width > 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               hasPixels ? image->rgba.data() : nullptr);
  result->bytes = storageBytes(width, height);
  garbage_->textureBytes += result->bytes;
  // The GPU has them now; a picture read from a file keeps only the file.
  if (hasPixels) texture.releasePixels();
  // A texture without pixels here is a render target's: it starts transparent, then shows
  // what was drawn into it (in an earlier context, or before there was a renderer).
  if (!hasPixels && attachFramebuffer(texture, *result, clearNew) && redraw && texture.drawing()) {
    drawList(texture.drawing()->list, result->framebuffer, width, height, std::nullopt);
  }
  return result;
}

bool GLRenderer::attachFramebuffer(const Texture& texture, GLTexture& gpu, bool clear) {
  if (gpu.framebuffer) return true;
  if (gpu.targetFailed) return false;
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logError("render target '" + texture.name() + "' (" + std::to_string(texture.width()) + " x " +
             std::to_string(texture.height()) + ") cannot be drawn into: framebuffer status " +
             hex(status));
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    glDeleteFramebuffers(1, &gpu.framebuffer);
    gpu.framebuffer = 0;
    gpu.targetFailed = true;
    return false;
  }
  if (clear) clearToTransparent();
  return true;
}

GLRenderer::GLTexture* GLRenderer::targetOf(const Texture& target, bool clearing) {
  GLTexture* gpu = resident(target, !clearing, !clearing);
  // A picture drawn into keeps its pixels under the new drawing.
  return attachFramebuffer(target, *gpu, false) ? gpu : nullptr;
}

void GLRenderer::ensureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  const size_t count = std::min(std::max({quads, indexQuads_ * 2, size_t{256}}), maxBatchQuads_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  auto fill = [count](auto* indices) {
    for (size_t q = 0; q < count; ++q) {
      const auto base = static_cast<std::remove_reference_t<decltype(*indices)>>(q * 4);
      // bottom-left, bottom-right, top-left; top-left, bottom-right, top-right
      indices[q * 6 + 0] = base;
      indices[q * 6 + 1] = base + 1;
      indices[q * 6 + 2] = base + 2;
      indices[q * 6 + 3] = base + 2;
      indices[q * 6 + 4] = base + 1;
      indices[q * 6 + 5] = base + 3;
    }
  };
  if (wideIndices_) {
    std::vector<uint32_t> indices(count * 6);
    fill(indices.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 4, indices.data(), GL_STATIC_DRAW);
  } else {
    std::vector<uint16_t> indices(count * 6);
    fill(indices.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
  }
  indexQuads_ = count;
}

int GLRenderer::drawList(const DrawList& list, GLuint framebuffer, int width, int height,
                         std::optional<Color4B> clear) {
  collectGarbage(kMaxSpareTargets);
  // The list's runs are its batches (split where one call cannot take them all). Their
  // textures are made resident before the destination is bound: a render target new in this
  // context is drawn again, and a target's texture may need its framebuffer cleared.
  // Render targets new here are drawn first, since drawing them again builds batches too.
  for (const DrawRun& run : list.runs()) {
    if (run.texture && !run.texture->isPicture() && run.texture->drawing()) {
      resident(*run.texture);
    }
  }
  batches_.clear();
  size_t largest = 0;
  for (const DrawRun& run : list.runs()) {
    GLuint name = whiteTexture_;
    if (run.texture) {
      GLTexture* gpu = resident(*run.texture, true, false);
      if (gpu->sampleable) name = gpu->texture;
    }
    for (size_t first = run.firstQuad, left = run.quads; left > 0;) {
      const size_t quads = std::min(left, maxBatchQuads_);
      batches_.push_back({name, run.blend, first, quads});
      largest = std::max(largest, quads);
      first += quads;
      left -= quads;
    }
  }

  const SubmitClock clock(submitSeconds_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (clear) {
    glClearColor(clear->r / 255.0f, clear->g / 255.0f, clear->b / 255.0f, clear->a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (batches_.empty() || list.viewport.width <= 0 || list.viewport.height <= 0) return 0;

  glUseProgram(program_);
  glUniform2f(scaleLocation_, 2.0f / list.viewport.width, 2.0f / list.viewport.height);
  glUniform1i(samplerLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertexCount() * sizeof(Vertex)),
               list.vertexData(), GL_STREAM_DRAW);
  ensureIndices(largest);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  glEnableVertexAttribArray(kColor);

  const GLenum indexType = wideIndices_ ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  GLuint boundTexture = 0;
  std::optional<BlendFunc> blend;
  int calls = 0;
  for (const Batch& batch : batches_) {
    if (batch.glTexture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, batch.glTexture);
      boundTexture = batch.glTexture;
    }
    if (blend != batch.blend) {
      applyBlend(batch.blend);
      blend = batch.blend;
    }
    // Each batch's vertices start at index 0 of the shared pattern.
    const auto* base = reinterpret_cast<const char*>(batch.firstQuad * 4 * sizeof(Vertex));
    constexpr GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(Vertex, color));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), indexType, nullptr);
    ++calls;
  }
  return calls;
}

void GLRenderer::prepareTexture(const Texture& texture) {
  if (contextLost_ || !texture.isPicture()) return;  // render targets are made when drawn
  collectGarbage(kMaxSpareTargets);
  resident(texture, true, false);
}

void GLRenderer::drawScreen(const DrawList& list) {
  drawCallsLastFrame_ =
      drawList(list, screenFramebuffer_, surfaceWidth_, surfaceHeight_, list.clear);
  submitSecondsLastFrame_ = submitSeconds_;
}

std::optional<Image> GLRenderer::readScreen() {
  if (surfaceWidth_ <= 0 || surfaceHeight_ <= 0) return std::nullopt;
  // GL gives the bottom row first.
  Image image = readPixels(screenFramebuffer_, surfaceWidth_, surfaceHeight_);
  // What blending leaves in the screen's alpha is not shown: a window is opaque (and many
  // have no alpha channel at all), so the picture is too.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  const size_t row = static_cast<size_t>(surfaceWidth_) * 4;
  std::vector<uint8_t> swap(row);
  for (int top = 0, bottom = surfaceHeight_ - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = image.rgba.data() + top * row;
    uint8_t* b = image.rgba.data() + bottom * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return image;
}

void GLRenderer::drawToTexture(const Texture& target, const DrawList& list, bool clearFirst) {
  collectGarbage(kMaxSpareTargets);
  GLTexture* gpu = targetOf(target, clearFirst);
  if (!gpu) return;
  drawList(list, gpu->framebuffer, target.width(), target.height(),
           clearFirst ? std::optional<Color4B>(Color4B{0, 0, 0, 0}) : std::nullopt);
  // A software rasteriser bins each pass into storage of its own while the pass before is
  // still being rasterised, and keeps that storage, with a copy of the state of every picture
  // drawn in it, until it needs that many passes in flight again: after a photo, megabytes for
  // the rest of the run. A large target (a photo) finished here leaves the screen's pass the
  // same storage; a small one (the x-ray window, on every move) is not waited for.
  if (finishTargets_ &&
      static_cast<size_t>(target.width()) * target.height() >= kFinishedTargetPixels) {
    const DriverCalls inDriver;
    glFinish();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
}

std::optional<Image> GLRenderer::readTexture(const Texture& target) {
  return readTextureRows(target, 0, target.height());
}

std::optional<Image> GLRenderer::readTextureRows(const Texture& target, int firstRow,
                                                 int rowCount) {
  if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > target.height()) return std::nullopt;
  collectGarbage(kMaxSpareTargets);
  GLTexture* gpu = targetOf(target);
  if (!gpu) return std::nullopt;
  // As GL stores it: the first row is the one drawn at the bottom of the target.
  Image image = readPixels(gpu->framebuffer, target.width(), rowCount, firstRow);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  return image;
}

}  // namespace acre::gl
