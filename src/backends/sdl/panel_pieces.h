// Rounded panels and borders drawn from pieces: the four corners come from one small texture of
// a circle (or ring) of the corner's radius, cut in quarters, and everything between them is
// plain rectangles. No texture is ever as large as the panel, so a full-screen rounded panel
// costs a few kilobytes instead of a texture of the whole screen that is mostly transparent, and
// its first drawing rasterizes only the corners.
//
// Opaque colours are drawn without blending (the renderer's fast path); translucent ones blend.
// Textures are kept per radius, band and colour until `forget_all` (a new scale, or a renderer
// that lost its textures).
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "backends/sdl/letterbox.h"
#include "base/colour.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace souk::sdl {

class PanelPieces {
 public:
  explicit PanelPieces(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PanelPieces();
  PanelPieces(const PanelPieces&) = delete;
  PanelPieces& operator=(const PanelPieces&) = delete;

  // Fills `r` with `color`, its corners rounded with `radius` output pixels (clamped to half the
  // shorter side; 0 or less: square corners). `shade` (0..255) darkens red, green and blue as a
  // texture's colour modulation does: 255 keeps the colour. Nothing for an empty `r` or a
  // transparent colour.
  void fill(PixelRect r, int radius, Rgba color, std::uint8_t shade = 255);
  // A band of `band` output pixels along the inside of `r`'s edge, with the same corners;
  // nothing when `band` is 0 or less.
  void border(PixelRect r, int radius, int band, Rgba color, std::uint8_t shade = 255);
  // Drops the corner textures.
  void forget_all();

 private:
  // radius, band (0: filled), colour as 0xRRGGBBAA
  using CornerKey = std::tuple<int, int, std::uint32_t>;
  SDL_Texture* corner(int radius, int band, Rgba color);
  void rects(const PixelRect* rs, int n, Rgba color, std::uint8_t shade);
  void corners(PixelRect r, int radius, int band, Rgba color, std::uint8_t shade);

  SDL_Renderer* renderer_;
  std::map<CornerKey, SDL_Texture*> corners_;
};

}  // namespace souk::sdl
