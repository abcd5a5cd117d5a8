/*
 * Places the canvas with one scale and one offset, both fixed at construction: going to the output
 * multiplies and then shifts, while a window point is first turned into pixels and then has the
 * shift and the scale undone.
 */
#include "backends/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace souk::sdl {

Letterbox::Letterbox(Vec2 canvas, int output_w, int output_h, int window_w, int window_h)
    : canvas_(canvas) {
  // An empty size keeps scale 1 and no offset, so `window_to_canvas` never divides by zero.
  if (canvas_.x <= 0 || canvas_.y <= 0 || output_w <= 0 || output_h <= 0) return;
  // The tighter side decides: a 540x960 canvas in 1920x1080 gets min(3.56, 1.125) = 1.125, is
  // 607.5 wide and starts at x = 656.25.
  scale_ =
      std::min(static_cast<float>(output_w) / canvas_.x, static_cast<float>(output_h) / canvas_.y);
  offset_x_ = (static_cast<float>(output_w) - canvas_.x * scale_) / 2;
  offset_y_ = (static_cast<float>(output_h) - canvas_.y * scale_) / 2;
  if (window_w > 0)
    points_to_pixels_x_ = static_cast<float>(output_w) / static_cast<float>(window_w);
  if (window_h > 0)
    points_to_pixels_y_ = static_cast<float>(output_h) / static_cast<float>(window_h);
}

PixelRect Letterbox::to_output(Rect r) const {
  const int x0 = static_cast<int>(std::lround(offset_x_ + r.x * scale_));
  const int y0 = static_cast<int>(std::lround(offset_y_ + r.y * scale_));
  const int x1 = static_cast<int>(std::lround(offset_x_ + (r.x + r.w) * scale_));
  const int y1 = static_cast<int>(std::lround(offset_y_ + (r.y + r.h) * scale_));
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

Vec2 Letterbox::to_output(Vec2 p) const {
  return Vec2{offset_x_ + p.x * scale_, offset_y_ + p.y * scale_};
}

int Letterbox::length(float canvas_length) const {
  if (canvas_length <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(canvas_length * scale_)));
}

std::optional<Vec2> Letterbox::window_to_canvas(Vec2 p) const {
  const float px = p.x * points_to_pixels_x_;
  const float py = p.y * points_to_pixels_y_;
  const Vec2 c{(px - offset_x_) / scale_, (py - offset_y_) / scale_};
  // The right and bottom edges are exclusive: x = 540 is already outside a canvas 540 wide.
  if (c.x < 0 || c.y < 0 || c.x >= canvas_.x || c.y >= canvas_.y) return std::nullopt;
  return c;
}

}  // namespace souk::sdl
