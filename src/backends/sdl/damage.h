// The parts of the window's picture that must be drawn again: a set of rectangles in output
// pixels, kept disjoint so that no pixel is drawn twice in one frame. A frame redraws only these
// rectangles, each clipped, in draw order; when they cover most of the canvas one whole repaint
// is cheaper than many pieces, and `worth_whole_repaint` says so.
#pragma once

#include <vector>

#include "backends/sdl/letterbox.h"

namespace souk::sdl {

// Whether two rectangles share at least one pixel; empty ones share none.
bool overlaps(PixelRect a, PixelRect b);
// The smallest rectangle holding both; an empty one is ignored.
PixelRect bounding(PixelRect a, PixelRect b);
// The part of `r` inside `area` (empty when none).
PixelRect intersection(PixelRect r, PixelRect area);
bool is_empty(PixelRect r);
// The parts of `r` outside `hole`: up to four rectangles, disjoint (all of `r` when they do not
// overlap, none when `hole` holds it).
std::vector<PixelRect> subtract(PixelRect r, PixelRect hole);

class Damage {
 public:
  // Marks `r` for drawing again, as far as it lies within `area` (the canvas in the output).
  // Empty rectangles, and the parts outside `area`, are ignored. Rectangles that overlap what is
  // marked already are merged with it into their bounding rectangle.
  void add(PixelRect r, PixelRect area);
  // Everything within `area` is to be drawn again.
  void add_all(PixelRect area);

  bool empty() const { return rects_.empty(); }
  // Disjoint rectangles (drawing them in any order gives the same picture).
  const std::vector<PixelRect>& rects() const { return rects_; }
  // Pixels marked, counted once.
  long long area() const;
  // Whether the marked pixels are so much of `area` that a whole repaint costs less.
  bool worth_whole_repaint(PixelRect area) const;
  void clear() { rects_.clear(); }

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace souk::sdl
