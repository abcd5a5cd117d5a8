/*
 * Packs and shades colours, and turns a pixel buffer into a texture: its size is checked, its own
 * by-value copy reordered, then handed to SDL.
 */
#include "backends/sdl/textures.h"

#include <SDL.h>

#include <cmath>

namespace souk::sdl {

std::uint32_t packed(Rgba c) {
  return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

Rgba scaled(Rgba c, float by) {
  const auto shade = [by](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * by)); };
  return Rgba{shade(c.r), shade(c.g), shade(c.b), c.a};
}

SDL_Texture* upload(SDL_Renderer* renderer, std::vector<std::uint32_t> px, int w, int h) {
  // Both sides are widened before multiplying, so a large area cannot overflow int.
  if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return nullptr;
  // Rotates alpha from the low byte to the top: 0x11223344 becomes 0x44112233.
  for (std::uint32_t& p : px) p = p >> 8 | p << 24;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace souk::sdl
