// One Arabic label as the window draws it: FriBidi shaping into visual order, then SDL_ttf
// rendering into a surface (no window needed), against the floor of rendering the text already
// shaped. The rotation's caption for seat 2 is the label.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>

#include "floors.h"
#include "backends/sdl/arabic_shaping.h"
#include "backends/sdl/label_text.h"

namespace souk::bench {

namespace {

constexpr const char* kCaption = " دور اللاعب رقم2";
constexpr int kPixels = 24;
constexpr SDL_Color kInk{20, 20, 20, 255};

// SDL_ttf and the label font for the length of one benchmark.
class Font {
 public:
  Font() {
    if (TTF_Init() != 0) return;
    ttf_ = true;
    font_ = TTF_OpenFont(sdl::kRegularFont, kPixels);
  }
  ~Font() {
    if (font_) TTF_CloseFont(font_);
    if (ttf_) TTF_Quit();
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  TTF_Font* get() const { return font_; }

 private:
  bool ttf_ = false;
  TTF_Font* font_ = nullptr;
};

bool render(TTF_Font* font, const std::string& text) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), kInk);
  if (!surface) return false;
  benchmark::DoNotOptimize(surface->pixels);
  SDL_FreeSurface(surface);
  return true;
}

void BM_ShapeAndDrawArabicLabel(benchmark::State& state) {
  Font font;
  if (!font.get()) return state.SkipWithError("SDL_ttf or the DejaVu font is not available");
  for (auto _ : state) {
    const sdl::ShapedLine line = sdl::shape_line(kCaption);
    if (!render(font.get(), line.visual)) {
      state.SkipWithError(TTF_GetError());
      break;
    }
  }
}
BENCHMARK(BM_ShapeAndDrawArabicLabel);

void BM_ShapeArabicLabel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sdl::shape_line(kCaption));
}
BENCHMARK(BM_ShapeArabicLabel);

void BM_DrawShapedLabel(benchmark::State& state) {
  Font font;
  if (!font.get()) return state.SkipWithError("SDL_ttf or the DejaVu font is not available");
  const std::string visual = sdl::shape_line(kCaption).visual;
  for (auto _ : state) {
    if (!render(font.get(), visual)) {
      state.SkipWithError(TTF_GetError());
      break;
    }
  }
}
BENCHMARK(BM_DrawShapedLabel);

[[maybe_unused]] const bool registered =
    register_floor("BM_ShapeAndDrawArabicLabel", "BM_DrawShapedLabel");

}  // namespace

}  // namespace souk::bench
