// Fitting the portrait canvas into the window: the largest uniform scale at which the whole
// canvas shows, centred, with bars on the two sides that are left over. The window draws at the
// renderer's output size (device pixels, which a high-density screen has more of than window
// points), and input arrives in window points; both mappings live here so that drawing and
// hit-testing agree.
#pragma once

#include <optional>

#include "screen/element.h"

namespace souk::sdl {

// A rectangle in whole output pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Letterbox {
 public:
  Letterbox() = default;
  // `canvas`: the layout's canvas size; `output_w/h`: the renderer's output in pixels;
  // `window_w/h`: the window's size in points (equal to the output without high density).
  Letterbox(Vec2 canvas, int output_w, int output_h, int window_w, int window_h);

  // Output pixels per canvas pixel.
  float scale() const { return scale_; }
  // Output pixels per window point (a CSS px in a browser), and canvas pixels per window point:
  // for what must keep a size on the screen (a control a finger presses, the least text).
  float pixels_per_point() const { return points_to_pixels_y_; }
  float canvas_per_point() const { return points_to_pixels_y_ / scale_; }
  // Where the canvas lies in the output.
  PixelRect canvas_area() const { return to_output(Rect{0, 0, canvas_.x, canvas_.y}); }

  // A canvas rectangle in output pixels. Edges are rounded one by one, so that rectangles that
  // touch on the canvas touch in the output, without a gap or an overlap.
  PixelRect to_output(Rect canvas_rect) const;
  // A canvas point in output pixels (not rounded).
  Vec2 to_output(Vec2 canvas_point) const;
  // A canvas length in output pixels, at least 1 when `canvas_length` is positive.
  int length(float canvas_length) const;

  // A point in window points to the canvas; nothing when it lies in a bar or outside.
  std::optional<Vec2> window_to_canvas(Vec2 window_point) const;

 private:
  Vec2 canvas_{540, 960};
  float scale_ = 1;
  float offset_x_ = 0, offset_y_ = 0;  // output pixels
  float points_to_pixels_x_ = 1, points_to_pixels_y_ = 1;
};

}  // namespace souk::sdl
