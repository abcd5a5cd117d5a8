#include "backends/sdl/shapes.h"

#include <algorithm>
#include <cmath>

namespace souk::sdl {

namespace {

// Signed distance from (px, py) to the rounded rectangle [inset, w - inset] x [inset, h - inset]
// with corner radius r: negative inside.
float rounded_distance(float px, float py, float w, float h, float inset, float r) {
  const float half_w = w / 2 - inset, half_h = h / 2 - inset;
  const float qx = std::abs(px - w / 2) - (half_w - r);
  const float qy = std::abs(py - h / 2) - (half_h - r);
  // Only the corners need the square root; along the straight edges one axis decides.
  float outside;
  if (qx <= 0)
    outside = std::max(qy, 0.0f);
  else if (qy <= 0)
    outside = qx;
  else
    outside = std::hypot(qx, qy);
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

std::vector<std::uint32_t> rounded_rect_pixels(int w, int h, float radius, float ring, Rgba color) {
  if (w <= 0 || h <= 0) return {};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float r = std::clamp(radius, 0.0f, std::min(fw, fh) / 2);
  const bool band = ring > 0;
  const float inner_r = std::max(0.0f, r - ring);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const std::uint32_t rgb =
      std::uint32_t{color.r} << 24 | std::uint32_t{color.g} << 16 | std::uint32_t{color.b} << 8;
  // Deep inside (a pixel or more within the inner edge, away from the corners) every pixel is
  // the same: the whole colour for a fill, nothing for a band. Only the rim is computed.
  const int inset = band ? static_cast<int>(std::ceil(ring)) : 0;
  const int corner =
      static_cast<int>(std::ceil(std::max(r, static_cast<float>(inset) + inner_r))) + 1;
  const std::uint32_t inside = band ? rgb : rgb | color.a;
  for (int y = 0; y < h; ++y) {
    int x0 = 0, x1 = 0;  // the deep inside of this row
    if (y >= corner && y < h - corner) {
      x0 = inset + 1;
      x1 = w - inset - 1;
    } else if (y >= inset + 1 && y < h - inset - 1) {
      x0 = corner;
      x1 = w - corner;
    }
    std::uint32_t* row = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      if (x >= x0 && x < x1) {
        row[x] = inside;
        continue;
      }
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      float c = coverage(rounded_distance(cx, cy, fw, fh, 0, r));
      if (band && c > 0) c -= coverage(rounded_distance(cx, cy, fw, fh, ring, inner_r));
      const auto alpha = static_cast<std::uint32_t>(std::clamp(c, 0.0f, 1.0f) * color.a + 0.5f);
      row[x] = rgb | alpha;
    }
  }
  return px;
}

}  // namespace souk::sdl
