// Small helpers shared by the painters: colours as packed keys, shades, and pixel buffers turned
// into blending textures.
#pragma once

#include <cstdint>
#include <vector>

#include "base/colour.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace souk::sdl {

// 0xRRGGBBAA, for cache keys.
std::uint32_t packed(Rgba c);

// The colour with red, green and blue scaled by `by` (0..1 darkens); alpha kept.
Rgba scaled(Rgba c, float by);

// 0xRRGGBBAA pixels into a texture that blends. The texture holds 0xAARRGGBB: the software
// renderer blends that format onto the window several times faster than any other. Null for an
// empty or short buffer or when SDL cannot make the texture; the caller owns the texture.
SDL_Texture* upload(SDL_Renderer* renderer, std::vector<std::uint32_t> px, int w, int h);

}  // namespace souk::sdl
