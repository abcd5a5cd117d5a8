/*
 * Splits a panel into plain rectangles, drawn by `rects`, and four corner squares, which `corners`
 * copies from a texture that `corner` makes on first use. The colour is baked into that texture
 * but the shade is applied at drawing time, so a panel drawn darker reuses it. `fill` and `border`
 * limit the radius to what fits before either helper sees it.
 */
#include "backends/sdl/panel_pieces.h"

#include <SDL.h>

#include <algorithm>

#include "backends/sdl/shapes.h"
#include "backends/sdl/textures.h"

namespace souk::sdl {

namespace {

// As the renderer modulates a texture's colour, so that the plain parts of a pressed panel match
// its corners.
std::uint8_t modulated(std::uint8_t c, std::uint8_t shade) {
  return static_cast<std::uint8_t>(c * shade / 255);
}

// Half the shorter side at most, so opposite corner squares never overlap: a side of 41 allows 20
// and leaves one pixel between them.
int clamped_radius(PixelRect r, int radius) {
  return std::clamp(radius, 0, std::min(r.w, r.h) / 2);
}

}  // namespace

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
PanelPieces::~PanelPieces() { forget_all(); }

void PanelPieces::forget_all() {
  for (auto& [key, t] : corners_)
    if (t) SDL_DestroyTexture(t);
  corners_.clear();
}

SDL_Texture* PanelPieces::corner(int radius, int band, Rgba color) {
  const CornerKey key{radius, band, packed(color)};
  if (auto it = corners_.find(key); it != corners_.end()) return it->second;
  const int d = 2 * radius;
  SDL_Texture* t = upload(renderer_,
                          rounded_rect_pixels(d, d, static_cast<float>(radius),
                                              static_cast<float>(band), color),
                          d, d);
  // A null texture is kept as well, so a failed one is not tried again until `forget_all`.
  corners_.emplace(key, t);
  return t;
}

void PanelPieces::rects(const PixelRect* rs, int n, Rgba color, std::uint8_t shade) {
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, modulated(color.r, shade), modulated(color.g, shade),
                         modulated(color.b, shade), color.a);
  SDL_Rect sdl[4];
  // Empty pieces are normal and are dropped here: a 40x40 fill with radius 20 is all corners, and
  // its three rectangles have no area.
  int kept = 0;
  for (int i = 0; i < n && kept < 4; ++i)
    if (rs[i].w > 0 && rs[i].h > 0) sdl[kept++] = SDL_Rect{rs[i].x, rs[i].y, rs[i].w, rs[i].h};
  if (kept > 0) SDL_RenderFillRects(renderer_, sdl, kept);
}

void PanelPieces::corners(PixelRect r, int radius, int band, Rgba color, std::uint8_t shade) {
  SDL_Texture* t = corner(radius, band, color);
  if (!t) return;
  // Set before every copy, since the texture is shared and still holds the shade of its last use.
  SDL_SetTextureColorMod(t, shade, shade, shade);
  const int q = radius;
  const SDL_Rect src[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  const SDL_Rect dst[4] = {{r.x, r.y, q, q},
                           {r.x + r.w - q, r.y, q, q},
                           {r.x, r.y + r.h - q, q, q},
                           {r.x + r.w - q, r.y + r.h - q, q, q}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, t, &src[i], &dst[i]);
}

void PanelPieces::fill(PixelRect r, int radius, Rgba color, std::uint8_t shade) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
  const int q = clamped_radius(r, radius);
  if (q == 0) {
    rects(&r, 1, color, shade);
    return;
  }
  // The middle strip runs the full width and the outer two stop at the corners, so no pixel is
  // blended twice. For 100x60 with radius 10 they are 80x10, 100x40 and 80x10.
  const PixelRect parts[3] = {{r.x + q, r.y, r.w - 2 * q, q},
                              {r.x, r.y + q, r.w, r.h - 2 * q},
                              {r.x + q, r.y + r.h - q, r.w - 2 * q, q}};
  rects(parts, 3, color, shade);
  corners(r, q, 0, color, shade);
}

void PanelPieces::border(PixelRect r, int radius, int band, Rgba color, std::uint8_t shade) {
  if (r.w <= 0 || r.h <= 0 || band <= 0 || color.a == 0) return;
  const int b = std::min({band, r.w / 2, r.h / 2});
  const int q = std::max(clamped_radius(r, radius), 0);
  // Square corners: the top and bottom bands run the whole width.
  const int top = q > 0 ? q : 0, side = q > 0 ? q : b;
  // For 100x60 with band 2, radius 10 gives 80x2 and 2x40 pieces; square corners give 100x2 and
  // 2x56.
  const PixelRect sides[4] = {{r.x + top, r.y, r.w - 2 * top, b},
                              {r.x + top, r.y + r.h - b, r.w - 2 * top, b},
                              {r.x, r.y + side, b, r.h - 2 * side},
                              {r.x + r.w - b, r.y + side, b, r.h - 2 * side}};
  rects(sides, 4, color, shade);
  if (q > 0) corners(r, q, b, color, shade);
}

}  // namespace souk::sdl
