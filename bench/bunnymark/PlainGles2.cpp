// The plain OpenGL ES 2.0 bunnymark: what a program that knows its sprites costs at best. Every
// frame it writes all quads into one array (the engine's own 20-byte vertex: position, texture
// coordinates, colour as four bytes), streams it into one buffer and draws it in one call.
// Sampling as the engine samples (linear), or --nearest, the cheapest there is.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstddef>
#include <string>

#include "bench/bunnymark/Bunnymark.h"
#include "tests/support/EglPbuffer.h"

namespace {

// One corner of a quad, laid out exactly as the attribute pointers in main read it: four floats
// (16 bytes), then four colour bytes, 20 bytes in all.
struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20);

// u_scale is 2 / frame size, so model-space pixels map straight to clip space: x = 0 gives -1, x =
// 512 gives 0 and x = 1024 gives 1. Both spaces have y up, so nothing is flipped here.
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

// The fragment shader after its precision: mediump, or as the engine asks (highp where there is
// one).
constexpr const char* kMediumPrecision = "precision mediump float;\n";
constexpr const char* kEnginePrecision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";
constexpr const char* kFragmentShader = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Always returns false, so a bool function can return it directly; main turns it into exit code 1
// with "? 0 : 1".
bool fail(const char* what) {
  std::fprintf(stderr, "bunnymark_gles2: %s failed\n", what);
  return false;
}

// An ES 2.0 context current on no surface (the frame is a framebuffer object), for the whole run.
bool makeContext() {
  static EglPbuffer context(0, 0);
  return context.ok() || fail("the EGL context");
}

// The compile status is not read here: a shader that did not compile makes the link fail, and main
// checks that.
GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

int main(int argc, char** argv) {
  bunnymark::Options options;
  if (!bunnymark::parse(argc, argv, options)) return 2;
  if (!makeContext()) return 1;

  // The screen: a 1024 x 768 texture-backed framebuffer, as the engine's headless screen.
  GLuint screen = 0, framebuffer = 0;
  glGenTextures(1, &screen);
  glBindTexture(GL_TEXTURE_2D, screen);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bunnymark::kWidth, bunnymark::kHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    return fail("the framebuffer") ? 0 : 1;
  }
  glViewport(0, 0, bunnymark::kWidth, bunnymark::kHeight);

  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
  const std::string fragment =
      std::string(options.engineState ? kEnginePrecision : kMediumPrecision) + kFragmentShader;
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment.c_str()));
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_texCoord");
  glBindAttribLocation(program, 2, "a_color");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return fail("the shader") ? 0 : 1;
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "u_scale"), 2.0f / bunnymark::kWidth,
              2.0f / bunnymark::kHeight);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

  const std::vector<uint8_t> pixels = bunnymark::picture(options.size);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = options.nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, options.size, options.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());

  // One index pattern for every quad: 32-bit indices, as one call draws them all.
  const size_t quads = static_cast<size_t>(options.sprites);
  std::vector<uint32_t> indices(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    const auto base = static_cast<uint32_t>(q * 4);
    const uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    std::memcpy(&indices[q * 6], pattern, sizeof pattern);
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glEnable(GL_BLEND);
  if (options.engineState) {
    // As the engine draws a sprite: alpha composed over what is beneath, no dithering.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glClearColor(0, 0, 0, 1);

  std::vector<bunnymark::Bunny> bunnies = bunnymark::spawn(options);
  std::vector<Vertex> vertices(quads * 4);
  const float half = options.size / 2.0f;
  bunnymark::Meter meter(options);
  while (meter.running()) {
    const double start = bunnymark::threadCpuMs();
    bunnymark::move(bunnies, options.size);
    Vertex* v = vertices.data();
    for (const bunnymark::Bunny& b : bunnies) {
      const float l = b.x - half, r = b.x + half, bottom = b.y - half, top = b.y + half;
      v[0] = {l, bottom, 0, 1, b.r, b.g, b.b, 255};
      v[1] = {r, bottom, 1, 1, b.r, b.g, b.b, 255};
      v[2] = {l, top, 0, 0, b.r, b.g, b.b, 255};
      v[3] = {r, top, 1, 0, b.r, b.g, b.b, 255};
      v += 4;
    }
    meter.cpuMs(bunnymark::threadCpuMs() - start);
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glFinish();
    meter.drawCalls(1);
  }
  meter.report(options.engineState
                   ? (options.nearest ? "gles2-engine-state-nearest" : "gles2-engine-state")
                   : (options.nearest ? "gles2-nearest" : "gles2"));
  return 0;
}
