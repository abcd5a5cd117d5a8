// The plainest page that SDL can make, for comparing the game's page with (the browser test's
// figures): one window on the page's canvas, the game's label font, one label drawn, nothing
// else. Built as the game's page is (cmake/web.cmake: the same optimisation, the same font cut
// down the same way, the same compressed files and names) and served beside it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kLabelPixels = 24;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// For the test, as the game's page tells it (Module.soukPage.firstFrameAt): once the frame drawn
// is on the screen, by the next animation frame.
EM_JS(void, first_frame_presented, (), {
  requestAnimationFrame(function () { window.soukMinimal = { firstFrameAt: performance.now() }; });
});

int fail(const char* what) {
  std::fprintf(stderr, "minimal page: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no video");
  SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("no window");
  // The renderer the game takes in a page.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return fail("no renderer");
  if (TTF_Init() != 0) return fail("no SDL_ttf");
  TTF_Font* font = TTF_OpenFont(kFont, kLabelPixels);
  if (!font) return fail("no font");
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Play", SDL_Color{20, 20, 20, 255});
  if (!text) return fail("no label");
  SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, text);
  const SDL_Rect at{(kWidth - text->w) / 2, (kHeight - text->h) / 2, text->w, text->h};
  SDL_FreeSurface(text);
  if (!label) return fail("no label texture");
  SDL_SetRenderDrawColor(renderer, 240, 232, 214, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, label, nullptr, &at);
  SDL_RenderPresent(renderer);
  first_frame_presented();
  // The page stays as it is: main returns and the runtime stays (EXIT_RUNTIME=0).
  return 0;
}
