// Shapes of the rasterizer: primitives, their unions, cuts and copies, and outlines from paths.

#include "art/raster.h"

namespace souk::art {

// Each function here pairs a bounding box with a distance function that captures its parameters by
// value; nothing is measured until a point is passed in. The operators and copying functions take
// over the distance functions of their operands and wrap them, so a picture's shape is a tree of
// calls evaluated per point. The sign must be right and the box must enclose the shape, because
// unions and the far shortcut skip work on the strength of the box alone. Away from the edge a
// distance may fall short of the true one, which costs time but not correctness.
Shape circle(V c, float r) {
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, [=](V p) { return length(p - c) - r; }};
}

// k0 is 1 on the outline, and dividing by the slope k1 turns it into an approximate distance. With
// radii 20 and 10, a point 30 to the right of the centre gives k0 1.5 and k1 0.075, so 1.5 * 0.5 /
// 0.075 = 10.
Shape ellipse(V c, float rx, float ry) {
  return {{c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [=](V p) {
            const V q = p - c;
            const float k0 = length({q.x / rx, q.y / ry});
            const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
            // At the centre both lengths vanish and the quotient would be 0 / 0; the nearest edge
            // there is the shorter radius away.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.f) / k1;
          }};
}

Shape rect(float x0, float y0, float x1, float y1, float radius) {
  const V c{(x0 + x1) / 2, (y0 + y1) / 2};
  const V half{std::abs(x1 - x0) / 2, std::abs(y1 - y0) / 2};
  // A radius beyond half the shorter side is cut down to it, which rounds that side into a half
  // circle.
  const float r = std::min({radius, half.x, half.y});
  return {{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, [=](V p) {
            // q is measured from the corner of an inner box smaller by r on each side. With half
            // sizes 10 and 5 and r 2, a point 11, 7 off the centre gives q = 3, 4 and a distance
            // of 5 - 2 = 3.
            const V q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
            const V outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return length(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
          }};
}

float segment_distance(V p, V a, V b) {
  const V pa = p - a, ba = b - a;
  // Clamping keeps the nearest point between a and b. When a equals b the floor on the divisor
  // avoids 0 / 0 and the result is the distance to that point.
  const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-12f));
  return length(pa - ba * h);
}

Shape polygon(std::vector<V> pts) {
  struct Edge {
    V from, along;
    // to_y is the neighbouring point's own y, not from.y + along.y: rounding in that sum could
    // make two edges disagree about their shared corner and flip the sign along a whole line.
    float inv_len2, to_y;
  };
  struct Index {
    std::vector<Edge> edges;
    Box box;    // of the points
    Box grid;   // the box grown by kFar, divided into cells
    int cols = 0, rows = 0;
    float cell_w = 1, cell_h = 1;
    // Edges are listed by 16-bit number, which limits an indexed outline to 65536 of them.
    std::vector<std::vector<std::uint16_t>> near, band;
  };
  auto index = std::make_shared<Index>();
  // j starts at the last point, so the closing edge is included and callers need not repeat the
  // first point.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
    const V e = pts[j] - pts[i];
    index->edges.push_back({pts[i], e, 1.f / std::max(dot(e, e), 1e-12f), pts[j].y});
  }
  index->box = points_box(pts);
  const std::size_t n = index->edges.size();
  // With fewer edges near stays empty, and the distance function takes that as the sign to go
  // through all of them.
  if (n >= 10) {
    Index& x = *index;
    x.grid = inflate(x.box, kFar);
    // 10 edges give 4 by 4 cells, 16 give 5 by 5, and from 49 on it stays at 8 by 8.
    x.cols = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(n))) + 1, 2, 8);
    x.rows = x.cols;
    x.cell_w = (x.grid.x1 - x.grid.x0) / static_cast<float>(x.cols);
    x.cell_h = (x.grid.y1 - x.grid.y0) / static_cast<float>(x.rows);
    // A point in a cell is at most half the cell's diagonal from its centre, so an edge within
    // kFar of the point is within this reach of the centre. The last term allows for rounding.
    const float reach = kFar + 0.5f * std::sqrt(x.cell_w * x.cell_w + x.cell_h * x.cell_h) + 0.01f;
    x.near.resize(static_cast<std::size_t>(x.cols * x.rows));
    x.band.resize(static_cast<std::size_t>(x.rows));
    for (int r = 0; r < x.rows; ++r) {
      const float y0 = x.grid.y0 + x.cell_h * static_cast<float>(r), y1 = y0 + x.cell_h;
      for (std::size_t k = 0; k < n; ++k) {
        const Edge& e = x.edges[k];
        // Both ends are inclusive, so an edge touching a border goes into both rows. That does no
        // harm, as the crossing test decides for each point; a missing edge would turn inside into
        // outside.
        if (std::max(e.from.y, e.to_y) >= y0 && std::min(e.from.y, e.to_y) <= y1)
          x.band[static_cast<std::size_t>(r)].push_back(static_cast<std::uint16_t>(k));
      }
      for (int c = 0; c < x.cols; ++c) {
        const V centre{x.grid.x0 + x.cell_w * (static_cast<float>(c) + 0.5f), (y0 + y1) / 2};
        for (std::size_t k = 0; k < n; ++k) {
          const Edge& e = x.edges[k];
          if (segment_distance(centre, e.from, e.from + e.along) <= reach)
            x.near[static_cast<std::size_t>(r * x.cols + c)].push_back(static_cast<std::uint16_t>(k));
        }
      }
    }
  }
  const Box box = index->box;
  return {box, [index = std::shared_ptr<const Index>(index)](V p) {
            const Index& x = *index;
            // Whatever passes this test is within kFar of the box and therefore on the grid, so
            // the clamps on the cell numbers below only catch rounding at its rim.
            if (const float far = far_from(x.box, p); far > 0.f) return far;
            // Counts edges crossed to the right of p. One end is inclusive and the other not, so a
            // corner exactly at p's height is not counted twice by an outline passing through it,
            // and a level edge is not counted at all.
            auto crosses = [&p](const Edge& e) {
              const bool c1 = p.y >= e.from.y, c2 = p.y < e.to_y;
              return c1 == c2 && (e.along.x * (p.y - e.from.y) > e.along.y * (p.x - e.from.x)) == c1;
            };
            auto distance2 = [&p](const Edge& e) {
              const V w = p - e.from;
              const V b = w - e.along * clamp01(dot(w, e.along) * e.inv_len2);
              return dot(b, b);
            };
            bool inside = false;
            float best;
            if (x.near.empty()) {
              best = 1e30f;
              for (const Edge& e : x.edges) {
                best = std::min(best, distance2(e));
                if (crosses(e)) inside = !inside;
              }
            } else {
              const int c = std::clamp(static_cast<int>((p.x - x.grid.x0) / x.cell_w), 0, x.cols - 1);
              const int r = std::clamp(static_cast<int>((p.y - x.grid.y0) / x.cell_h), 0, x.rows - 1);
              // Starting at kFar squared caps the answer at 8 either way; the sign still comes
              // from the whole row of edges, so a deep interior point yields -8.
              best = kFar * kFar;
              for (std::uint16_t k : x.near[static_cast<std::size_t>(r * x.cols + c)]) best = std::min(best, distance2(x.edges[k]));
              for (std::uint16_t k : x.band[static_cast<std::size_t>(r)])
                if (crosses(x.edges[k])) inside = !inside;
            }
            return inside ? -std::sqrt(best) : std::sqrt(best);
          }};
}

Shape segment(V a, V b, float width) {
  const float r = width / 2;
  return {inflate(points_box({a, b}), r), [=](V p) { return segment_distance(p, a, b) - r; }};
}

// The line is open, unlike a polygon. Neighbouring pieces overlap in their round ends, which makes
// the joints round, and fewer than two points cover nothing.
Shape polyline(std::vector<V> pts, float width) {
  const float r = width / 2;
  // Taken before the capture below moves pts away.
  const Box box = inflate(points_box(pts), r);
  return {box, [pts = std::move(pts), r, box](V p) {
            if (const float far = far_from(box, p); far > 0.f) return far;
            float best = 1e9f;
            for (std::size_t i = 1; i < pts.size(); ++i)
              best = std::min(best, segment_distance(p, pts[i - 1], pts[i]));
            return best - r;
          }};
}

Shape ring(V c, float r, float width) {
  const float h = width / 2;
  return {inflate(Box{c.x - r, c.y - r, c.x + r, c.y + r}, h),
          [=](V p) { return std::abs(length(p - c) - r) - h; }};
}

// Angles are compared as offsets from the middle of the arc, so a0 and a1 may come in either
// order. For 230 to 310 the middle is 270 and the half span 40; straight up, atan2 gives -90, the
// offset is -360, and the loops wrap it to 0, inside the span. The box is that of the full circle,
// larger than needed but simple.
Shape arc(V c, float r, float a0, float a1, float width) {
  const float h = width / 2;
  const float mid = (a0 + a1) / 2 * kPi / 180.f;
  const float span = std::abs(a1 - a0) / 2 * kPi / 180.f;
  const V e0 = polar(c, r, a0), e1 = polar(c, r, a1);
  return {inflate(Box{c.x - r, c.y - r, c.x + r, c.y + r}, h), [=](V p) {
            const V q = p - c;
            float ang = std::atan2(q.y, q.x) - mid;
            while (ang > kPi) ang -= 2 * kPi;
            while (ang < -kPi) ang += 2 * kPi;
            if (std::abs(ang) <= span) return std::abs(length(q) - r) - h;
            return std::min(length(p - e0), length(p - e1)) - h;
          }};
}

Shape operator|(Shape a, Shape b) {
  auto parts = std::make_shared<std::vector<Shape>>();
  for (Shape* s : {&a, &b}) {
    if (s->parts) parts->insert(parts->end(), s->parts->begin(), s->parts->end());
    else parts->push_back(std::move(*s));
  }
  Box box = (*parts)[0].box;
  for (const Shape& part : *parts) box = unite(box, part.box);
  std::shared_ptr<const std::vector<Shape>> list = parts;
  auto d = [list](V p) {
    float best2 = 1e30f, best = 1e30f;
    for (const Shape& part : *list) {
      const Box& b = part.box;
      const float dx = std::max(std::max(b.x0 - p.x, p.x - b.x1), 0.f);
      const float dy = std::max(std::max(b.y0 - p.y, p.y - b.y1), 0.f);
      const float d2 = dx * dx + dy * dy;
      // A point inside a part's box is measured regardless, since that part may hold it. Once some
      // part contains the point best2 is 0, and parts whose box lies elsewhere are skipped.
      if (d2 > 0.f && d2 >= best2) continue;
      const float dist = part.d(p);
      if (dist < best) {
        best = dist;
        best2 = dist > 0.f ? dist * dist : 0.f;
      }
    }
    return best;
  };
  // The distance function holds its own reference to the list, so handing list on as parts leaves
  // both sharing one vector.
  return {box, std::move(d), std::move(list)};
}

// Inside b the negated distance is positive and wins: 5 deep in a and 2 deep in b gives max(-5, 2)
// = 2, outside. Cutting can only shrink a, so its box still holds.
Shape operator-(Shape a, Shape b) {
  return {a.box, [a = std::move(a.d), b = std::move(b.d)](V p) { return std::max(a(p), -b(p)); }};
}

Shape operator&(Shape a, Shape b) {
  const Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0),
                std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
  return {box, [a = std::move(a.d), b = std::move(b.d)](V p) {
            const float da = a(p);
            return da > kFar ? da : std::max(da, b(p));
          }};
}

// The line straddles the edge, half its width on each side, hence the box grows by half.
Shape outline(Shape s, float width) {
  const float h = width / 2;
  return {inflate(s.box, h), [d = std::move(s.d), h](V p) { return std::abs(d(p)) - h; }};
}

// A negative amount shrinks the shape; the box is then left as it was, still enclosing it.
Shape grown(Shape s, float by) {
  return {inflate(s.box, std::max(by, 0.f)), [d = std::move(s.d), by](V p) { return d(p) - by; }};
}

Shape turned(Shape s, V about, float degrees) {
  const float a = degrees * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
  const Box b = s.box;
  // The farthest corner's distance from the pivot bounds the shape at any angle.
  const float r = std::max({length(V{b.x0, b.y0} - about), length(V{b.x1, b.y0} - about),
                            length(V{b.x0, b.y1} - about), length(V{b.x1, b.y1} - about)});
  return {{about.x - r, about.y - r, about.x + r, about.y + r},
          [d = std::move(s.d), about, ca, sa](V p) {
            const V q = p - about;
            // The point is turned back by the angle instead of the shape forward, then measured
            // against the unturned shape.
            return d(V{q.x * ca + q.y * sa, -q.x * sa + q.y * ca} + about);
          }};
}

Shape mirrored(Shape s, float cx) {
  // The sides trade places: 60 to 70 mirrored about 50 becomes 30 to 40.
  const Box b{2 * cx - s.box.x1, s.box.y0, 2 * cx - s.box.x0, s.box.y1};
  return {b, [d = std::move(s.d), cx](V p) { return d(V{2 * cx - p.x, p.y}); }};
}

Shape repeated(Shape unit, V cell, V origin, Box area) {
  return {area, [d = std::move(unit.d), cell, origin](V p) {
            const V q = p - origin;
            // Moves the point into the cell around the nearest copy. With cell 9 and origin 4, x =
            // 24 is 20 from the origin, nearest to copy 2 at 22, and is measured at 2. Only that
            // copy is asked, so a unit larger than its cell would be cut at the border.
            const V w{q.x - cell.x * std::floor(q.x / cell.x + 0.5f),
                      q.y - cell.y * std::floor(q.y / cell.y + 0.5f)};
            return d(w);
          }};
}

Shape row_of(Shape unit, float x0, float x1, float step) {
  // The small addition keeps the final copy when the division lands just under a whole number.
  // From 10 to 70 by 20 gives last = 3, copies at 10, 30, 50 and 70; x1 before x0 still leaves
  // one.
  const int last = std::max(0, static_cast<int>(std::floor((x1 - x0) / step + 0.01f)));
  const Box b{unit.box.x0 + x0, unit.box.y0, unit.box.x1 + x0 + step * static_cast<float>(last), unit.box.y1};
  return {b, [d = std::move(unit.d), x0, step, last](V p) {
            // Clamped so that points beyond either end are measured to the end copy, not to one
            // that does not exist.
            const float k = std::clamp(std::round((p.x - x0) / step), 0.f, static_cast<float>(last));
            return d(V{p.x - x0 - k * step, p.y});
          }};
}

// The unit is drawn around y = 0 but at its final x, the reverse of row_of.
Shape column_of(Shape unit, float y0, float y1, float step) {
  const int last = std::max(0, static_cast<int>(std::floor((y1 - y0) / step + 0.01f)));
  const Box b{unit.box.x0, unit.box.y0 + y0, unit.box.x1, unit.box.y1 + y0 + step * static_cast<float>(last)};
  return {b, [d = std::move(unit.d), y0, step, last](V p) {
            const float k = std::clamp(std::round((p.y - y0) / step), 0.f, static_cast<float>(last));
            return d(V{p.x, p.y - y0 - k * step});
          }};
}

Shape vertical_lines(float x0, float x1, float step, float y0, float y1, float width) {
  return row_of(rect(-width / 2, y0, width / 2, y1), x0, x1, step);
}

Shape horizontal_lines(float y0, float y1, float step, float x0, float x1, float width) {
  return column_of(rect(x0, -width / 2, x1, width / 2), y0, y1, step);
}

std::vector<V> star_points(V c, int n, float outer, float inner, float rotation) {
  std::vector<V> pts;
  // Even points lie on the outer radius and odd ones on the inner, 180 / n degrees apart: 36 for a
  // five-pointed star.
  for (int i = 0; i < 2 * n; ++i)
    pts.push_back(polar(c, i % 2 ? inner : outer, rotation + 180.f * static_cast<float>(i) / n));
  return pts;
}

Shape star(V c, int n, float outer, float inner, float rotation) {
  return polygon(star_points(c, n, outer, inner, rotation));
}

Shape octastar(V c, float r, float rotation) {
  // A square whose corners are r from the centre has half sides of r over the square root of 2.
  // The 45 degrees taken off the angle below make a corner, not a side, face the rotation.
  const float half = r * 0.70710678f;
  const float a = (rotation - 45) * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, [=](V p) {
            const V q = p - c;
            // Taking absolute values folds the point into one quarter of the first square. w is
            // the same point seen from the second, turned a further 45 degrees, and the smaller
            // distance joins the two.
            const V u{std::abs(q.x * ca + q.y * sa), std::abs(-q.x * sa + q.y * ca)};
            const V w{std::abs(u.x - u.y) * 0.70710678f, (u.x + u.y) * 0.70710678f};
            auto box = [half](V b) {
              const V o{std::max(b.x - half, 0.f), std::max(b.y - half, 0.f)};
              return length(o) + std::min(std::max(b.x - half, b.y - half), 0.f);
            };
            return std::min(box(u), box(w));
          }};
}

Shape symmetric(const std::vector<V>& right, float cx) {
  std::vector<V> pts = right;
  // Walking back from the bottom to the top continues the outline up the left side, so it closes
  // without crossing itself.
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (std::abs(it->x - cx) > 1e-4f) pts.push_back({2 * cx - it->x, it->y});  // points on the axis once
  return polygon(std::move(pts));
}

}  // namespace souk::art
