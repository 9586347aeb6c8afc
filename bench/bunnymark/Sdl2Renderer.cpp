// The bunnymark on SDL2's own 2D renderer, its OpenGL ES 2.0 back end: one SDL_RenderCopyF per
// sprite with the sprite's colour modulation, into a 1024 x 768 target texture (no window is
// ever shown or swapped). SDL queues the copies and hands them to GL in SDL_RenderFlush, so its
// own CPU is the time up to the flush and the driver's is the flush and glFinish.
#include <SDL2/SDL.h>

#include <cstring>

#include "bench/bunnymark/Bunnymark.h"

int main(int argc, char** argv) {
  bunnymark::Options options;
  if (!bunnymark::parse(argc, argv, options)) return 2;

  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options.nearest ? "nearest" : "linear");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Forcing a driver turns SDL's batching off unless it is asked for: one draw call a copy.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, options.batching ? "1" : "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bunnymark_sdl2: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bunnymark", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, bunnymark::kWidth,
                                        bunnymark::kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
             : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strcmp(info.name, "opengles2") != 0) {
    std::fprintf(stderr, "bunnymark_sdl2: no opengles2 renderer (%s)\n", SDL_GetError());
    return 1;
  }
  using FinishFn = void (*)();
  auto glFinishFn = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
  if (!glFinishFn) {
    std::fprintf(stderr, "bunnymark_sdl2: no glFinish\n");
    return 1;
  }

  SDL_Texture* screen =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                        bunnymark::kWidth, bunnymark::kHeight);
  // ABGR8888 is R, G, B, A in memory on a little-endian machine: the picture's own byte order.
  SDL_Texture* bunny = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STATIC, options.size, options.size);
  if (!screen || !bunny || SDL_SetRenderTarget(renderer, screen) != 0) {
    std::fprintf(stderr, "bunnymark_sdl2: textures: %s\n", SDL_GetError());
    return 1;
  }
  const std::vector<uint8_t> pixels = bunnymark::picture(options.size);
  SDL_UpdateTexture(bunny, nullptr, pixels.data(), options.size * 4);
  SDL_SetTextureBlendMode(bunny, SDL_BLENDMODE_BLEND);

  std::vector<bunnymark::Bunny> bunnies = bunnymark::spawn(options);
  const float half = options.size / 2.0f;
  const float side = static_cast<float>(options.size);
  bunnymark::Meter meter(options);
  while (meter.running()) {
    const double start = bunnymark::threadCpuMs();
    bunnymark::move(bunnies, options.size);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const bunnymark::Bunny& b : bunnies) {
      SDL_SetTextureColorMod(bunny, b.r, b.g, b.b);
      const SDL_FRect to{b.x - half, bunnymark::kHeight - b.y - half, side, side};
      SDL_RenderCopyF(renderer, bunny, nullptr, &to);
    }
    meter.cpuMs(bunnymark::threadCpuMs() - start);
    SDL_RenderFlush(renderer);
    glFinishFn();
  }
  // Draw calls per frame are counted apart (the run script traces one frame of the driver).
  meter.report(options.batching ? "sdl2-batched" : "sdl2");
  SDL_DestroyTexture(bunny);
  SDL_DestroyTexture(screen);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
