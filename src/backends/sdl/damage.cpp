#include "backends/sdl/damage.h"

#include <algorithm>

namespace souk::sdl {

namespace {

// Above this share of the canvas, pieces cost more than a whole repaint: every piece walks the
// tree and sets a clip, and a whole repaint draws each element once without either.
constexpr double kWholeRepaintShare = 0.6;

long long pixels(PixelRect r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

bool is_empty(PixelRect r) { return r.w <= 0 || r.h <= 0; }

bool overlaps(PixelRect a, PixelRect b) {
  if (is_empty(a) || is_empty(b)) return false;
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect bounding(PixelRect a, PixelRect b) {
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersection(PixelRect r, PixelRect area) {
  const int x0 = std::max(r.x, area.x), y0 = std::max(r.y, area.y);
  const int x1 = std::min(r.x + r.w, area.x + area.w), y1 = std::min(r.y + r.h, area.y + area.h);
  if (x1 <= x0 || y1 <= y0) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> subtract(PixelRect r, PixelRect hole) {
  if (is_empty(r)) return {};
  const PixelRect h = intersection(hole, r);
  if (is_empty(h)) return {r};
  std::vector<PixelRect> out;
  const auto keep = [&out](PixelRect p) {
    if (!is_empty(p)) out.push_back(p);
  };
  keep(PixelRect{r.x, r.y, r.w, h.y - r.y});                                  // above
  keep(PixelRect{r.x, h.y + h.h, r.w, r.y + r.h - (h.y + h.h)});              // below
  keep(PixelRect{r.x, h.y, h.x - r.x, h.h});                                  // left
  keep(PixelRect{h.x + h.w, h.y, r.x + r.w - (h.x + h.w), h.h});              // right
  return out;
}

void Damage::add(PixelRect r, PixelRect area) {
  PixelRect merged = intersection(r, area);
  if (is_empty(merged)) return;
  // A merge can grow the rectangle over others marked earlier: go round until it meets none.
  bool grew = true;
  while (grew) {
    grew = false;
    for (auto it = rects_.begin(); it != rects_.end();) {
      if (overlaps(*it, merged)) {
        merged = bounding(*it, merged);
        it = rects_.erase(it);
        grew = true;
      } else {
        ++it;
      }
    }
  }
  rects_.push_back(merged);
}

void Damage::add_all(PixelRect area) {
  rects_.clear();
  if (!is_empty(area)) rects_.push_back(area);
}

long long Damage::area() const {
  long long total = 0;
  for (const PixelRect& r : rects_) total += pixels(r);
  return total;
}

bool Damage::worth_whole_repaint(PixelRect area) const {
  return !is_empty(area) && static_cast<double>(this->area()) >=
                                kWholeRepaintShare * static_cast<double>(pixels(area));
}

}  // namespace souk::sdl
