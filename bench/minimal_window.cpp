// The plainest window program there is, for comparing the game's start-up with: SDL's window and
// software renderer as the game picks them without a graphics processor (framebuffer acceleration
// off), the game's label font, one label drawn, then asleep until asked to quit. It says on
// standard error when its first frame is presented, in the words the game uses.
//
//   minimal_window [WxH]        (540x960 unless told)
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "backends/sdl/label_text.h"

namespace {

int width = 540, height = 960;
constexpr int kLabelPixels = 24;
constexpr SDL_Color kInk{20, 20, 20, 255};

int fail(const char* what) {
  std::fprintf(stderr, "minimal_window: %s: %s\n", what, SDL_GetError());
  return 1;
}

void draw(SDL_Renderer* renderer, SDL_Texture* label, int w, int h) {
  SDL_SetRenderDrawColor(renderer, 240, 232, 214, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect at{(width - w) / 2, (height - h) / 2, w, h};
  SDL_RenderCopy(renderer, label, nullptr, &at);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)) {
    std::fprintf(stderr, "minimal_window: a size is WIDTHxHEIGHT, not %s\n", argv[1]);
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no video");
  // Without a display SDL settles for a driver that shows nothing; there is nothing to measure.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    std::fputs("minimal_window: no display\n", stderr);
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("no window");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail("no renderer");
  if (TTF_Init() != 0) return fail("no SDL_ttf");
  TTF_Font* font = TTF_OpenFont(souk::sdl::kRegularFont, kLabelPixels);
  if (!font) return fail("no font");
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Play", kInk);
  if (!text) return fail("no label");
  SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, text);
  const int w = text->w, h = text->h;
  SDL_FreeSurface(text);
  if (!label) return fail("no label texture");

  draw(renderer, label, w, h);
  std::fputs("minimal_window: first frame presented\n", stderr);
  SDL_Event ev;
  while (SDL_WaitEvent(&ev) && ev.type != SDL_QUIT) {
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED)
      draw(renderer, label, w, h);
  }
  SDL_DestroyTexture(label);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
