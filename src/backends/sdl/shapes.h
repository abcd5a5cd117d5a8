// Panels and buttons with rounded corners, rasterized once into pixels that the window uploads
// into a texture (the renderer has no rounded primitive, and a cached texture costs one copy a
// frame). Edges are anti-aliased by coverage.
#pragma once

#include <cstdint>
#include <vector>

#include "base/colour.h"

namespace souk::sdl {

// Row-major pixels, 0xRRGGBBAA with straight alpha, of a `w` x `h` rectangle of `color` whose
// corners are rounded with `radius` (clamped to half the shorter side): filled when `ring` is
// 0 or less, else only a band of that width along the edge.
std::vector<std::uint32_t> rounded_rect_pixels(int w, int h, float radius, float ring, Rgba color);

}  // namespace souk::sdl
