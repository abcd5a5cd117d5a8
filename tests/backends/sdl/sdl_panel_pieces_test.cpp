// Rounded panels drawn from corner pieces and plain rectangles give the pixels of the whole
// rounded rectangle rasterized in one piece (shapes.h), blended the same way: on SDL's software
// renderer over a surface, no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/panel_pieces.h"
#include "backends/sdl/shapes.h"

namespace souk::sdl {
namespace {

constexpr int kW = 120, kH = 90;
constexpr Rgba kBackground{30, 60, 90, 255};

// A software renderer on a surface of its own, cleared to the background.
class Canvas {
 public:
  Canvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    clear();
  }
  ~Canvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() { return renderer_; }
  void clear() {
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer_);
  }
  std::vector<std::uint32_t> pixels() {
    SDL_RenderPresent(renderer_);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW) * kH);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The whole shape as one blended texture at `r`, as panels were drawn before the pieces.
void draw_whole(SDL_Renderer* renderer, PixelRect r, int radius, int band, Rgba color) {
  std::vector<std::uint32_t> px = rounded_rect_pixels(r.w, r.h, static_cast<float>(radius),
                                                      static_cast<float>(band), color);
  for (std::uint32_t& p : px) p = p >> 8 | p << 24;  // 0xRRGGBBAA to 0xAARRGGBB
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
  SDL_UpdateTexture(t, nullptr, px.data(), r.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer, t, nullptr, &dst);
  SDL_DestroyTexture(t);
}

// How many channels of how many pixels differ by more than `tolerance`.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
              int tolerance) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      const int x = static_cast<int>(a[i] >> shift & 0xFF), y = static_cast<int>(b[i] >> shift & 0xFF);
      if (x - y > tolerance || y - x > tolerance) ++n;
    }
  return n;
}

struct PanelCase {
  const char* what;
  PixelRect r;
  int radius, band;  // band 0: a fill
  Rgba color;
};

TEST(PanelPieces, GiveThePixelsOfTheWholeRoundedShape) {
  Canvas canvas;
  ASSERT_TRUE(canvas.ok()) << SDL_GetError();
  const PanelCase cases[] = {
      {"opaque fill", {10, 8, 100, 70}, 14, 0, Rgba{200, 150, 90, 255}},
      {"translucent fill (a modal dimming with corners)", {5, 5, 110, 80}, 20, 0, Rgba{24, 14, 6, 168}},
      {"radius above half the height", {20, 20, 60, 30}, 40, 0, Rgba{90, 200, 60, 255}},
      {"a circle", {30, 15, 60, 60}, 30, 0, Rgba{240, 184, 70, 200}},
      {"square corners", {10, 10, 50, 40}, 0, 0, Rgba{10, 20, 30, 255}},
      {"border", {10, 8, 100, 70}, 14, 2, Rgba{70, 40, 20, 255}},
      {"thick translucent border", {6, 6, 100, 70}, 12, 5, Rgba{250, 250, 250, 120}},
      {"border wider than the radius", {10, 10, 80, 60}, 3, 6, Rgba{120, 30, 30, 255}},
      {"square border", {10, 10, 80, 60}, 0, 3, Rgba{0, 0, 0, 255}},
  };
  for (const PanelCase& c : cases) {
    canvas.clear();
    draw_whole(canvas.renderer(), c.r, c.radius, c.band, c.color);
    const std::vector<std::uint32_t> whole = canvas.pixels();

    canvas.clear();
    {
      PanelPieces pieces(canvas.renderer());
      if (c.band > 0)
        pieces.border(c.r, c.radius, c.band, c.color);
      else
        pieces.fill(c.r, c.radius, c.color);
    }
    const std::vector<std::uint32_t> pieced = canvas.pixels();
    // Blending a colour and blending a texture of it round differently by a level.
    EXPECT_EQ(differing(whole, pieced, 1), 0) << c.what;
  }
}

TEST(PanelPieces, ShadeDarkensPlainPartsAndCornersAlike) {
  Canvas canvas;
  ASSERT_TRUE(canvas.ok()) << SDL_GetError();
  PanelPieces pieces(canvas.renderer());
  const Rgba color{200, 160, 120, 255};
  pieces.fill(PixelRect{0, 0, kW, kH}, 20, color, 179);
  const std::vector<std::uint32_t> px = canvas.pixels();
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * kW + x]; };
  // A plain part (the middle) and the inside of a corner piece carry the same shade.
  const std::uint32_t middle = at(kW / 2, kH / 2), corner = at(18, 18);
  EXPECT_EQ(middle, corner);
  EXPECT_EQ(middle >> 16 & 0xFF, 200u * 179 / 255);
}

}  // namespace
}  // namespace souk::sdl
