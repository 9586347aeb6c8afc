// The bunnymark on SFML's graphics module: one sf::Sprite per bunny with its own colour, each
// drawn with RenderTarget::draw into a 1024 x 768 sf::RenderTexture (SFML needs an X display for
// its GL context; the run script starts a private Xvfb). SFML issues its GL calls inside each
// draw, so its own CPU cannot be timed apart there: with --stub-draws its draw calls return at
// once (glDrawArrays is interposed below), and what is left of the frame is SFML's own work.
#include <GL/gl.h>
#include <dlfcn.h>

#include <SFML/Graphics.hpp>

#include "bench/bunnymark/Bunnymark.h"

namespace {

bool stubDraws = false;
long drawArraysCalls = 0;

}  // namespace

// SFML's draws reach GL through this symbol: counted, and passed on unless stubbed.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++drawArraysCalls;
  if (stubDraws) return;
  using Fn = void (*)(GLenum, GLint, GLsizei);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "glDrawArrays"));
  real(mode, first, count);
}

int main(int argc, char** argv) {
  bunnymark::Options options;
  if (!bunnymark::parse(argc, argv, options)) return 2;
  stubDraws = options.stubDraws;

  sf::RenderTexture target;
  if (!target.create(bunnymark::kWidth, bunnymark::kHeight)) {
    std::fprintf(stderr, "bunnymark_sfml: no render texture (is DISPLAY set?)\n");
    return 1;
  }
  sf::Texture texture;
  if (!texture.create(options.size, options.size)) {
    std::fprintf(stderr, "bunnymark_sfml: no texture\n");
    return 1;
  }
  const std::vector<uint8_t> pixels = bunnymark::picture(options.size);
  texture.update(pixels.data());
  texture.setSmooth(!options.nearest);

  std::vector<bunnymark::Bunny> bunnies = bunnymark::spawn(options);
  std::vector<sf::Sprite> sprites(bunnies.size(), sf::Sprite(texture));
  const float half = options.size / 2.0f;
  for (size_t i = 0; i < sprites.size(); ++i) {
    sprites[i].setOrigin(half, half);
    sprites[i].setColor(sf::Color(bunnies[i].r, bunnies[i].g, bunnies[i].b));
  }

  bunnymark::Meter meter(options);
  long callsBefore = 0;
  while (meter.running()) {
    const double start = bunnymark::threadCpuMs();
    bunnymark::move(bunnies, options.size);
    target.clear(sf::Color::Black);
    for (size_t i = 0; i < sprites.size(); ++i) {
      sprites[i].setPosition(bunnies[i].x, bunnymark::kHeight - bunnies[i].y);
      target.draw(sprites[i]);
    }
    target.display();
    // With the draws stubbed the whole frame is SFML's; otherwise its CPU is interleaved with
    // the driver's and the frame counts as the driver's.
    if (stubDraws) meter.cpuMs(bunnymark::threadCpuMs() - start);
    glFinish();
    meter.drawCalls(static_cast<double>(drawArraysCalls - callsBefore));
    callsBefore = drawArraysCalls;
  }
  meter.report(stubDraws ? "sfml-stubbed" : (options.nearest ? "sfml-nearest" : "sfml"));
  return 0;
}
