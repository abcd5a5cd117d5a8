// A small software rasterizer and the game's pictures drawn with it.
//
// Every shape is a signed distance function in design units (100 units across the shorter side of
// the picture, centred), so an edge's coverage of a pixel follows from the distance at the
// pixel's centre: straight and curved edges come out anti-aliased at any size. Blocks of pixels
// far from an edge are decided from one distance, so the cost follows the length of the edges,
// not the area. Soft shadows are a shape's coverage blurred. Pixels are composited premultiplied
// in floating point and written out once as straight-alpha RGBA.
#include "art/artwork.h"

#include "match/board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <string>
#include <utility>

namespace souk {
namespace {

// ---------------------------------------------------------------------------------------------
// Geometry and colour

constexpr float kPi = 3.14159265358979f;

struct V {
  float x = 0, y = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, float k) { return {a.x * k, a.y * k}; }
float dot(V a, V b) { return a.x * b.x + a.y * b.y; }
float length(V a) { return std::sqrt(dot(a, a)); }
V polar(V c, float r, float degrees) {
  const float a = degrees * kPi / 180.f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
V lerp(V a, V b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Straight alpha, components 0..1.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
Col hex(std::uint32_t rgb, float a = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f,
          a};
}
Col mix(Col a, Col b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
Col lighter(Col c, float t) { return mix(c, Col{1, 1, 1, c.a}, t); }
Col darker(Col c, float t) { return mix(c, Col{0, 0, 0, c.a}, t); }
Col alpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

const Col kWhite = hex(0xffffff);
const Col kShadow = hex(0x1a1008);
const Col kInk = hex(0x2a211c);  // outlines: a warm near-black

// Axis-aligned box in design units.
struct Box {
  float x0, y0, x1, y1;
};
Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box inflate(Box a, float by) { return {a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by}; }
Box points_box(const std::vector<V>& pts) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (V p : pts) b = unite(b, Box{p.x, p.y, p.x, p.y});
  return b;
}

// ---------------------------------------------------------------------------------------------
// Shapes: a bounding box and a signed distance (negative inside).
//
// Far from its box a costly shape answers with the distance to the box instead: never more than
// the true distance, and far enough out that coverage is zero either way, even for a shape grown
// by the few units a rim or a ring adds (kFar design units; grow by no more than 5).

constexpr float kFar = 8;

// The distance from p to the box when it is beyond kFar, else 0.
float far_from(const Box& b, V p) {
  const float dx = std::max(std::max(b.x0 - p.x, p.x - b.x1), 0.f);
  const float dy = std::max(std::max(b.y0 - p.y, p.y - b.y1), 0.f);
  const float d2 = dx * dx + dy * dy;
  return d2 > kFar * kFar ? std::sqrt(d2) : 0.f;
}

// A distance function, shared rather than copied when shapes are combined, and called without the
// emptiness check of std::function: it is called at every pixel along every edge.
class Distance {
 public:
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Distance>>>
  Distance(F f)  // NOLINT: any callable taking a point
      : fn_(std::make_shared<const F>(std::move(f))),
        call_([](const void* fn, V p) { return (*static_cast<const F*>(fn))(p); }) {}
  float operator()(V p) const { return call_(fn_.get(), p); }

 private:
  std::shared_ptr<const void> fn_;
  float (*call_)(const void*, V);
};

struct Shape {
  Shape(Box b, Distance distance, std::shared_ptr<const std::vector<Shape>> union_parts = nullptr)
      : box(b), d(std::move(distance)), parts(std::move(union_parts)) {}
  Box box;
  Distance d;
  // A union keeps its parts, so that a union of unions is one flat list (see operator|).
  std::shared_ptr<const std::vector<Shape>> parts;
};

Shape circle(V c, float r) {
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, [=](V p) { return length(p - c) - r; }};
}

Shape ellipse(V c, float rx, float ry) {
  return {{c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [=](V p) {
            const V q = p - c;
            const float k0 = length({q.x / rx, q.y / ry});
            const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.f) / k1;
          }};
}

Shape rect(float x0, float y0, float x1, float y1, float radius = 0) {
  const V c{(x0 + x1) / 2, (y0 + y1) / 2};
  const V half{std::abs(x1 - x0) / 2, std::abs(y1 - y0) / 2};
  const float r = std::min({radius, half.x, half.y});
  return {{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}, [=](V p) {
            const V q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
            const V outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return length(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
          }};
}

float segment_distance(V p, V a, V b) {
  const V pa = p - a, ba = b - a;
  const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-12f));
  return length(pa - ba * h);
}

// The even-odd crossing count gives the sign, the nearest edge the distance. A polygon of many
// edges keeps a grid over its box: each cell lists the edges that can lie within kFar of a point
// in it, each row of cells the edges that reach into that row's heights. A point then measures a
// few edges, not all; farther than kFar from every edge it answers kFar, which like the box
// distance is never more than the true distance and too far out to cover anything.
Shape polygon(std::vector<V> pts) {
  struct Edge {
    V from, along;
    float inv_len2, to_y;
  };
  struct Index {
    std::vector<Edge> edges;
    Box box;    // of the points
    Box grid;   // the box grown by kFar, divided into cells
    int cols = 0, rows = 0;
    float cell_w = 1, cell_h = 1;
    std::vector<std::vector<std::uint16_t>> near, band;
  };
  auto index = std::make_shared<Index>();
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
    const V e = pts[j] - pts[i];
    index->edges.push_back({pts[i], e, 1.f / std::max(dot(e, e), 1e-12f), pts[j].y});
  }
  index->box = points_box(pts);
  const std::size_t n = index->edges.size();
  if (n >= 10) {
    Index& x = *index;
    x.grid = inflate(x.box, kFar);
    x.cols = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(n))) + 1, 2, 8);
    x.rows = x.cols;
    x.cell_w = (x.grid.x1 - x.grid.x0) / static_cast<float>(x.cols);
    x.cell_h = (x.grid.y1 - x.grid.y0) / static_cast<float>(x.rows);
    const float reach = kFar + 0.5f * std::sqrt(x.cell_w * x.cell_w + x.cell_h * x.cell_h) + 0.01f;
    x.near.resize(static_cast<std::size_t>(x.cols * x.rows));
    x.band.resize(static_cast<std::size_t>(x.rows));
    for (int r = 0; r < x.rows; ++r) {
      const float y0 = x.grid.y0 + x.cell_h * static_cast<float>(r), y1 = y0 + x.cell_h;
      for (std::size_t k = 0; k < n; ++k) {
        const Edge& e = x.edges[k];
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
            if (const float far = far_from(x.box, p); far > 0.f) return far;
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

Shape polyline(std::vector<V> pts, float width) {
  const float r = width / 2;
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

// A stroked circular arc with round ends, from a0 to a1 degrees (0 is +x, angles turn clockwise
// on screen because y points down).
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

// A union measures only the parts whose box is nearer than the nearest part found so far: a
// part farther away cannot be nearer than its box. Unions of unions are flattened into one list.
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
      if (d2 > 0.f && d2 >= best2) continue;
      const float dist = part.d(p);
      if (dist < best) {
        best = dist;
        best2 = dist > 0.f ? dist * dist : 0.f;
      }
    }
    return best;
  };
  return {box, std::move(d), std::move(list)};
}
Shape operator-(Shape a, Shape b) {
  return {a.box, [a = std::move(a.d), b = std::move(b.d)](V p) { return std::max(a(p), -b(p)); }};
}
// Far outside the first shape the second is not measured (see kFar).
Shape operator&(Shape a, Shape b) {
  const Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0),
                std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
  return {box, [a = std::move(a.d), b = std::move(b.d)](V p) {
            const float da = a(p);
            return da > kFar ? da : std::max(da, b(p));
          }};
}

Shape outline(Shape s, float width) {
  const float h = width / 2;
  return {inflate(s.box, h), [d = std::move(s.d), h](V p) { return std::abs(d(p)) - h; }};
}
Shape grown(Shape s, float by) {
  return {inflate(s.box, std::max(by, 0.f)), [d = std::move(s.d), by](V p) { return d(p) - by; }};
}
Shape turned(Shape s, V about, float degrees) {
  const float a = degrees * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
  const Box b = s.box;
  const float r = std::max({length(V{b.x0, b.y0} - about), length(V{b.x1, b.y0} - about),
                            length(V{b.x0, b.y1} - about), length(V{b.x1, b.y1} - about)});
  return {{about.x - r, about.y - r, about.x + r, about.y + r},
          [d = std::move(s.d), about, ca, sa](V p) {
            const V q = p - about;
            return d(V{q.x * ca + q.y * sa, -q.x * sa + q.y * ca} + about);
          }};
}
Shape mirrored(Shape s, float cx) {
  const Box b{2 * cx - s.box.x1, s.box.y0, 2 * cx - s.box.x0, s.box.y1};
  return {b, [d = std::move(s.d), cx](V p) { return d(V{2 * cx - p.x, p.y}); }};
}
// The unit shape (centred on the origin, smaller than a cell) repeated on a grid over the area.
Shape repeated(Shape unit, V cell, V origin, Box area) {
  return {area, [d = std::move(unit.d), cell, origin](V p) {
            const V q = p - origin;
            const V w{q.x - cell.x * std::floor(q.x / cell.x + 0.5f),
                      q.y - cell.y * std::floor(q.y / cell.y + 0.5f)};
            return d(w);
          }};
}

// Copies of a shape at x0, x0 + step, ... up to x1 (or the same down a column), measured as the
// nearest copy only: a row of twenty windows costs what one does.
Shape row_of(Shape unit, float x0, float x1, float step) {
  const int last = std::max(0, static_cast<int>(std::floor((x1 - x0) / step + 0.01f)));
  const Box b{unit.box.x0 + x0, unit.box.y0, unit.box.x1 + x0 + step * static_cast<float>(last), unit.box.y1};
  return {b, [d = std::move(unit.d), x0, step, last](V p) {
            const float k = std::clamp(std::round((p.x - x0) / step), 0.f, static_cast<float>(last));
            return d(V{p.x - x0 - k * step, p.y});
          }};
}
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

// Regular star with n points; rotation of the first point in degrees (-90 points up).
std::vector<V> star_points(V c, int n, float outer, float inner, float rotation = -90) {
  std::vector<V> pts;
  for (int i = 0; i < 2 * n; ++i)
    pts.push_back(polar(c, i % 2 ? inner : outer, rotation + 180.f * static_cast<float>(i) / n));
  return pts;
}
Shape star(V c, int n, float outer, float inner, float rotation = -90) {
  return polygon(star_points(c, n, outer, inner, rotation));
}
// The eight-pointed star of two overlapping squares, drawn as exactly that: two turned boxes are
// far cheaper to measure than a sixteen-sided polygon, and the star lattice covers whole squares.
Shape octastar(V c, float r, float rotation = -90) {
  const float half = r * 0.70710678f;
  const float a = (rotation - 45) * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, [=](V p) {
            const V q = p - c;
            const V u{std::abs(q.x * ca + q.y * sa), std::abs(-q.x * sa + q.y * ca)};
            const V w{std::abs(u.x - u.y) * 0.70710678f, (u.x + u.y) * 0.70710678f};
            auto box = [half](V b) {
              const V o{std::max(b.x - half, 0.f), std::max(b.y - half, 0.f)};
              return length(o) + std::min(std::max(b.x - half, b.y - half), 0.f);
            };
            return std::min(box(u), box(w));
          }};
}

// Outlines built from straight and curved pieces, flattened into polygons.
class Path {
 public:
  Path& to(V p) {
    pts_.push_back(p);
    return *this;
  }
  Path& quad(V ctrl, V end, int steps = 10) {
    const V start = pts_.back();
    steps = enough(length(ctrl - start) + length(end - ctrl), steps);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      pts_.push_back(lerp(lerp(start, ctrl, t), lerp(ctrl, end, t), t));
    }
    return *this;
  }
  Path& cubic(V c1, V c2, V end, int steps = 14) {
    const V start = pts_.back();
    steps = enough(length(c1 - start) + length(c2 - c1) + length(end - c2), steps);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps, u = 1 - t;
      pts_.push_back(start * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                     end * (t * t * t));
    }
    return *this;
  }
  Path& around(V c, float r, float a0, float a1, int steps = 12) {
    steps = enough(r * std::abs(a1 - a0) * kPi / 180.f, steps);
    for (int i = 0; i <= steps; ++i)
      pts_.push_back(polar(c, r, lerp(a0, a1, static_cast<float>(i) / steps)));
    return *this;
  }
  const std::vector<V>& points() const { return pts_; }
  Shape shape() const { return polygon(pts_); }
  // Pieces about 7 units long are flat enough at any size a picture is drawn at, and every
  // extra corner costs at every pixel along the outline.
  static int enough(float length, int at_most) {
    return std::clamp(static_cast<int>(std::ceil(length / 7.f)), std::min(3, at_most), at_most);
  }
  Shape stroke(float width) const { return polyline(pts_, width); }

 private:
  std::vector<V> pts_;
};

// A shape symmetric about x = cx from its right half, listed from the top of the axis down to the
// bottom of the axis.
Shape symmetric(const std::vector<V>& right, float cx = 50) {
  std::vector<V> pts = right;
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (std::abs(it->x - cx) > 1e-4f) pts.push_back({2 * cx - it->x, it->y});  // points on the axis once
  return polygon(std::move(pts));
}

// ---------------------------------------------------------------------------------------------
// Paint: a solid colour or a gradient of up to four stops.

struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  V a, b;
  float radius = 1;
  int stops = 1;
  std::array<Col, 4> col{};
  std::array<float, 4> at{};

  Paint(Col c) { col[0] = c; }  // NOLINT: a colour is a paint
  Paint() = default;

  Col sample(V p) const {
    if (kind == Kind::Solid) return col[0];
    return at_t(position(p));
  }
  float position(V p) const { return clamp01(kind == Kind::Linear ? dot(p - a, along) : length(p - a) * inv_radius); }
  Col at_t(float t) const {
    if (t <= at[0]) return col[0];
    for (int i = 1; i < stops; ++i)
      if (t <= at[i]) return mix(col[i - 1], col[i], (t - at[i - 1]) * inv_span[i]);
    return col[stops - 1];
  }

  // Worked out once from the stops and the end points, not at every pixel.
  void prepare() {
    const V ab = b - a;
    along = ab * (1.f / std::max(dot(ab, ab), 1e-9f));
    inv_radius = 1.f / std::max(radius, 1e-6f);
    for (int i = 1; i < stops; ++i) inv_span[i] = 1.f / std::max(at[i] - at[i - 1], 1e-6f);
  }
  V along;
  float inv_radius = 1;
  std::array<float, 4> inv_span{};
};

Paint gradient(Paint::Kind kind, V a, V b, float radius, std::initializer_list<std::pair<float, Col>> stops) {
  Paint p;
  p.kind = kind;
  p.a = a;
  p.b = b;
  p.radius = radius;
  p.stops = 0;
  for (const auto& [t, c] : stops) {
    if (p.stops == 4) break;
    p.at[p.stops] = t;
    p.col[p.stops] = c;
    ++p.stops;
  }
  p.prepare();
  return p;
}
Paint linear(V a, V b, Col c0, Col c1) { return gradient(Paint::Kind::Linear, a, b, 1, {{0.f, c0}, {1.f, c1}}); }
Paint vgrad(float y0, float y1, Col c0, Col c1) { return linear({0, y0}, {0, y1}, c0, c1); }
Paint hgrad(float x0, float x1, Col c0, Col c1) { return linear({x0, 0}, {x1, 0}, c0, c1); }
Paint radial(V c, float r, Col c0, Col c1) { return gradient(Paint::Kind::Radial, c, c, r, {{0.f, c0}, {1.f, c1}}); }
// Light from the upper left: the usual shading of a round body.
Paint lit(V c, float r, Col base) {
  return gradient(Paint::Kind::Radial, c - V{r * 0.35f, r * 0.4f}, {}, r * 1.5f,
                  {{0.f, lighter(base, 0.45f)}, {0.45f, base}, {1.f, darker(base, 0.35f)}});
}
// A cylinder or column lit from the left.
Paint side_lit(float x0, float x1, Col base) {
  return gradient(Paint::Kind::Linear, {x0, 0}, {x1, 0}, 1,
                  {{0.f, lighter(base, 0.25f)}, {0.35f, base}, {1.f, darker(base, 0.3f)}});
}

// ---------------------------------------------------------------------------------------------
// Canvas

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
  static constexpr int kBlock = 8;

 public:
  enum class Reach { Outside, Inside, Edge };
  // A shape's coverage of every pixel of a canvas, and of every block of pixels whether it is
  // wholly out, wholly in or partly in: kept to clip or paint with more than once.
  struct Mask {
    Box box;
    std::vector<float> cov;
    std::vector<Reach> reach;
  };

  Canvas(int w, int h)
      : w_(std::max(w, 1)), h_(std::max(h, 1)),
        scale_(static_cast<float>(std::min(w_, h_)) / 100.f), inv_scale_(1.f / scale_),
        ox_((static_cast<float>(w_) - static_cast<float>(std::min(w_, h_))) / 2),
        oy_((static_cast<float>(h_) - static_cast<float>(std::min(w_, h_))) / 2),
        px_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_)) {}

  int width() const { return w_; }
  int height() const { return h_; }

  // The whole picture in design units (wider than 0..100 on the longer side).
  Box frame() const {
    return {-ox_ / scale_, -oy_ / scale_, (static_cast<float>(w_) - ox_) / scale_,
            (static_cast<float>(h_) - oy_) / scale_};
  }
  // One pixel in design units: the finest detail worth drawing.
  float pixel() const { return 1.f / scale_; }

  // Later fills are limited to this shape until unclip(). Its coverage is worked out once here,
  // so a clip costs a lookup per pixel however complicated its outline.
  void clip(const Shape& s) {
    unclip();
    push_clip(s);
  }
  void unclip() { clips_.clear(); }
  // Narrows the clip to its overlap with the shape until pop_clip().
  void push_clip(const Shape& s) {
    auto next = std::make_shared<Mask>();
    next->box = inflate(s.box, 2 * pixel());
    if (!clips_.empty()) {
      const Box& b = clips_.back()->box;
      next->box = {std::max(next->box.x0, b.x0), std::max(next->box.y0, b.y0), std::min(next->box.x1, b.x1),
                   std::min(next->box.y1, b.y1)};
    }
    next->cov.assign(px_.size(), 0.f);
    const float* outer = clips_.empty() ? nullptr : clips_.back()->cov.data();
    cover(s, 1.f, next->box, [&](int j, int i0, int i1, const float* cov, bool) {
      const std::size_t at = index(i0, j);
      for (int k = 0; k < i1 - i0; ++k)
        next->cov[at + static_cast<std::size_t>(k)] = (cov ? cov[k] : 1.f) * (outer ? outer[at + static_cast<std::size_t>(k)] : 1.f);
    });
    find_reach(*next);
    clips_.push_back(std::move(next));
  }
  // Clips to a mask made by mask_of() on a canvas of the same size, in place of any clip.
  void clip_mask(std::shared_ptr<const Mask> mask) {
    unclip();
    if (mask && mask->cov.size() == px_.size()) clips_.push_back(std::move(mask));
  }
  void pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
  }

  // Fills the shape, its edge anti-aliased over one pixel.
  void fill(const Shape& s, const Paint& paint) {
    const float edge = 1.f;
    Box b = s.box;
    const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
    if (clip)
      b = {std::max(b.x0, clip->box.x0), std::max(b.y0, clip->box.y0), std::min(b.x1, clip->box.x1),
           std::min(b.y1, clip->box.y1)};
    // Most paints are a colour or a gradient along one axis: their colours are looked up, not
    // worked out at every pixel.
    std::vector<Col> lookup;
    const bool rows = paint.kind == Paint::Kind::Linear && paint.along.x == 0.f;
    const bool columns = paint.kind == Paint::Kind::Linear && paint.along.y == 0.f && !rows;
    const int first_row = std::clamp(static_cast<int>(std::floor((b.y0 - 2 * pixel()) * scale_ + oy_)), 0, h_);
    const int first_column = std::clamp(static_cast<int>(std::floor((b.x0 - 2 * pixel()) * scale_ + ox_)), 0, w_);
    if (rows)
      for (int j = first_row; j < std::min(h_, static_cast<int>(std::ceil((b.y1 + 2 * pixel()) * scale_ + oy_)) + 2); ++j)
        lookup.push_back(paint.sample(pixel_point(0, j)));
    if (columns)
      for (int i = first_column; i < std::min(w_, static_cast<int>(std::ceil((b.x1 + 2 * pixel()) * scale_ + ox_)) + 2); ++i)
        lookup.push_back(paint.sample(pixel_point(i, 0)));
    // Other gradients over a large area: a table of 256 steps along the gradient.
    constexpr int kSteps = 256;
    const bool table = !rows && !columns && paint.kind != Paint::Kind::Solid &&
                       (b.x1 - b.x0) * (b.y1 - b.y0) * scale_ * scale_ > 2000.f;
    if (table)
      for (int k = 0; k < kSteps; ++k) lookup.push_back(paint.at_t(static_cast<float>(k) / (kSteps - 1)));
    const Col solid = paint.col[0];
    cover(s, edge, b, [&](int j, int i0, int i1, const float* cov, bool clip_edge) {
      const std::size_t at = index(i0, j);
      Premul* d = px_.data() + at;
      const float* m = clip && clip_edge ? clip->cov.data() + at : nullptr;
      const int n = i1 - i0;
      if (paint.kind == Paint::Kind::Solid) blend_span(d, cov, m, n, solid);
      else if (rows) blend_span(d, cov, m, n, lookup[static_cast<std::size_t>(j - first_row)]);
      else
        for (int k = 0; k < n; ++k) {
          const float c = (cov ? cov[k] : 1.f) * (m ? m[k] : 1.f);
          if (c <= 0.f) continue;
          const int i = i0 + k;
          Col colour;
          if (columns) colour = lookup[static_cast<std::size_t>(i - first_column)];
          else if (table) colour = lookup[static_cast<std::size_t>(paint.position(pixel_point(i, j)) * (kSteps - 1) + 0.5f)];
          else colour = paint.sample(pixel_point(i, j));
          blend(d[k], colour, c);
        }
    });
  }

  // The shape's coverage of every pixel, unclipped.
  std::vector<float> coverage(const Shape& s) const {
    std::vector<float> mask(px_.size(), 0.f);
    cover_unclipped(s, 1.f, s.box, [&](int j, int i0, int i1, const float* cov, bool) {
      for (int i = i0; i < i1; ++i) mask[index(i, j)] = cov ? cov[i - i0] : 1.f;
    });
    return mask;
  }
  Mask mask_of(const Shape& s) const {
    Mask m;
    m.box = inflate(frame(), 1);
    m.cov = coverage(s);
    find_reach(m);
    return m;
  }
  // Paints through a mask made by mask_of() on a canvas of the same size.
  void fill_mask(const Mask& mask, const Paint& paint) {
    if (mask.cov.size() != px_.size()) return;
    const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
    const int bw = blocks_across();
    for (int j = 0; j < h_; ++j)
      for (int i = 0; i < w_; ++i) {
        if (i % kBlock == 0 && mask.reach[static_cast<std::size_t>(j / kBlock * bw + i / kBlock)] == Reach::Outside) {
          i += kBlock - 1;
          continue;
        }
        const std::size_t at = index(i, j);
        const float cov = clip ? mask.cov[at] * clip->cov[at] : mask.cov[at];
        if (cov > 0.f) blend(px_[at], paint.sample(pixel_point(i, j)), cov);
      }
  }

  // The pixels drawn so far, to lay over other canvases of the same size with composite().
  const std::vector<Premul>& layer() const { return px_; }
  void composite(const std::vector<Premul>& layer) {
    if (layer.size() != px_.size()) return;
    for (std::size_t at = 0; at < px_.size(); ++at) {
      const Premul& s = layer[at];
      if (s.a <= 0.f) continue;
      Premul& d = px_[at];
      d.r = s.r + d.r * (1 - s.a);
      d.g = s.g + d.g * (1 - s.a);
      d.b = s.b + d.b * (1 - s.a);
      d.a = s.a + d.a * (1 - s.a);
    }
  }

  // A soft dark copy of the shape, offset down and right. Being blurred, it is worked out at half
  // the resolution and spread back over the pixels.
  void shadow(const Shape& s, V offset, float blur, float strength = 0.35f) { glow(s, offset, blur, alpha(kShadow, strength)); }
  // A soft copy of the shape in a colour, blurred over about `blur` design units.
  void glow(const Shape& s, V offset, float blur, Col colour) {
    const int hw = std::max(1, (w_ + 1) / 2), hh = std::max(1, (h_ + 1) / 2);
    const Canvas half(hw, hh);
    std::vector<float> soft = half.coverage(s);
    const int spread = static_cast<int>(std::lround(blur * half.scale_ / 2));
    for (int pass = 0; pass < 2; ++pass) box_blur(soft, hw, hh, spread);
    const Box area = inflate(Box{s.box.x0 + offset.x, s.box.y0 + offset.y, s.box.x1 + offset.x, s.box.y1 + offset.y}, blur * 1.5f);
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x0 * scale_ + ox_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y0 * scale_ + oy_)));
    const int x1 = std::min(w_, static_cast<int>(std::ceil(area.x1 * scale_ + ox_)) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(area.y1 * scale_ + oy_)) + 1);
    const Mask* clip = clips_.empty() ? nullptr : clips_.back().get();
    const Col dark = colour;
    if (x1 <= x0 || y1 <= y0) return;
    // Where each pixel falls on the half-size mask, worked out per column and per row.
    std::vector<int> cu(static_cast<std::size_t>(x1 - x0)), cv(static_cast<std::size_t>(y1 - y0));
    std::vector<float> tu(cu.size()), tv(cv.size());
    auto place = [](float at, int size, int& cell, float& t) {
      const float f = std::floor(at);
      cell = static_cast<int>(f);
      t = at - f;
      if (cell < 0) cell = 0, t = 0;
      if (cell > size - 2) cell = std::max(size - 2, 0), t = size > 1 ? 1.f : 0.f;
    };
    for (int i = x0; i < x1; ++i)
      place((pixel_point(i, 0).x - offset.x) * half.scale_ + half.ox_ - 0.5f, hw, cu[static_cast<std::size_t>(i - x0)], tu[static_cast<std::size_t>(i - x0)]);
    for (int j = y0; j < y1; ++j)
      place((pixel_point(0, j).y - offset.y) * half.scale_ + half.oy_ - 0.5f, hh, cv[static_cast<std::size_t>(j - y0)], tv[static_cast<std::size_t>(j - y0)]);
    const std::size_t right = hw > 1 ? 1 : 0, down = hh > 1 ? static_cast<std::size_t>(hw) : 0;
    for (int j = y0; j < y1; ++j) {
      const std::size_t row = static_cast<std::size_t>(cv[static_cast<std::size_t>(j - y0)]) * static_cast<std::size_t>(hw);
      const float ty = tv[static_cast<std::size_t>(j - y0)];
      for (int i = x0; i < x1; ++i) {
        const std::size_t at = row + static_cast<std::size_t>(cu[static_cast<std::size_t>(i - x0)]);
        const float tx = tu[static_cast<std::size_t>(i - x0)];
        const float top = lerp(soft[at], soft[at + right], tx), bottom = lerp(soft[at + down], soft[at + down + right], tx);
        float cov = lerp(top, bottom, ty);
        if (cov <= 0.f) continue;
        if (clip) cov *= clip->cov[index(i, j)];
        if (cov > 0.f) blend(px_[index(i, j)], dark, cov);
      }
    }
  }

 public:

  // The picture, straight alpha.
  Image image() const {
    Image img;
    img.w = w_;
    img.h = h_;
    img.rgba.assign(px_.size(), 0);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::min(std::max(v, 0.f), 255.f) + 0.5f); };
    for (std::size_t at = 0; at < px_.size(); ++at) {
      const Premul& p = px_[at];
      if (p.a <= 0.f) continue;
      const float a = std::min(p.a, 1.f), k = a >= 1.f ? 255.f : 255.f / a;
      img.rgba[at] = byte(p.r * k) << 24 | byte(p.g * k) << 16 | byte(p.b * k) << 8 | byte(a * 255.f);
    }
    return img;
  }

 private:

  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(i);
  }
  int blocks_across() const { return (w_ + kBlock - 1) / kBlock; }
  V design_point(float i, float j) const { return {(i - ox_) * inv_scale_, (j - oy_) * inv_scale_}; }
  V pixel_point(int i, int j) const { return design_point(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f); }

  // Calls out(row, first, end, coverage, clip edge) for runs of pixels of the area the shape may
  // cover: the coverage of each pixel of the run, or none when the run is wholly covered, and
  // whether the clip's edge crosses the run. Blocks of
  // pixels are measured at their centre first: a block whose centre lies far from the edge is
  // wholly in or wholly out, which spares most of the per-pixel distances. A block the edge
  // crosses is split once more before its pixels are measured one by one.
  // Every row, and no clip: for masks that outlive this canvas.
  template <typename Out>
  void cover_unclipped(const Shape& s, float edge, Box area, Out&& out) const {
    const std::vector<std::shared_ptr<const Mask>> none;
    const std::vector<std::shared_ptr<const Mask>>* saved = active_;
    active_ = &none;
    cover(s, edge, area, out);
    active_ = saved;
  }

  template <typename Out>
  void cover(const Shape& s, float edge, Box area, Out&& out) const {
    const std::vector<std::shared_ptr<const Mask>>& clips = active_ ? *active_ : clips_;
    area = inflate(area, 2 * pixel());
    const int i0 = std::max(0, static_cast<int>(std::floor(area.x0 * scale_ + ox_)));
    const int j0 = std::max(0, static_cast<int>(std::floor(area.y0 * scale_ + oy_)));
    const int i1 = std::min(w_, static_cast<int>(std::ceil(area.x1 * scale_ + ox_)) + 1);
    const int j1 = std::min(h_, static_cast<int>(std::ceil(area.y1 * scale_ + oy_)) + 1);
    // Blocks are aligned to the canvas so that they match the clip's blocks.
    for (int bj = j0 / kBlock * kBlock; bj < j1; bj += kBlock)
      for (int bi = i0 / kBlock * kBlock; bi < i1; bi += kBlock) {
        const Reach clip_reach =
            clips.empty() ? Reach::Inside
                          : clips.back()->reach[static_cast<std::size_t>(bj / kBlock) * static_cast<std::size_t>(blocks_across()) +
                                               static_cast<std::size_t>(bi / kBlock)];
        if (clip_reach == Reach::Outside) continue;
        auto run = [&out, clip_edge = clip_reach == Reach::Edge](int j, int a, int b, const float* cov) {
          out(j, a, b, cov, clip_edge);
        };
        const int x0 = std::max(bi, i0), y0 = std::max(bj, j0);
        const int x1 = std::min(bi + kBlock, i1), y1 = std::min(bj + kBlock, j1);
        const Reach reach = block_reach(s, edge, x0, y0, x1, y1);
        if (reach == Reach::Outside) continue;
        if (reach == Reach::Inside) {
          for (int j = y0; j < y1; ++j) run(j, x0, x1, nullptr);
          continue;
        }
        constexpr int half = kBlock / 2;
        for (int sj = y0; sj < y1; sj += half)
          for (int si = x0; si < x1; si += half)
            cover_small_block(s, edge, si, sj, std::min(si + half, x1), std::min(sj + half, y1), run);
      }
  }

  template <typename Out>
  void cover_small_block(const Shape& s, float edge, int x0, int y0, int x1, int y1, Out& out) const {
    const Reach reach = block_reach(s, edge, x0, y0, x1, y1);
    if (reach == Reach::Outside) return;
    if (reach == Reach::Inside) {
      for (int j = y0; j < y1; ++j) out(j, x0, x1, nullptr);
      return;
    }
    // Quarters of two by two pixels, decided the same way before their pixels are measured.
    const float ramp = scale_ / edge;
    for (int qj = y0; qj < y1; qj += 2)
      for (int qi = x0; qi < x1; qi += 2) {
        const int ei = std::min(qi + 2, x1), ej = std::min(qj + 2, y1);
        const Reach quarter = block_reach(s, edge, qi, qj, ei, ej);
        if (quarter == Reach::Outside) continue;
        for (int j = qj; j < ej; ++j) {
          if (quarter == Reach::Inside) {
            out(j, qi, ei, nullptr);
            continue;
          }
          std::array<float, 2> cov{};
          for (int i = qi; i < ei; ++i) cov[static_cast<std::size_t>(i - qi)] = clamp01(0.5f - s.d(pixel_point(i, j)) * ramp);
          if (cov[0] > 0.f || cov[1] > 0.f) out(j, qi, ei, cov.data());
        }
      }
  }

  // The distance at the block's centre decides the block when no pixel centre of it can be
  // nearer to the edge than the coverage ramp reaches (with half a pixel to spare, for the
  // shapes whose distance is only close to exact).
  Reach block_reach(const Shape& s, float edge, int i0, int j0, int i1, int j1) const {
    const float ci = (static_cast<float>(i0) + static_cast<float>(i1)) / 2;
    const float cj = (static_cast<float>(j0) + static_cast<float>(j1)) / 2;
    static const std::array<float, kBlock * kBlock> reaches = [] {
      std::array<float, kBlock * kBlock> r{};
      for (int a = 0; a < kBlock; ++a)
        for (int b = 0; b < kBlock; ++b)
          r[static_cast<std::size_t>(a * kBlock + b)] = 0.5f * std::sqrt(static_cast<float>(a * a + b * b)) + 0.5f;
      return r;
    }();
    const float reach = reaches[static_cast<std::size_t>((i1 - i0 - 1) * kBlock + (j1 - j0 - 1))];
    const float d = s.d(design_point(ci, cj)) * scale_;
    if (d - reach >= edge / 2) return Reach::Outside;
    if (d + reach <= -edge / 2) return Reach::Inside;
    return Reach::Edge;
  }

  // Works out which blocks of the mask are wholly out, wholly in or partly in; blocks beyond the
  // mask's box are out.
  void find_reach(Mask& next) const {
    const int bw = blocks_across(), bh = (h_ + kBlock - 1) / kBlock;
    next.reach.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), Reach::Outside);
    const int bx0 = std::max(0, static_cast<int>(std::floor(next.box.x0 * scale_ + ox_)) / kBlock);
    const int by0 = std::max(0, static_cast<int>(std::floor(next.box.y0 * scale_ + oy_)) / kBlock);
    const int bx1 = std::min(bw, static_cast<int>(std::ceil(next.box.x1 * scale_ + ox_)) / kBlock + 1);
    const int by1 = std::min(bh, static_cast<int>(std::ceil(next.box.y1 * scale_ + oy_)) / kBlock + 1);
    for (int by = by0; by < by1; ++by)
      for (int bx = bx0; bx < bx1; ++bx) {
        bool any = false, all = true;
        for (int j = by * kBlock; j < std::min(h_, (by + 1) * kBlock); ++j)
          for (int i = bx * kBlock; i < std::min(w_, (bx + 1) * kBlock); ++i) {
            const float m = next.cov[index(i, j)];
            any = any || m > 0.f;
            all = all && m >= 1.f;
          }
        next.reach[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] =
            all ? Reach::Inside : any ? Reach::Edge : Reach::Outside;
      }
  }

  // A running-sum box blur of radius r, along rows and then along columns.
  static void box_blur(std::vector<float>& m, int w, int h, int r) {
    if (r <= 0) return;
    std::vector<float> t(m.size());
    blur_rows(m.data(), t.data(), w, h, r);  // m along rows into t, transposed
    blur_rows(t.data(), m.data(), h, w, r);  // and back
  }
  // Blurs each row of src (w x h) and writes it as a column of dst (h x w).
  static void blur_rows(const float* src, float* dst, int w, int h, int r) {
    const float norm = 1.f / static_cast<float>(2 * r + 1);
    for (int j = 0; j < h; ++j) {
      const float* row = src + static_cast<std::ptrdiff_t>(j) * w;
      float sum = 0;
      for (int k = 0; k <= std::min(r, w - 1); ++k) sum += row[k];
      for (int k = 0; k < w; ++k) {
        dst[static_cast<std::ptrdiff_t>(k) * h + j] = sum * norm;
        if (k + r + 1 < w) sum += row[k + r + 1];
        if (k - r >= 0) sum -= row[k - r];
      }
    }
  }

  // One colour over a run of pixels, at each pixel's coverage times the clip's.
  static void blend_span(Premul* d, const float* cov, const float* clip, int n, Col c) {
    const float r = c.r, g = c.g, b = c.b;
    if (!cov && !clip && c.a >= 1.f) {
      for (int k = 0; k < n; ++k) d[k] = {r, g, b, 1.f};
      return;
    }
    for (int k = 0; k < n; ++k) {
      float a = c.a;
      if (cov) a *= cov[k];
      if (clip) a *= clip[k];
      if (a <= 0.f) continue;
      a = std::min(a, 1.f);
      const float keep = 1 - a;
      d[k].r = r * a + d[k].r * keep;
      d[k].g = g * a + d[k].g * keep;
      d[k].b = b * a + d[k].b * keep;
      d[k].a = a + d[k].a * keep;
    }
  }

  static void blend(Premul& dst, Col c, float cov) {
    const float a = clamp01(c.a * cov);
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
  }

  int w_, h_;
  float scale_, inv_scale_, ox_, oy_;
  std::vector<Premul> px_;
  std::vector<std::shared_ptr<const Mask>> clips_;
  mutable const std::vector<std::shared_ptr<const Mask>>* active_ = nullptr;  // while measuring without the clip
};

// ---------------------------------------------------------------------------------------------
// Motifs shared by several pictures

const Col kGold = hex(0xe3ae45);
const Col kGoldLight = hex(0xf8dc8a);
const Col kGoldDark = hex(0x9c6a1c);

Paint gold_paint(float y0, float y1) {
  return gradient(Paint::Kind::Linear, {0, y0}, {0, y1}, 1,
                  {{0.f, kGoldLight}, {0.45f, kGold}, {1.f, kGoldDark}});
}

// A filled shape with a dark rim: the usual way a motif stands out from its ground.
void inked(Canvas& c, const Shape& s, const Paint& body, float rim = 2.2f, Col ink = kInk) {
  c.fill(grown(s, rim), ink);
  c.fill(s, body);
}

void sun(Canvas& c, V at, float r, Col body, float glow = 1.9f) {
  c.fill(circle(at, r * glow), radial(at, r * glow, alpha(body, 0.45f), alpha(body, 0.f)));
  c.fill(circle(at, r), radial(at - V{r * 0.3f, r * 0.3f}, r * 1.3f, lighter(body, 0.5f), body));
}

void cloud(Canvas& c, V at, float size, Col body = kWhite) {
  const Shape s = circle(at + V{-size * 0.55f, size * 0.15f}, size * 0.42f) |
                  circle(at + V{0, -size * 0.1f}, size * 0.6f) |
                  circle(at + V{size * 0.6f, size * 0.18f}, size * 0.38f) |
                  rect(at.x - size * 0.95f, at.y + size * 0.05f, at.x + size * 0.95f,
                       at.y + size * 0.56f, size * 0.25f);
  c.fill(s, vgrad(at.y - size * 0.7f, at.y + size * 0.56f, alpha(body, 0.95f), alpha(darker(body, 0.08f), 0.9f)));
}

// Water from y to the bottom with a few light wave lines.
void water(Canvas& c, float y, Col body) {
  const Box f = c.frame();
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, f.y1 + 1), vgrad(y, f.y1, lighter(body, 0.15f), darker(body, 0.3f)));
  for (int row = 0; row < 3; ++row) {
    const float wy = y + 3.f + 4.5f * static_cast<float>(row);
    const float x0 = f.x0 + 4 + 7.f * static_cast<float>(row % 2);
    c.fill(row_of(arc({0, wy + 3.f}, 3.5f, 220, 320, 1.3f), x0, f.x1, 14), alpha(kWhite, 0.55f - 0.12f * static_cast<float>(row)));
  }
}

// Rays from a centre, every other wedge lighter.
// Measured as the nearest ray only: the angle is folded onto one ray, then the distance to that
// wedge taken.
void sunburst(Canvas& c, V at, int rays, Col light, float turn = 0) {
  const float step = 2 * kPi / static_cast<float>(rays);
  const float half = step / 2 * 0.55f;
  const V dir{std::cos(half), std::sin(half)}, normal{-std::sin(half), std::cos(half)};
  const float first = turn * kPi / 180.f;
  c.fill(Shape{inflate(c.frame(), 1), [=](V p) {
                 const V q = p - at;
                 const float a = std::atan2(q.y, q.x) - first;
                 const float k = std::round(a / step) * step + first;
                 const float ca = std::cos(k), sa = std::sin(k);
                 const V r{q.x * ca + q.y * sa, std::abs(-q.x * sa + q.y * ca)};
                 return dot(r, dir) > 0 ? dot(r, normal) : length(r);
               }},
         light);
}

// A palm tree: curved trunk and fronds.
void palm(Canvas& c, V base, float height, Col body, float lean = 4) {
  const V top = base + V{lean, -height};
  Path trunk;
  trunk.to(base + V{-2.2f, 0}).quad(base + V{lean * 0.2f - 1.2f, -height * 0.5f}, top + V{-1, 0}, 8)
      .to(top + V{1, 0}).quad(base + V{lean * 0.2f + 1.8f, -height * 0.5f}, base + V{2.2f, 0}, 8);
  c.fill(trunk.shape(), body);
  // Fronds rise from the crown and droop at their tips.
  const float len = height * 0.5f, thick = std::max(1.6f, height * 0.06f);
  for (float a : {-180.f, -150.f, -118.f, -62.f, -30.f, 0.f}) {
    const V dir{std::cos(a * kPi / 180.f), std::sin(a * kPi / 180.f)};
    const V tip = top + dir * len + V{0, len * 0.45f};
    const V mid = top + dir * (len * 0.55f) + V{0, -len * 0.12f};
    const V n{-dir.y, dir.x};
    Path frond;
    frond.to(top).quad(mid + n * thick, tip, 6).quad(mid - n * thick, top, 6);
    c.fill(frond.shape(), body);
  }
  c.fill(circle(top, thick * 0.9f), body);
}

// The question mark of the luck squares, drawn as a stroke and a dot, height about 1.0 x size.
Shape question_mark(V at, float size) {
  const float r = 0.21f * size, w = 0.15f * size;
  const V hook = at + V{0, -0.22f * size};
  const V bend = polar(hook, r, 440);
  return arc(hook, r, 180, 440, w) | segment(bend, at + V{0, 0.12f * size}, w) |
         circle(at + V{0, 0.34f * size}, 0.095f * size);
}

// A gold coin seen from the front, with an embossed star.
void coin(Canvas& c, V at, float r) {
  c.fill(circle(at, r + 1.6f), kInk);
  c.fill(circle(at, r), lit(at, r, kGold));
  c.fill(ring(at, r * 0.78f, r * 0.09f), alpha(kGoldDark, 0.7f));
  c.fill(octastar(at, r * 0.5f, -90), alpha(kGoldLight, 0.9f));
  c.fill(octastar(at, r * 0.28f, -90), alpha(kGoldDark, 0.5f));
}

// A coin seen edge-on, for stacks.
void coin_edge(Canvas& c, V at, float rx, float ry, float thick) {
  const Shape side = rect(at.x - rx, at.y, at.x + rx, at.y + thick) | ellipse(at + V{0, thick}, rx, ry);
  c.fill(grown(side | ellipse(at, rx, ry), 1.4f), kInk);
  c.fill(side, hgrad(at.x - rx, at.x + rx, kGold, kGoldDark));
  c.fill(ellipse(at, rx, ry), lit(at, rx, kGoldLight));
  c.fill(ellipse(at, rx * 0.6f, ry * 0.55f), alpha(kGold, 0.8f));
}

void coin_stack(Canvas& c, V base, float rx, int count) {
  const float ry = rx * 0.38f, step = rx * 0.36f;
  for (int i = 0; i < count; ++i)
    coin_edge(c, base + V{0, -step * static_cast<float>(i + 1)}, rx, ry, step);
}

// A thick arrow from `from` to `to`, with a head of the given width.
Shape arrow(V from, V to, float shaft, float head) {
  const V d = to - from;
  const float len = length(d);
  const V u = d * (1.f / len), n{-u.y, u.x};
  const float hl = head * 0.9f;
  const V neck = to - u * hl;
  return polygon({from + n * (shaft / 2), neck + n * (shaft / 2), neck + n * (head / 2), to,
                  neck - n * (head / 2), neck - n * (shaft / 2), from - n * (shaft / 2)});
}

// A thick circular arrow with its head at the end angle, turning clockwise.
Shape circular_arrow(V at, float r, float a0, float a1, float width) {
  const float a = a1 * kPi / 180.f;
  const V e = polar(at, r, a1), radial{std::cos(a), std::sin(a)}, tangent{-radial.y, radial.x};
  const float hw = width * 1.25f, hl = width * 1.5f;
  return arc(at, r, a0, a1, width) |
         polygon({e + radial * hw, e + tangent * hl, e - radial * hw});
}

// The eight-pointed star lattice of the Arab board: a star in every cell and a dot in a small
// square at every cell corner.
Shape lattice_pattern(Box area, float cell) {
  const Shape star_line = outline(octastar({0, 0}, cell * 0.36f, -90), 0.9f);
  const Shape dot = circle({0, 0}, cell * 0.06f);
  const Shape square = outline(rect(-cell * 0.18f, -cell * 0.18f, cell * 0.18f, cell * 0.18f, cell * 0.04f), 0.7f);
  const V origin{50, 50};
  return {area, [=, star_line = star_line.d, dot = dot.d, square = square.d](V p) {
            const V q = p - origin;
            const V w{q.x - cell * std::floor(q.x / cell + 0.5f), q.y - cell * std::floor(q.y / cell + 0.5f)};
            const V corner{cell / 2 - std::abs(w.x), cell / 2 - std::abs(w.y)};
            return std::min({star_line(w), dot(corner), square(corner)});
          }};
}

// ---------------------------------------------------------------------------------------------
// Board squares: the common grounds and frames.
//
// Every square of a board drawn at one size has the same outline, frame, lattice and arch, so
// those are drawn once per size and kept: a square then costs little more than its landmark.

enum class Common { TileMask, InterFrame, Lattice, ArchMask, ArchSurround, ArabFrame };

// Only the sizes drawn last are kept, so that a window resized through many sizes does not
// collect the pictures of all of them. Made outside the lock: two threads may both make the same
// thing at once, and keep either, since both come out the same.
template <typename T>
std::shared_ptr<const T> per_size(Common what, int w, int h, const std::function<T()>& make) {
  using Key = std::tuple<Common, int, int>;
  static std::mutex guard;
  static std::deque<std::pair<Key, std::shared_ptr<const T>>> kept;
  constexpr std::size_t kKept = 48;  // every kind of common part at a dozen sizes
  const Key key{what, w, h};
  auto find = [&]() -> std::shared_ptr<const T> {
    for (const auto& [k, v] : kept)
      if (k == key) return v;
    return nullptr;
  };
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = find()) return found;
  }
  auto made = std::make_shared<const T>(make());
  const std::lock_guard<std::mutex> lock(guard);
  if (auto found = find()) return found;
  kept.emplace_back(key, made);
  if (kept.size() > kKept) kept.pop_front();
  return made;
}

Shape tile_shape(const Canvas& c) {
  const Box f = c.frame();
  return rect(f.x0, f.y0, f.x1, f.y1, 9);
}
Shape everywhere(const Canvas& c) {
  const Box f = inflate(c.frame(), 2);
  return rect(f.x0, f.y0, f.x1, f.y1);
}
using SharedMask = std::shared_ptr<const Canvas::Mask>;
SharedMask tile_mask(const Canvas& c) {
  return per_size<Canvas::Mask>(Common::TileMask, c.width(), c.height(), [&] { return c.mask_of(tile_shape(c)); });
}
// A layer drawn once per size by `draw` on an empty canvas, laid over the canvas.
void lay_common(Canvas& c, Common what, const std::function<void(Canvas&)>& draw) {
  c.composite(*per_size<std::vector<Premul>>(what, c.width(), c.height(), [&] {
    Canvas layer(c.width(), c.height());
    draw(layer);
    return layer.layer();
  }));
}

// International squares: a sky over a strip of ground, a landmark standing on it.
void inter_sky(Canvas& c, Col top, Col bottom) {
  const Box f = c.frame();
  c.clip_mask(tile_mask(c));
  c.fill(everywhere(c), vgrad(f.y0, 86, top, bottom));
}
void inter_ground(Canvas& c, Col ground, float y = 85) {
  const Box f = c.frame();
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, f.y1 + 1), vgrad(y, f.y1, ground, darker(ground, 0.3f)));
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, y + 1.1f), alpha(lighter(ground, 0.5f), 0.8f));
}
void inter_frame(Canvas& c) {
  c.unclip();
  lay_common(c, Common::InterFrame, [](Canvas& l) {
    const Box f = l.frame();
    l.fill(outline(rect(f.x0 + 3.2f, f.y0 + 3.2f, f.x1 - 3.2f, f.y1 - 3.2f, 6.5f), 1.3f), alpha(kWhite, 0.75f));
    l.fill(outline(rect(f.x0 + 0.7f, f.y0 + 0.7f, f.x1 - 0.7f, f.y1 - 0.7f, 8.5f), 1.4f), alpha(kInk, 0.5f));
  });
}

// Arab squares: a jewel-coloured ground with the star lattice, a pointed arch open onto a warm
// sky, the landmark inside the arch.
//
// The arch: two circles meeting at the apex over straight sides.
Shape arch_window(float x0 = 15, float x1 = 85, float spring = 46, float top = 6, float bottom = 92) {
  const float w = x1 - x0, h = spring - top;
  const float r = (w * w / 4 + h * h) / w;
  const Shape head = circle({x1 - r, spring}, r) & circle({x0 + r, spring}, r) & rect(x0, top - 1, x1, spring + 0.5f);
  return rect(x0, spring, x1, bottom) | head;
}
void arab_ground(Canvas& c, Col ground) {
  c.clip_mask(tile_mask(c));
  c.fill(everywhere(c), radial({50, 42}, 80, lighter(ground, 0.12f), darker(ground, 0.35f)));
  const auto lattice = per_size<Canvas::Mask>(Common::Lattice, c.width(), c.height(),
                                              [&] { return c.mask_of(lattice_pattern(c.frame(), 20)); });
  c.fill_mask(*lattice, alpha(kGoldLight, 0.22f));
}
// The gold frame round the arch, with its shadow on the ground, as rings round the opening.
void arch_surround(Canvas& l) {
  const Shape w = arch_window();
  l.clip_mask(tile_mask(l));
  l.shadow(grown(w, 3.f) - grown(w, -2.f), {0.8f, 1.2f}, 2.5f, 0.4f);
  l.fill(grown(w, 3.f) - w, gold_paint(5, 95));
  l.fill(grown(w, 1.1f) - w, alpha(kInk, 0.55f));
}
void arab_window(Canvas& c, Col sky_top, Col sky_bottom) {
  lay_common(c, Common::ArchSurround, arch_surround);
  const auto opening = per_size<Canvas::Mask>(Common::ArchMask, c.width(), c.height(), [&] { return c.mask_of(arch_window()); });
  c.fill_mask(*opening, vgrad(7, 92, sky_top, sky_bottom));
  c.clip_mask(opening);
}
void arab_sand(Canvas& c, Col sand, float y = 84) {
  c.fill(rect(0, y, 100, 100), vgrad(y, 92, sand, darker(sand, 0.25f)));
  c.fill(rect(0, y, 100, y + 1), alpha(lighter(sand, 0.5f), 0.8f));
}
void arab_frame(Canvas& c) {
  c.unclip();
  lay_common(c, Common::ArabFrame, [](Canvas& l) {
    const Box f = l.frame();
    l.fill(outline(rect(f.x0 + 2.4f, f.y0 + 2.4f, f.x1 - 2.4f, f.y1 - 2.4f, 7.f), 1.4f), alpha(kGoldLight, 0.85f));
    l.fill(outline(rect(f.x0 + 0.7f, f.y0 + 0.7f, f.x1 - 0.7f, f.y1 - 0.7f, 8.5f), 1.4f), alpha(kInk, 0.6f));
    for (V corner : {V{f.x0 + 8, f.y0 + 8}, V{f.x1 - 8, f.y0 + 8}})
      l.fill(octastar(corner, 3.4f, -90), gold_paint(corner.y - 3, corner.y + 3));
  });
}

// ---------------------------------------------------------------------------------------------
// Special squares. Each board draws the same sign for the same kind of square, so start, luck,
// tax and prison read at a glance; the board's own ground and frame tell the boards apart.

// Start: a circular arrow round a gold coin (the bonus paid on passing).
void start_sign(Canvas& c, Col arrow_body) {
  const V at{50, 52};
  const Shape a = circular_arrow(at, 30, 150, 430, 11);
  c.shadow(a, {1.2f, 2}, 3);
  inked(c, a, vgrad(15, 85, lighter(arrow_body, 0.25f), darker(arrow_body, 0.2f)), 2.4f);
  c.fill(arc(at, 32.2f, 200, 300, 2.2f), alpha(kWhite, 0.5f));
  coin(c, at, 16);
}

// Luck: a card with a question mark, the mark's colour telling the three squares apart.
void luck_sign(Canvas& c, Col mark, float tilt) {
  const V at{50, 51};
  const Shape card = turned(rect(28, 17, 72, 85, 8), at, tilt);
  c.shadow(card, {1.5f, 2.5f}, 4);
  inked(c, card, vgrad(17, 85, kWhite, hex(0xf1e8d6)), 1.8f);
  c.fill(turned(outline(rect(32, 21, 68, 81, 5), 1.2f), at, tilt), alpha(mark, 0.45f));
  const Shape q = turned(question_mark(at, 46), at, tilt);
  c.fill(grown(q, 2.2f), kInk);
  c.fill(q, vgrad(25, 80, lighter(mark, 0.2f), darker(mark, 0.2f)));
  for (V s : {V{20, 22}, V{82, 30}, V{78, 82}})
    c.fill(star(s, 4, 5, 1.6f), alpha(kWhite, 0.9f));
}

// Tax, international board: a money bag with a red arrow pointing down.
// A sack tied at the neck, its top gathered in a ruffle.
void money_bag(Canvas& c, V at, float size) {
  auto p = [&](float x, float y) { return at + V{x * size, y * size}; };
  Path half;
  half.to(p(0, -0.2f)).to(p(0.1f, -0.2f)).cubic(p(0.14f, -0.12f), p(0.42f, -0.02f), p(0.4f, 0.2f), 10)
      .quad(p(0.38f, 0.42f), p(0, 0.42f), 8);
  const Shape body = symmetric(half.points(), at.x);
  const Shape ruffle = ellipse(p(-0.13f, -0.3f), 0.1f * size, 0.08f * size) | ellipse(p(0.13f, -0.3f), 0.1f * size, 0.08f * size) |
                       ellipse(p(0, -0.34f), 0.09f * size, 0.09f * size) | rect(p(-0.1f, 0).x, p(0, -0.32f).y, p(0.1f, 0).x, p(0, -0.18f).y);
  const Shape bag = body | ruffle;
  c.shadow(bag, {1.5f, 2.5f}, 4);
  c.fill(grown(bag, 2.f), kInk);
  c.fill(ruffle, lit(p(0, -0.3f), 0.2f * size, hex(0xc8965a)));
  c.fill(body, lit(p(0, 0.12f), 0.42f * size, hex(0xd2a366)));
  const Shape tie = rect(p(-0.15f, 0).x, p(0, -0.235f).y, p(0.15f, 0).x, p(0, -0.175f).y, 0.03f * size);
  c.fill(grown(tie, 0.8f), kInk);
  c.fill(tie, hgrad(tie.box.x0, tie.box.x1, hex(0x9a6532), hex(0x5e3a1a)));
  c.fill(octastar(p(0, 0.14f), 0.14f * size), alpha(hex(0x8a5a2a), 0.75f));
  c.fill(octastar(p(0, 0.14f), 0.07f * size), alpha(hex(0xf2d9a0), 0.6f));
}
void tax_sign_inter(Canvas& c, bool second) {
  const float bx = second ? 58 : 42, ax = second ? 22 : 78;
  money_bag(c, {bx, 52}, 72);
  const Shape a = arrow({ax, 20}, {ax, 80}, 9, 20);
  inked(c, a, vgrad(20, 80, hex(0xf25c4a), hex(0xb81f16)), 2.f);
  for (float y : {30.f, 44.f}) c.fill(circle({ax, y}, 1.3f), alpha(kWhite, 0.6f));
}

// Tax, Arab board (a trial): golden scales of justice.
void scales(Canvas& c, float tilt) {
  const V pivot{50, 26};
  const float a = tilt * kPi / 180.f;
  const V arm{30 * std::cos(a), 30 * std::sin(a)};
  Shape parts = rect(47, 24, 53, 80, 1.5f) | rect(34, 78, 66, 85, 3) | circle(pivot, 4.5f) |
                segment(pivot - arm, pivot + arm, 4);
  for (V end : {pivot - arm, pivot + arm}) {
    const V pan = end + V{0, 30};
    parts = parts | segment(end, pan + V{-12, 0}, 1.6f) | segment(end, pan + V{12, 0}, 1.6f) |
            (ellipse(pan, 13, 6) & rect(pan.x - 14, pan.y, pan.x + 14, pan.y + 7));
  }
  c.shadow(parts, {1.2f, 2}, 3);
  inked(c, parts, gold_paint(18, 86), 1.8f);
  c.fill(circle(pivot, 1.8f), kGoldLight);
}

// Prison: a barred window.
void bars(Canvas& c, const Shape& opening, float x0, float x1, float y0, float y1) {
  c.fill(grown(opening, 2.5f), kInk);
  c.fill(opening, vgrad(y0, y1, hex(0x1b1d2a), hex(0x3a3f55)));
  const int count = 4;
  for (int i = 0; i < count; ++i) {
    const float x = lerp(x0, x1, (static_cast<float>(i) + 0.5f) / count);
    c.fill(rect(x - 2.6f, y0 - 2, x + 2.6f, y1 + 2, 1.5f) & grown(opening, 1.f), side_lit(x - 2.6f, x + 2.6f, hex(0x8d96a3)));
  }
  c.fill(rect(x0 - 2, (y0 + y1) / 2 - 2.5f, x1 + 2, (y0 + y1) / 2 + 2.5f, 1.5f) & grown(opening, 1.f),
         vgrad((y0 + y1) / 2 - 2.5f, (y0 + y1) / 2 + 2.5f, hex(0xaab2bd), hex(0x5f6873)));
}
void padlock(Canvas& c, V at, float size) {
  const float s = size / 20;
  inked(c, arc(at + V{0, -4 * s}, 5.5f * s, 180, 360, 2.6f * s), hex(0x9aa3ad), 1.4f);
  c.fill(rect(at.x - 5.5f * s, at.y - 4.5f * s, at.x - 3.5f * s, at.y - 1 * s), hex(0x9aa3ad));
  const Shape body = rect(at.x - 8 * s, at.y - 2 * s, at.x + 8 * s, at.y + 10 * s, 2.5f * s);
  inked(c, body, lit(at + V{0, 4 * s}, 9 * s, kGold), 1.6f);
  c.fill(circle(at + V{0, 3 * s}, 1.8f * s) | rect(at.x - 0.8f * s, at.y + 3 * s, at.x + 0.8f * s, at.y + 7 * s), kInk);
}
void stone_wall(Canvas& c, Col stone) {
  const Box f = c.frame();
  c.fill(everywhere(c), vgrad(f.y0, f.y1, lighter(stone, 0.12f), darker(stone, 0.2f)));
  const Col joint = alpha(darker(stone, 0.45f), 0.55f);
  c.fill(horizontal_lines(f.y0, f.y1, 12, f.x0 - 2, f.x1 + 2, 1.2f), joint);
  // Bricks laid in bond: the upright joints of alternate courses are offset by half a brick.
  const Shape uprights = repeated(rect(-6.6f, -12, -5.4f, 0) | rect(5.4f, 0, 6.6f, 12), {24, 24}, {f.x0 + 26, f.y0 + 12}, f);
  c.fill(uprights, joint);
}

void inter_special(Canvas& c, int square) {
  switch (square) {
    case 0:
      inter_sky(c, hex(0xffe08a), hex(0xf3a93b));
      sunburst(c, {50, 52}, 16, alpha(kWhite, 0.22f));
      start_sign(c, hex(0x3fae49));
      break;
    case 3:
    case 13:
    case 22: {
      const int which = square == 3 ? 0 : square == 13 ? 1 : 2;
      inter_sky(c, hex(0x9fe3c8), hex(0x3ea987));
      sunburst(c, {50, 50}, 14, alpha(kWhite, 0.2f), static_cast<float>(which) * 8);
      const Col marks[] = {hex(0xf07b2a), hex(0x2f7fd8), hex(0xd8408a)};
      const float tilts[] = {-8, 6, -3};
      luck_sign(c, marks[which], tilts[which]);
      break;
    }
    case 8:
    case 18:
      inter_sky(c, square == 8 ? hex(0xf8c0a8) : hex(0xf4b6b8), square == 8 ? hex(0xdf6f55) : hex(0xd05a6e));
      sunburst(c, {50, 52}, 12, alpha(kWhite, 0.15f));
      tax_sign_inter(c, square == 18);
      break;
    default:  // prison
      c.clip(tile_shape(c));
      stone_wall(c, hex(0xa3a7ad));
      bars(c, rect(22, 16, 78, 72, 4), 22, 78, 16, 72);
      padlock(c, {50, 80}, 22);
      break;
  }
  inter_frame(c);
}

void arab_special(Canvas& c, int square) {
  switch (square) {
    case 0:
      arab_ground(c, hex(0x1e7a55));
      c.fill(octastar({50, 52}, 44), alpha(kGoldLight, 0.25f));
      start_sign(c, hex(0xf4e3b5));
      break;
    case 3:
    case 13:
    case 22: {
      const int which = square == 3 ? 0 : square == 13 ? 1 : 2;
      const Col grounds[] = {hex(0x147a73), hex(0x2c3e8f), hex(0x6b2d6b)};
      arab_ground(c, grounds[which]);
      const V at{50, 51};
      c.shadow(octastar(at, 40), {1.5f, 2.5f}, 4);
      inked(c, octastar(at, 40), gold_paint(10, 92), 1.8f);
      c.fill(octastar(at, 33), radial(at, 40, hex(0xfff6df), hex(0xe9d6ad)));
      const Col marks[] = {hex(0xc0392b), hex(0x1f4e9c), hex(0x1f7a4a)};
      const Shape q = question_mark(at, 44);
      c.fill(grown(q, 2.f), kInk);
      c.fill(q, vgrad(28, 78, lighter(marks[which], 0.25f), darker(marks[which], 0.15f)));
      break;
    }
    case 8:
    case 18:
      arab_ground(c, square == 8 ? hex(0x8e2b3a) : hex(0x7d2450));
      c.fill(circle({50, 52}, 40), radial({50, 52}, 40, alpha(kGoldLight, 0.3f), alpha(kGoldLight, 0.f)));
      scales(c, square == 8 ? -9 : 9);
      break;
    default:  // prison
      arab_ground(c, hex(0x3c4a63));
      {
        const Shape opening = arch_window(24, 76, 38, 12, 76);
        c.fill(grown(opening, 4.5f), gold_paint(8, 80));
        bars(c, opening, 24, 76, 12, 76);
        padlock(c, {50, 82}, 22);
      }
      break;
  }
  arab_frame(c);
}

// ---------------------------------------------------------------------------------------------
// Landmarks. A landmark is a figure: parts with their own paint, held together by one dark rim
// round their union, the way a printed board draws its pictures.

struct Part {
  Shape shape;
  Paint paint;
};

void figure(Canvas& c, const std::vector<Part>& parts, float rim = 1.3f) {
  // The rim of the union is the union of the parts' rims: each part's rim is measured on its own,
  // all before any body, so that no rim falls over a neighbouring part.
  for (const Part& p : parts) c.fill(grown(p.shape, rim), kInk);
  for (const Part& p : parts) c.fill(p.shape, p.paint);
}

// Thin details drawn inside a shape only.
void details(Canvas& c, const Shape& inside, const Shape& lines, Col ink) {
  c.push_clip(inside);
  c.fill(lines, ink);
  c.pop_clip();
}

// Diagonal cross-hatching for lattice towers.
Shape lattice(Box area, float cell, float width) {
  const Shape unit = segment({-cell / 2, -cell / 2}, {cell / 2, cell / 2}, width) |
                     segment({-cell / 2, cell / 2}, {cell / 2, -cell / 2}, width);
  return repeated(unit, {cell, cell}, {area.x0, area.y0}, area);
}
// A round-topped opening: an arch window or doorway.
Shape arch_opening(float x0, float x1, float top, float bottom) {
  const float r = (x1 - x0) / 2;
  return rect(x0, top + r, x1, bottom) | circle({(x0 + x1) / 2, top + r}, r);
}
Shape arch_row(float x0, float x1, float step, float w, float top, float bottom) {
  return row_of(arch_opening(-w / 2, w / 2, top, bottom), x0, x1, step);
}
// A tiered roof with upturned eaves, as on a Chinese temple.
Shape eave_roof(float cx, float bottom, float half_bottom, float half_top, float height) {
  Path r;
  r.to({cx, bottom - height}).to({cx + half_top, bottom - height})
      .quad({cx + half_bottom * 0.55f, bottom - height * 0.25f}, {cx + half_bottom, bottom - height * 0.05f}, 8)
      .to({cx + half_bottom * 0.9f, bottom}).to({cx, bottom});
  return symmetric(r.points(), cx);
}
// An onion dome standing on y = base.
Shape onion(float cx, float base, float w, float h) {
  Path r;
  r.to({cx, base - h})
      .cubic({cx + w * 0.08f, base - h * 0.78f}, {cx + w * 0.62f, base - h * 0.62f}, {cx + w * 0.5f, base - h * 0.26f}, 12)
      .quad({cx + w * 0.42f, base - h * 0.02f}, {cx + w * 0.3f, base}, 6).to({cx, base});
  return symmetric(r.points(), cx);
}
// A smooth dome (half an ellipse) on y = base.
Shape dome(float cx, float base, float rx, float ry) {
  return ellipse({cx, base}, rx, ry) & rect(cx - rx - 1, base - ry - 1, cx + rx + 1, base);
}
// A flame pointing up.
Shape flame(V tip, float w, float h) {
  Path r;
  r.to(tip).cubic(tip + V{w * 0.35f, h * 0.3f}, tip + V{w * 0.6f, h * 0.7f}, tip + V{0, h}, 10);
  return symmetric(r.points(), tip.x);
}
void torch_flame(Canvas& c, V tip, float w, float h) {
  c.fill(flame(tip, w, h), vgrad(tip.y, tip.y + h, hex(0xffb02e), hex(0xe8412c)));
  c.fill(flame(tip + V{0, h * 0.35f}, w * 0.55f, h * 0.65f), vgrad(tip.y, tip.y + h, hex(0xfff3a0), hex(0xffb02e)));
}
// Lit windows over a set of buildings.
void lit_windows(Canvas& c, const Shape& buildings, Col light) {
  const Shape pane = rect(-0.9f, -1.2f, 0.9f, 1.2f, 0.3f);
  c.fill(repeated(pane, {4.f, 5.f}, {0, 0}, buildings.box) & grown(buildings, -1.5f), light);
}
void night_stars(Canvas& c, const std::vector<V>& at) {
  for (V p : at) c.fill(star(p, 4, 2.2f, 0.6f), alpha(kWhite, 0.85f));
}

const Col kStone = hex(0xe8d9b5);
const Col kMarble = hex(0xf3ecdc);

void london(Canvas& c) {
  inter_sky(c, hex(0x86a8cf), hex(0xe3ecf4));
  cloud(c, {78, 24}, 11);
  cloud(c, {18, 40}, 8);
  inter_ground(c, hex(0x5d7a5a));
  const Col stone = hex(0xd7b377);
  auto pinnacles = [](float x0, float x1, float y) {
    return row_of(polygon({{0, y}, {2, y - 5}, {4, y}}), x0, x1 - 4, 6);
  };
  const Shape left = rect(6, 64, 38, 86) | pinnacles(6, 38, 64);
  const Shape right = rect(62, 64, 94, 86) | pinnacles(62, 94, 64);
  const Shape spire = polygon({{39.5f, 19}, {50, 3}, {60.5f, 19}});
  figure(c, {{left, side_lit(6, 38, darker(stone, 0.12f))}, {right, side_lit(62, 94, darker(stone, 0.12f))},
             {rect(41, 44, 59, 86), side_lit(41, 59, stone)}, {rect(38, 28, 62, 48, 1), side_lit(38, 62, stone)},
             {rect(40.5f, 18, 59.5f, 28), side_lit(40, 60, stone)}, {spire, side_lit(40, 60, hex(0x4a586b))}});
  details(c, rect(41, 50, 59, 84), vertical_lines(44.5f, 55.5f, 5.5f, 50, 84, 1.1f), alpha(darker(stone, 0.5f), 0.55f));
  details(c, left | right, arch_row(10, 90, 6, 2.2f, 70, 80), alpha(darker(stone, 0.55f), 0.55f));
  c.fill(rect(40.5f, 20, 59.5f, 26) & arch_row(43, 57, 4.7f, 2.4f, 21, 26), alpha(kInk, 0.6f));
  c.fill(circle({50, 38}, 8.8f), kInk);
  c.fill(circle({50, 38}, 7.6f), radial({48, 36}, 9, hex(0xfffbe8), hex(0xe9dcb8)));
  c.fill(segment({50, 38}, {50, 32.6f}, 1.4f) | segment({50, 38}, {54.2f, 39.5f}, 1.4f), kInk);
  c.fill(segment({50, 3}, {50, 0.5f}, 1.2f), kInk);
  inter_frame(c);
}

void canberra(Canvas& c) {
  inter_sky(c, hex(0x4aa3e0), hex(0xd4ecf9));
  sun(c, {80, 22}, 7, hex(0xffd34d));
  inter_ground(c, hex(0x5f9e46));
  c.fill(ellipse({50, 90}, 52, 18), vgrad(72, 90, hex(0x86c25f), hex(0x5f9e46)));
  const Col steel = hex(0xcfd6de);
  Shape mast = segment({24, 76}, {50, 15}, 2.f) | segment({76, 76}, {50, 15}, 2.f) |
               segment({38, 73}, {50, 15}, 1.6f) | segment({62, 73}, {50, 15}, 1.6f) |
               segment({50, 15}, {50, 5}, 1.4f);
  c.fill(grown(mast, 0.9f), alpha(kInk, 0.8f));
  c.fill(mast, steel);
  const Shape flag = rect(50.5f, 5, 66, 14, 0.6f);
  figure(c, {{flag, hgrad(50, 66, hex(0x2448a0), hex(0x1a3478))}}, 1.f);
  c.fill(star({55, 9.5f}, 7, 2.6f, 1.1f), kWhite);
  c.fill(rect(50.5f, 5, 54.5f, 8) & flag, hex(0xd23b3b));
  figure(c, {{rect(14, 70, 86, 84, 1), vgrad(70, 84, kMarble, hex(0xd9d0bd))},
             {rect(36, 62, 64, 84, 1), vgrad(62, 84, kWhite, hex(0xe2dac8))}});
  c.fill(vertical_lines(17, 83, 3.3f, 74, 82, 1.1f) - rect(35, 60, 65, 86), alpha(hex(0x6b6252), 0.6f));
  c.fill(vertical_lines(39, 61, 3.7f, 66, 82, 1.4f), alpha(hex(0x6b6252), 0.7f));
  inter_frame(c);
}

void dubai_sail(Canvas& c) {
  inter_sky(c, hex(0xf08b4b), hex(0xfde0ae));
  sun(c, {24, 62}, 9, hex(0xfff0a8));
  water(c, 82, hex(0x2a8bb5));
  Path sail;
  sail.to({37, 84}).to({37, 14}).to({41, 9}).cubic({68, 20}, {80, 56}, {66, 84}, 16);
  const Shape s = sail.shape();
  figure(c, {{rect(30, 80, 74, 86, 1), hex(0xe9d5a9)},
             {rect(32, 10, 38, 84), side_lit(32, 38, hex(0xb8c3cf))},
             {s, hgrad(36, 76, kWhite, hex(0xc6dbe8))},
             {ellipse({28, 36}, 7, 2.2f) | rect(28, 36, 33, 38), hex(0xd5dde5)}});
  details(c, s, horizontal_lines(20, 78, 7, 36, 80, 0.9f), alpha(hex(0x7c98ad), 0.5f));
  details(c, s, segment({38, 20}, {70, 50}, 1.1f) | segment({38, 78}, {70, 50}, 1.1f), alpha(hex(0x7c98ad), 0.7f));
  c.fill(segment({35, 10}, {35, 2}, 1.1f), kInk);
  inter_frame(c);
}

void tokyo(Canvas& c) {
  inter_sky(c, hex(0xf7d4c2), hex(0xfdf1e8));
  c.fill(circle({36, 30}, 15), hex(0xe53a2d));
  const Shape mountain = polygon({{-8, 86}, {24, 44}, {31, 38}, {37, 40}, {43, 37}, {52, 45}, {86, 86}});
  c.fill(mountain, vgrad(38, 86, hex(0x5d6ea8), hex(0x8796c4)));
  const Shape snow = mountain & polygon({{-10, 0}, {100, 0}, {100, 50}, {50, 50}, {46, 54}, {42, 48}, {38, 54},
                                         {33, 48}, {28, 53}, {23, 50}, {-10, 50}});
  c.fill(snow, vgrad(36, 54, kWhite, hex(0xdfe6f4)));
  inter_ground(c, hex(0x6d7280));
  c.fill(rect(-5, 76, 105, 86), alpha(hex(0x8d92a0), 1.f));
  c.fill(rect(-5, 76, 105, 86) & repeated(rect(-3, -4, 3, 4), {9, 20}, {2, 80}, c.frame()), alpha(hex(0x5b6070), 0.6f));
  inter_ground(c, hex(0x6d7280), 85);
  Path r;
  r.to({72, 6}).to({72.8f, 18}).to({74, 32}).to({76, 44}).to({77.5f, 44}).to({77.5f, 47}).to({77, 47})
      .to({80, 62}).to({82, 62}).to({82, 65}).to({81, 65}).to({86, 86}).to({81, 86})
      .quad({77, 72}, {72, 71}, 8);
  const Shape tower = symmetric(r.points(), 72);
  figure(c, {{tower, side_lit(58, 86, hex(0xe94a2e))}}, 1.1f);
  details(c, tower, rect(50, 30, 100, 34) | rect(50, 52, 100, 56) | rect(50, 74, 100, 78), alpha(kWhite, 0.9f));
  details(c, tower, lattice({58, 6, 86, 86}, 4, 0.5f), alpha(darker(hex(0xe94a2e), 0.5f), 0.5f));
  inter_frame(c);
}

void rome(Canvas& c) {
  inter_sky(c, hex(0x79bbe8), hex(0xe8f4fb));
  cloud(c, {22, 20}, 9);
  inter_ground(c, hex(0x8a9a5b));
  const Col stone = hex(0xe3c48e);
  const Shape body = polygon({{6, 86}, {6, 47}, {50, 38}, {60, 41}, {66, 48}, {74, 48}, {80, 58}, {88, 58},
                              {94, 64}, {94, 86}});
  const Shape inner_wall = polygon({{66, 48}, {74, 48}, {80, 58}, {88, 58}, {94, 64}, {94, 70}, {66, 70}});
  figure(c, {{body, hgrad(6, 94, lighter(stone, 0.15f), darker(stone, 0.2f))},
             {inner_wall, darker(stone, 0.3f)}});
  const Col hole = alpha(hex(0x6b4423), 0.85f);
  details(c, body, arch_row(11, 89, 7.8f, 4.6f, 72, 84), hole);
  details(c, body, arch_row(11, 89, 7.8f, 4.4f, 60, 68.5f), hole);
  details(c, body, arch_row(11, 89, 7.8f, 4.2f, 49, 56.5f), hole);
  details(c, body, horizontal_lines(58, 82, 12, 0, 100, 1.2f) | rect(0, 70, 100, 71.2f), alpha(darker(stone, 0.45f), 0.8f));
  inter_frame(c);
}

void buenos_aires(Canvas& c) {
  inter_sky(c, hex(0x74acdf), hex(0xffffff));
  const V s{24, 26};
  for (int i = 0; i < 16; ++i) {
    const float a = 22.5f * static_cast<float>(i);
    c.fill(polygon({polar(s, 6, a - 9), polar(s, i % 2 ? 13.f : 16.f, a), polar(s, 6, a + 9)}), hex(0xf6b40e));
  }
  c.fill(circle(s, 7.5f), radial(s - V{2, 2}, 9, hex(0xffe37a), hex(0xf6b40e)));
  inter_ground(c, hex(0x7b7f86));
  c.fill(repeated(rect(-2.5f, -0.6f, 2.5f, 0.6f), {10, 10}, {0, 92}, {-5, 91, 105, 93}), alpha(kWhite, 0.8f));
  for (float x : {12.f, 24.f, 76.f, 88.f}) {
    c.fill(rect(x - 0.8f, 74, x + 0.8f, 86), hex(0x6b4b32));
    c.fill(circle({x, 72}, 6) | circle({x - 3, 75}, 4) | circle({x + 3, 75}, 4), lit({x, 73}, 7, hex(0x4f9a45)));
  }
  const Shape obelisk = symmetric({{50, 8}, {54.2f, 16}, {56.5f, 86}, {50, 86}});
  figure(c, {{obelisk, side_lit(43.5f, 56.5f, hex(0xf4efe4))}}, 1.2f);
  c.fill(rect(48.8f, 19, 51.2f, 22.5f, 0.5f), kInk);
  c.fill(rect(42, 84, 58, 86), hex(0xcfc8b8));
  inter_frame(c);
}

void pyongyang(Canvas& c) {
  inter_sky(c, hex(0x96cfc9), hex(0xeef6ee));
  cloud(c, {80, 30}, 8);
  inter_ground(c, hex(0x6b8f5e));
  const Col stone = hex(0xece6d8);
  const Shape column = symmetric({{50, 27}, {54.5f, 28}, {57, 78}, {50, 78}});
  auto statue = [](float x) {
    return circle({x, 67}, 2.4f) | polygon({{x - 4, 85}, {x - 3, 70}, {x + 3, 70}, {x + 4, 85}}) |
           circle({x + 5, 69}, 2.1f) | polygon({{x + 1.5f, 85}, {x + 2.5f, 72}, {x + 7.5f, 72}, {x + 8.5f, 85}});
  };
  figure(c, {{statue(16) | statue(74), hgrad(10, 90, hex(0x9c7a45), hex(0x6b5230))},
             {rect(38, 77, 62, 85, 0.5f), side_lit(38, 62, darker(stone, 0.1f))},
             {column, side_lit(43, 57, stone)},
             {rect(44.5f, 23, 55.5f, 28, 0.5f), side_lit(44, 56, darker(stone, 0.15f))}});
  details(c, column, horizontal_lines(33, 75, 4.2f, 0, 100, 0.6f), alpha(darker(stone, 0.4f), 0.6f));
  c.fill(grown(flame({50, 4}, 13, 19), 1.1f), kInk);
  torch_flame(c, {50, 4}, 13, 19);
  inter_frame(c);
}

void abu_dhabi_disc(Canvas& c) {
  inter_sky(c, hex(0x37b3c9), hex(0xdff4f1));
  sun(c, {82, 20}, 6, hex(0xfff2b0));
  water(c, 80, hex(0x2a7fa8));
  c.fill(ellipse({50, 86}, 22, 4), alpha(hex(0x9fd3e6), 0.4f));
  const Shape disc = circle({50, 47}, 31) & rect(0, 0, 100, 80);
  figure(c, {{rect(30, 76, 70, 82, 1), hex(0xd9d2c2)}, {disc, lit({50, 47}, 31, hex(0x5f9cc2))}});
  details(c, disc, turned(lattice({0, 0, 100, 100}, 7, 0.7f), {50, 47}, 0), alpha(hex(0xe4f3fb), 0.55f));
  c.fill(arc({50, 47}, 27, 200, 250, 2.4f), alpha(kWhite, 0.55f));
  inter_frame(c);
}

void hong_kong(Canvas& c) {
  inter_sky(c, hex(0x132046), hex(0x45549a));
  night_stars(c, {{14, 14}, {28, 24}, {86, 40}, {60, 10}, {20, 40}});
  c.fill(circle({80, 18}, 7) - circle({83.5f, 15.5f}, 6), hex(0xfff4c4));
  const Col dark = hex(0x1a2240);
  const Shape boc = polygon({{37, 84}, {37, 36}, {53, 16}, {53, 84}}) | segment({53, 16}, {53, 6}, 1.2f) |
                    segment({39, 33}, {39, 26}, 1.f);
  const Shape ifc = polygon({{62, 84}, {62, 26}, {64, 19}, {72, 19}, {74, 26}, {74, 84}}) | segment({68, 19}, {68, 11}, 1.f);
  const Shape others = rect(6, 54, 18, 84) | rect(20, 44, 33, 84) | rect(77, 46, 88, 84) | rect(86, 60, 98, 84) |
                       rect(54, 50, 61, 84);
  c.fill(grown(others, 0.8f), kInk);
  c.fill(others, vgrad(40, 84, hex(0x2b3563), dark));
  lit_windows(c, others, alpha(hex(0xffd86b), 0.75f));
  figure(c, {{boc, hgrad(37, 53, hex(0x6f86b8), hex(0x2f3f6e))}, {ifc, hgrad(62, 74, hex(0x5b6f9e), hex(0x2a3660))}}, 1.f);
  details(c, polygon({{37, 84}, {37, 36}, {53, 16}, {53, 84}}),
          segment({37, 50}, {53, 36}, 0.9f) | segment({37, 36}, {53, 50}, 0.9f) | segment({37, 66}, {53, 50}, 0.9f) |
              segment({37, 50}, {53, 66}, 0.9f) | segment({37, 82}, {53, 66}, 0.9f) | segment({37, 66}, {53, 82}, 0.9f),
          alpha(hex(0xd6e4ff), 0.8f));
  details(c, ifc, vertical_lines(65, 71, 3, 26, 84, 0.6f), alpha(hex(0xd6e4ff), 0.5f));
  water(c, 82, hex(0x1c3f73));
  c.fill(polygon({{14, 86}, {34, 86}, {31, 91}, {17, 91}}), hex(0x5a3520));
  c.fill(polygon({{24, 86}, {24, 68}, {33, 72}, {32, 86}}) | polygon({{22, 86}, {22, 72}, {15, 76}, {16, 86}}), hex(0xd1402e));
  c.fill((polygon({{24, 86}, {24, 68}, {33, 72}, {32, 86}}) | polygon({{22, 86}, {22, 72}, {15, 76}, {16, 86}})) &
             horizontal_lines(72, 84, 3.2f, 0, 100, 0.5f),
         alpha(kInk, 0.5f));
  inter_frame(c);
}

void beijing(Canvas& c) {
  inter_sky(c, hex(0xf6dfae), hex(0xfdf6e6));
  cloud(c, {16, 24}, 7, hex(0xfff8ec));
  cloud(c, {86, 34}, 6, hex(0xfff8ec));
  inter_ground(c, hex(0x6a8f4c));
  const Col red = hex(0xb8312f), blue = hex(0x2e62ad);
  figure(c, {{rect(12, 79, 88, 86, 0.5f), vgrad(79, 86, kMarble, hex(0xcfc7b6))},
             {rect(20, 73, 80, 79, 0.5f), vgrad(73, 79, kMarble, hex(0xcfc7b6))},
             {rect(28, 68, 72, 73, 0.5f), vgrad(68, 73, kMarble, hex(0xcfc7b6))},
             {rect(35, 55, 65, 68), side_lit(35, 65, red)},
             {rect(39, 40, 61, 49), side_lit(39, 61, red)},
             {rect(43, 26, 57, 33), side_lit(43, 57, red)},
             {eave_roof(50, 57, 24, 12, 9), vgrad(48, 57, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {eave_roof(50, 42, 19, 8, 9), vgrad(33, 42, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {eave_roof(50, 28, 14, 2.5f, 10), vgrad(18, 28, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {circle({50, 15.5f}, 2.8f) | segment({50, 15}, {50, 9}, 1.2f), lit({50, 14}, 3, kGold)}});
  details(c, rect(35, 55, 65, 68) | rect(39, 40, 61, 49) | rect(43, 26, 57, 33),
          vertical_lines(37, 63, 3.2f, 0, 100, 0.8f), alpha(hex(0xf2c55c), 0.7f));
  details(c, rect(12, 68, 88, 86), horizontal_lines(73, 79, 6, 0, 100, 0.6f), alpha(kInk, 0.4f));
  inter_frame(c);
}

void moscow(Canvas& c) {
  inter_sky(c, hex(0xa8c6e6), hex(0xeef4fb));
  cloud(c, {84, 18}, 7);
  inter_ground(c, hex(0xf2f5fa));
  const Col brick = hex(0xb5412f);
  const Shape o1 = onion(27, 58, 18, 20), o2 = onion(73, 58, 18, 20), o3 = onion(38, 41, 13, 15),
              o4 = onion(62, 41, 13, 15);
  const Shape tent = polygon({{43.5f, 36}, {50, 9}, {56.5f, 36}});
  figure(c, {{rect(14, 60, 86, 86), side_lit(14, 86, brick)},
             {rect(21, 56, 33, 62) | rect(67, 56, 79, 62) | rect(34, 40, 42, 58) | rect(58, 40, 66, 58), side_lit(20, 80, lighter(brick, 0.1f))},
             {rect(44, 34, 56, 62), side_lit(44, 56, lighter(brick, 0.08f))},
             {tent, side_lit(43, 57, hex(0x3c9a5f))},
             {o1, lit({27, 48}, 10, hex(0x2f9e5a))}, {o2, lit({73, 48}, 10, hex(0x2e6fc0))},
             {o3, lit({38, 33}, 8, hex(0xf2b43a))}, {o4, lit({62, 33}, 8, hex(0xd8423a))},
             {circle({50, 9}, 2.6f) | circle({27, 38}, 1.6f) | circle({73, 38}, 1.6f) | circle({38, 26}, 1.4f) |
                  circle({62, 26}, 1.4f), kGold}});
  const Shape stripes = turned(repeated(rect(-1.3f, -40, 1.3f, 40), {5, 100}, {0, 0}, {0, 0, 100, 100}), {50, 45}, 28);
  details(c, o1, stripes, alpha(hex(0xf4f0e0), 0.85f));
  details(c, o2, stripes, alpha(hex(0xf4f0e0), 0.85f));
  details(c, o3 | o4, turned(stripes, {50, 35}, -56), alpha(hex(0x2f9e5a), 0.9f));
  details(c, tent, repeated(polygon({{-2, 1.5f}, {0, -1.5f}, {2, 1.5f}}), {4, 4}, {50, 10}, c.frame()), alpha(kWhite, 0.7f));
  details(c, rect(14, 60, 86, 86), arch_row(19, 81, 7.7f, 3.2f, 68, 80), alpha(hex(0xf6e6c8), 0.85f));
  inter_frame(c);
}

void washington(Canvas& c) {
  inter_sky(c, hex(0x3f82d1), hex(0xd3e6f8));
  cloud(c, {16, 22}, 8);
  inter_ground(c, hex(0x5a9e46));
  const Col white = hex(0xf4f1ea);
  figure(c, {{rect(6, 66, 94, 86), vgrad(66, 86, white, hex(0xd8d2c4))},
             {rect(34, 58, 66, 86), vgrad(58, 86, kWhite, hex(0xdcd6c8))},
             {polygon({{32, 59}, {50, 51}, {68, 59}}), white},
             {rect(38, 42, 62, 52), side_lit(38, 62, white)},
             {dome(50, 43, 13, 15), lit({50, 36}, 14, white)},
             {rect(47.5f, 24, 52.5f, 30), side_lit(47, 53, white)},
             {dome(50, 25, 3.2f, 3.2f) | segment({50, 22}, {50, 17}, 1.4f), white}});
  c.fill(vertical_lines(9, 91, 3.4f, 70, 84, 1.) - rect(33, 56, 67, 88), alpha(hex(0x8a8170), 0.6f));
  c.fill(vertical_lines(37, 63, 3.7f, 61, 84, 1.3f), alpha(hex(0x8a8170), 0.75f));
  c.fill(vertical_lines(40, 60, 2.9f, 44, 51, 0.9f), alpha(hex(0x8a8170), 0.75f));
  details(c, dome(50, 43, 13, 15), vertical_lines(41, 59, 4.5f, 28, 43, 0.6f) | rect(30, 37, 70, 37.7f), alpha(hex(0x8a8170), 0.5f));
  inter_frame(c);
}

void athens(Canvas& c) {
  inter_sky(c, hex(0x1c6db5), hex(0xa2d3f1));
  sun(c, {84, 18}, 6, hex(0xfff2b8));
  inter_ground(c, hex(0x6e7d45));
  c.fill(polygon({{-5, 86}, {-5, 76}, {12, 70}, {88, 70}, {105, 76}, {105, 86}}), vgrad(70, 86, hex(0xc9a066), hex(0x8c6a3e)));
  const Shape cols = row_of(rect(-2, 41, 2, 59), 21.5f, 21.5f + 8.1f * 7, 8.1f);
  figure(c, {{rect(14, 62, 86, 70), vgrad(62, 70, kMarble, hex(0xcfc3a8))},
             {rect(16, 59, 84, 62), kMarble},
             {cols, hgrad(14, 86, kMarble, hex(0xd8ccb0))},
             {rect(15, 35, 85, 41), vgrad(35, 41, kMarble, hex(0xd9cdb2))},
             {polygon({{15, 35}, {50, 24}, {85, 35}}), vgrad(24, 35, kWhite, hex(0xe4d9c2))}});
  details(c, cols, vertical_lines(20.5f, 80.5f, 2.7f, 41, 59, 0.5f), alpha(hex(0x9c8c6c), 0.55f));
  c.fill(polygon({{22, 34}, {50, 27}, {78, 34}}), alpha(hex(0xcdbf9f), 0.6f));
  c.fill(rect(15, 37.5f, 85, 38.3f), alpha(hex(0x9c8c6c), 0.6f));
  inter_frame(c);
}

void san_francisco(Canvas& c) {
  inter_sky(c, hex(0x9fb6c9), hex(0xeef2f4));
  cloud(c, {22, 22}, 10, hex(0xf8fafb));
  c.fill(ellipse({-4, 76}, 30, 14) | ellipse({104, 74}, 28, 16), vgrad(60, 80, hex(0x8aa07a), hex(0x60784f)));
  water(c, 74, hex(0x2b5f86));
  const Col orange = hex(0xc8402e);
  auto tower = [](float x) {
    return rect(x - 4.5f, 14, x - 2, 84) | rect(x + 2, 14, x + 4.5f, 84) | rect(x - 4.5f, 17, x + 4.5f, 20) |
           rect(x - 4.5f, 31, x + 4.5f, 34) | rect(x - 4.5f, 46, x + 4.5f, 49);
  };
  Path main;
  main.to({30, 15}).quad({50, 62}, {70, 15}, 16);
  Path left, right;
  left.to({-6, 56}).quad({14, 50}, {30, 15}, 10);
  right.to({70, 15}).quad({86, 50}, {106, 56}, 10);
  // Suspenders hang from the main cable (the curve above) down to the deck.
  auto hanger = [](float x) {
    const float t = (x - 30) / 40, y = (1 - t) * (1 - t) * 15 + 2 * (1 - t) * t * 62 + t * t * 15;
    return rect(x - 0.35f, y, x + 0.35f, 62);
  };
  Shape hangers = hanger(34);
  for (float x = 38; x < 66; x += 4) hangers = hangers | hanger(x);
  c.fill(hangers, alpha(orange, 0.85f));
  figure(c, {{rect(-6, 61, 106, 65), vgrad(61, 65, orange, darker(orange, 0.3f))},
             {tower(30), side_lit(25, 35, orange)}, {tower(70), side_lit(65, 75, orange)},
             {main.stroke(1.6f) | left.stroke(1.6f) | right.stroke(1.6f), orange}}, 0.7f);
  inter_frame(c);
}

void guangzhou(Canvas& c) {
  inter_sky(c, hex(0x26164a), hex(0x7b3f8f));
  night_stars(c, {{16, 16}, {84, 12}, {78, 36}, {22, 44}, {90, 56}});
  Path r;
  r.to({50, 18}).to({58.5f, 18}).cubic({56, 32}, {53.5f, 44}, {54, 52}, 12).cubic({54.5f, 62}, {59.5f, 75}, {61, 86}, 12).to({50, 86});
  const Shape tower = symmetric(r.points());
  c.glow(grown(tower, 3), {0, 0}, 8, alpha(hex(0xff6fd8), 0.45f));
  const Shape skyline = rect(4, 72, 16, 86) | rect(14, 66, 24, 86) | rect(24, 76, 36, 86) | rect(66, 74, 76, 86) |
                        rect(76, 64, 86, 86) | rect(86, 72, 98, 86);
  c.fill(skyline, hex(0x1d1236));
  lit_windows(c, skyline, alpha(hex(0xffc46b), 0.6f));
  figure(c, {{tower, hgrad(39, 61, hex(0xff9be6), hex(0xa23fb8))}, {segment({50, 18}, {50, 3}, 1.6f), hex(0xf4d3ff)}}, 1.f);
  details(c, tower, turned(repeated(rect(-0.5f, -60, 0.5f, 60), {4.5f, 200}, {0, 0}, {0, 0, 100, 100}), {50, 50}, 25) |
                        horizontal_lines(22, 84, 5, 0, 100, 0.6f),
          alpha(kWhite, 0.45f));
  water(c, 86, hex(0x2b1f5e));
  inter_frame(c);
}

void los_angeles(Canvas& c) {
  inter_sky(c, hex(0xff6b5a), hex(0xffd57a));
  sun(c, {50, 66}, 18, hex(0xfff0a0), 1.5f);
  c.fill(polygon({{-5, 86}, {-5, 64}, {12, 58}, {30, 66}, {50, 60}, {72, 68}, {88, 56}, {105, 62}, {105, 86}}),
         vgrad(56, 86, hex(0x7a3f73), hex(0x4a2447)));
  inter_ground(c, hex(0x3a2640), 82);
  const Col dark = hex(0x2b1a30);
  palm(c, {22, 84}, 56, dark, 6);
  palm(c, {78, 84}, 46, dark, -5);
  palm(c, {66, 84}, 30, dark, 3);
  inter_frame(c);
}

void paris(Canvas& c) {
  inter_sky(c, hex(0xc2b3e6), hex(0xfbe3ea));
  cloud(c, {20, 26}, 9, hex(0xfff6f8));
  cloud(c, {84, 46}, 7, hex(0xfff6f8));
  inter_ground(c, hex(0x7c9a5d));
  Path r;
  r.to({50, 3}).to({51, 10}).to({52.3f, 26}).to({54, 38}).to({57, 38}).to({57, 41.5f}).to({55.6f, 41.5f})
      .to({59.5f, 57}).to({64.5f, 57}).to({64.5f, 61}).to({62.5f, 61}).quad({67, 74}, {75, 86}, 8).to({66, 86})
      .quad({61, 72}, {50, 70}, 10);
  const Shape tower = symmetric(r.points());
  figure(c, {{tower, side_lit(25, 75, hex(0x6b5240))}}, 1.f);
  details(c, tower - rect(0, 37.5f, 100, 42) - rect(0, 56.5f, 100, 61.5f), lattice({20, 0, 80, 86}, 3.2f, 0.45f),
          alpha(hex(0xf1d9b5), 0.35f));
  c.fill(rect(25, 86, 75, 89), alpha(hex(0xd8c7a0), 0.8f));
  inter_frame(c);
}

void new_york(Canvas& c) {
  inter_sky(c, hex(0x6fb0d8), hex(0xe7f1f7));
  const Shape skyline = rect(4, 60, 14, 86) | rect(12, 52, 20, 86) | rect(20, 64, 30, 86) | rect(70, 58, 80, 86) |
                        rect(78, 48, 86, 86) | polygon({{79.5f, 48}, {82, 38}, {84.5f, 48}}) | rect(86, 62, 96, 86);
  c.fill(skyline, alpha(hex(0x9fb8cc), 1.f));
  water(c, 80, hex(0x2e6f96));
  const Col green = hex(0x6aae96);
  const Shape robe = polygon({{42, 67}, {43.5f, 50}, {46, 42}, {54, 42}, {57, 48}, {58.5f, 67}});
  const Shape arm = segment({46, 44}, {41, 19}, 4.f);
  const Shape tablet = turned(rect(55, 46, 61, 56, 0.8f), {58, 51}, 14);
  Shape crown = circle({50, 37.5f}, 4.3f);
  for (float a : {-165.f, -130.f, -90.f, -50.f, -15.f})
    crown = crown | polygon({polar({50, 36.5f}, 3.5f, a - 14), polar({50, 36.5f}, 10, a), polar({50, 36.5f}, 3.5f, a + 14)});
  figure(c, {{rect(36, 64, 64, 67.5f, 0.5f) | rect(38.5f, 67, 61.5f, 86) | rect(34, 80, 66, 86), side_lit(34, 66, hex(0xd3bd96))},
             {robe | crown | arm, side_lit(40, 60, green)},
             {tablet, side_lit(55, 61, darker(green, 0.1f))},
             {segment({41, 19}, {40.5f, 14}, 2.6f), hex(0xd7a84a)}}, 1.1f);
  details(c, robe, segment({47, 44}, {46, 66}, 0.6f) | segment({52, 44}, {53, 66}, 0.6f), alpha(darker(green, 0.4f), 0.7f));
  c.fill(grown(flame({40.5f, 4}, 6, 11), 0.9f), kInk);
  torch_flame(c, {40.5f, 4}, 6, 11);
  details(c, rect(38.5f, 67, 61.5f, 80), arch_row(44, 56, 6, 3, 70, 77), alpha(hex(0x7b6a4c), 0.6f));
  inter_frame(c);
}

void shanghai(Canvas& c) {
  inter_sky(c, hex(0x4d6fc7), hex(0xf3c3cf));
  const Shape sht = polygon({{72, 86}, {74, 30}, {78, 18}, {82, 26}, {84, 86}});
  const Shape jinmao = symmetric({{24, 24}, {26, 34}, {27.5f, 50}, {30, 86}, {24, 86}}, 24);
  c.fill(sht | jinmao | rect(8, 60, 16, 86) | rect(86, 56, 96, 86), hex(0x8fa0c8));
  lit_windows(c, sht | jinmao, alpha(hex(0xfff2d0), 0.5f));
  const Col pink = hex(0xe0457b);
  const Shape shafts = segment({45.5f, 62}, {45.5f, 34}, 3.2f) | segment({54.5f, 62}, {54.5f, 34}, 3.2f) |
                       rect(48.5f, 10, 51.5f, 86) | segment({47, 64}, {36, 86}, 3.6f) | segment({53, 64}, {64, 86}, 3.6f);
  figure(c, {{shafts, side_lit(34, 66, hex(0xc6ccd8))},
             {circle({50, 62}, 11.5f), lit({50, 62}, 11.5f, pink)},
             {circle({50, 34}, 7.5f), lit({50, 34}, 7.5f, pink)},
             {circle({50, 18}, 3.6f), lit({50, 18}, 3.6f, pink)},
             {segment({50, 14}, {50, 2}, 1.4f), hex(0xdfe4ee)}}, 1.1f);
  water(c, 84, hex(0x3c5a9c));
  inter_frame(c);
}

void inter_city(Canvas& c, int square) {
  switch (square) {
    case 1: london(c); break;
    case 2: canberra(c); break;
    case 4: dubai_sail(c); break;
    case 5: tokyo(c); break;
    case 6: rome(c); break;
    case 7: buenos_aires(c); break;
    case 9: pyongyang(c); break;
    case 10: abu_dhabi_disc(c); break;
    case 11: hong_kong(c); break;
    case 12: beijing(c); break;
    case 14: moscow(c); break;
    case 15: washington(c); break;
    case 16: athens(c); break;
    case 17: san_francisco(c); break;
    case 20: guangzhou(c); break;
    case 21: los_angeles(c); break;
    case 23: paris(c); break;
    case 24: new_york(c); break;
    default: shanghai(c); break;
  }
}

// Arab board landmarks, drawn inside the arch window (x 15..85, sand from y 84).
struct ArabSquare {
  Col ground, sky_top, sky_bottom;
};

void arab_open(Canvas& c, const ArabSquare& s) {
  arab_ground(c, s.ground);
  arab_window(c, s.sky_top, s.sky_bottom);
}

const Col kSand = hex(0xe2bd7e);
const Col kCream = hex(0xf4ead3);

void jerusalem(Canvas& c) {
  arab_open(c, {hex(0x1f4f8f), hex(0xfbe0a8), hex(0xfff6e3)});
  arab_sand(c, kSand);
  const Col blue = hex(0x2b67b5);
  Path d;
  d.to({50, 21}).cubic({61, 21}, {68, 31}, {66.5f, 47}, 14).to({50, 47});
  const Shape cupola = symmetric(d.points());
  figure(c, {{rect(18, 58, 82, 86), side_lit(18, 82, blue)},
             {rect(17, 55, 83, 59.5f), side_lit(17, 83, kCream)},
             {rect(33, 45, 67, 56), side_lit(33, 67, lighter(blue, 0.1f))},
             {cupola, lit({50, 34}, 16, kGold)},
             {segment({50, 22}, {50, 13}, 1.4f) | circle({50, 16}, 1.8f), kGold}});
  details(c, rect(18, 60, 82, 86), arch_row(23, 77, 6.8f, 3.6f, 64, 74), alpha(hex(0x12325f), 0.85f));
  details(c, rect(18, 76, 82, 86), repeated(turned(rect(-1.3f, -1.3f, 1.3f, 1.3f), {0, 0}, 45), {4.5f, 4.5f}, {20, 78}, c.frame()),
          alpha(kWhite, 0.55f));
  details(c, rect(33, 45, 67, 56), arch_row(37, 63, 4.4f, 2.2f, 47.5f, 54), alpha(hex(0x12325f), 0.8f));
  c.fill(arc({50, 47}, 14, 215, 250, 1.6f), alpha(kWhite, 0.7f));
  arab_frame(c);
}

void gaza(Canvas& c) {
  arab_open(c, {hex(0x136f63), hex(0x9fd6ea), hex(0xfdf1d8)});
  sun(c, {68, 30}, 7, hex(0xffd34d));
  water(c, 64, hex(0x2f8fc4));
  arab_sand(c, kSand, 82);
  for (V g : {V{30, 26}, V{40, 20}})
    c.fill(arc(g + V{-2.4f, 2}, 2.6f, 200, 330, 1.f) | arc(g + V{2.4f, 2}, 2.6f, 210, 340, 1.f), kInk);
  const Shape hull = polygon({{24, 68}, {76, 68}, {67, 78}, {33, 78}});
  figure(c, {{segment({50, 68}, {50, 24}, 1.8f), hex(0x6b4b32)},
             {polygon({{51.5f, 26}, {51.5f, 64}, {72, 63}}), hgrad(51, 72, kWhite, hex(0xe1d8c4))},
             {polygon({{48.5f, 32}, {48.5f, 64}, {32, 63}}), hgrad(32, 49, hex(0xe9b468), hex(0xd88a3c))},
             {hull, vgrad(68, 78, hex(0xd0573a), hex(0x94341f))}}, 1.1f);
  c.fill(hull & rect(0, 70.5f, 100, 72.5f), alpha(kWhite, 0.85f));
  arab_frame(c);
}

void lebanon(Canvas& c) {
  arab_open(c, {hex(0x8e2b3a), hex(0xeaf3f4), hex(0xffffff)});
  c.fill(polygon({{0, 70}, {22, 48}, {34, 58}, {52, 40}, {72, 58}, {84, 50}, {100, 66}, {100, 90}, {0, 90}}),
         vgrad(40, 80, hex(0xdfe8ee), hex(0xb8c6d2)));
  c.fill(rect(0, 80, 100, 100), vgrad(80, 92, hex(0xd8352f), hex(0xa8221f)));
  const Col green = hex(0x2e8b3e);
  // The cedar of the flag: broad flat tiers narrowing to the top, the trunk showing between them.
  std::vector<Part> parts{{rect(47.5f, 30, 52.5f, 82, 0.5f), side_lit(47, 53, hex(0x7a4b2a))}};
  const float widths[] = {33, 27, 21, 15, 9};
  for (int i = 0; i < 5; ++i) {
    const float y = 72 - 10.f * static_cast<float>(i);
    const float w = widths[i];
    const Shape tier = ellipse({50, y}, w, 3.6f) | ellipse({50 - w * 0.45f, y - 1.5f}, w * 0.4f, 2.8f) |
                       ellipse({50 + w * 0.45f, y - 1.5f}, w * 0.4f, 2.8f) | ellipse({50, y - 2.5f}, w * 0.35f, 3);
    parts.push_back({tier, vgrad(y - 6, y + 3.6f, lighter(green, 0.25f), darker(green, 0.3f))});
  }
  parts.push_back({ellipse({50, 21}, 4, 4.5f), lighter(green, 0.15f)});
  figure(c, parts, 1.1f);
  arab_frame(c);
}

void riyadh(Canvas& c) {
  arab_open(c, {hex(0x9c5a1c), hex(0xf4c27a), hex(0xfde9c8)});
  arab_sand(c, kSand);
  Path outer;
  outer.to({50, 10}).quad({63, 14}, {63.5f, 34}, 10).to({64.5f, 86}).to({50, 86});
  Path hole;
  hole.to({50, 26}).quad({57.5f, 28}, {58, 42}, 10).to({50, 42});
  const Shape body = symmetric(outer.points()) - symmetric(hole.points());
  const Shape bridge = rect(41.5f, 26, 58.5f, 29.5f, 0.5f);
  figure(c, {{rect(18, 74, 36, 86) | rect(66, 70, 84, 86), side_lit(18, 84, kCream)},
             {body | bridge, side_lit(35, 65, hex(0x6f92ad))}}, 1.1f);
  details(c, body, horizontal_lines(46, 84, 3.2f, 0, 100, 0.5f), alpha(hex(0xdbe8f2), 0.55f));
  c.fill(bridge, hex(0x3d5670));
  details(c, rect(18, 74, 36, 86) | rect(66, 70, 84, 86), arch_row(21, 81, 5, 2.2f, 76, 82), alpha(hex(0x8b6a3e), 0.6f));
  arab_frame(c);
}

void baghdad(Canvas& c) {
  arab_open(c, {hex(0x15747a), hex(0xffd9a8), hex(0xfff3e1)});
  arab_sand(c, kSand);
  palm(c, {22, 84}, 30, hex(0x3d6b3a), 3);
  palm(c, {79, 84}, 26, hex(0x3d6b3a), -3);
  const Col teal = hex(0x2bb3b1);
  const Shape left = ellipse({47, 76}, 22, 44) & rect(20, 30, 47, 76);
  const Shape right = ellipse({53, 78}, 22, 44) & rect(53, 32, 80, 78);
  figure(c, {{rect(16, 76, 84, 86, 0.5f), vgrad(76, 86, hex(0xd8d2c8), hex(0xa9a293))},
             {left, hgrad(25, 47, lighter(teal, 0.3f), darker(teal, 0.15f))},
             {right, hgrad(53, 75, darker(teal, 0.1f), darker(teal, 0.4f))}}, 1.1f);
  details(c, left | right, horizontal_lines(38, 74, 4, 0, 100, 0.6f), alpha(hex(0xdff8f6), 0.55f));
  torch_flame(c, {50, 60}, 5, 14);
  arab_frame(c);
}

void tripoli(Canvas& c) {
  arab_open(c, {hex(0x6b2d6b), hex(0x9ed0e6), hex(0xf3ecd8)});
  arab_sand(c, kSand);
  palm(c, {78, 84}, 36, hex(0x3d6b3a), -4);
  const Col stone = hex(0xd7b27a);
  const Shape block = rect(24, 42, 70, 86) - arch_opening(38.5f, 55.5f, 54, 90);
  figure(c, {{dome(47, 38, 14, 11), lit({47, 33}, 13, darker(stone, 0.05f))},
             {rect(21, 36, 73, 42, 0.5f), vgrad(36, 42, lighter(stone, 0.2f), darker(stone, 0.2f))},
             {block, side_lit(24, 70, stone)}}, 1.1f);
  details(c, block, arch_opening(27.5f, 34.5f, 56, 72) | arch_opening(59.5f, 66.5f, 56, 72), alpha(hex(0x6b4a2c), 0.7f));
  details(c, block, horizontal_lines(48, 84, 6, 0, 100, 0.5f) - arch_opening(37, 57, 52, 90), alpha(darker(stone, 0.4f), 0.5f));
  arab_frame(c);
}

void casablanca(Canvas& c) {
  arab_open(c, {hex(0x1f6b4d), hex(0x8ecae6), hex(0xf5ecd7)});
  water(c, 78, hex(0x2f7fb5));
  const Col green = hex(0x2f8f6a);
  const Shape minaret = rect(57, 18, 71, 86);
  figure(c, {{rect(14, 62, 58, 86), vgrad(62, 86, kCream, hex(0xd6c7a6))},
             {dome(36, 62, 9, 6), lit({36, 58}, 8, green)},
             {minaret, side_lit(57, 71, kCream)},
             {rect(60.5f, 9, 67.5f, 18), side_lit(60, 68, kCream)},
             {dome(64, 9, 3.5f, 3.5f) | segment({64, 6}, {64, 1}, 1.1f), lit({64, 7}, 3, green)}}, 1.1f);
  for (float y : {24.f, 44.f, 64.f}) {
    const Shape panel = rect(59.5f, y, 68.5f, y + 13, 0.5f);
    c.fill(panel, vgrad(y, y + 13, lighter(green, 0.15f), darker(green, 0.25f)));
    c.fill(panel & lattice({59.5f, y, 68.5f, y + 13}, 3, 0.5f), alpha(hex(0xe9f5e8), 0.6f));
  }
  details(c, rect(14, 62, 58, 86), arch_row(19, 53, 5.6f, 3, 68, 80), alpha(hex(0x2f6b55), 0.75f));
  arab_frame(c);
}

void tunis(Canvas& c) {
  arab_open(c, {hex(0x1f5fb5), hex(0xfbfaf6), hex(0xe9e4da)});
  const Col blue = hex(0x1f5fb5);
  const Shape door = arch_window(31, 69, 40, 22, 86);
  c.fill(rect(26, 84, 74, 92), vgrad(84, 92, hex(0xc8c2b6), hex(0x9d978a)));
  figure(c, {{grown(door, 2.5f), hex(0xf6f3ec)}, {door, vgrad(22, 86, lighter(blue, 0.1f), darker(blue, 0.2f))}}, 1.f);
  c.fill(outline(arch_window(35, 65, 42, 28, 82), 1.2f), alpha(hex(0x8fb8ee), 0.8f));
  c.fill(rect(49.4f, 36, 50.6f, 82), alpha(hex(0x12396e), 0.8f));
  Shape studs = circle({50, 31}, 1.f);
  for (float y = 46; y < 80; y += 8)
    for (float x : {39.f, 45.f, 55.f, 61.f}) studs = studs | circle({x, y}, 1.f);
  studs = studs | outline(turned(rect(41, 54, 47, 60), {44, 57}, 45), 0.8f) | outline(turned(rect(53, 54, 59, 60), {56, 57}, 45), 0.8f);
  c.fill(studs, hex(0x1b1b22));
  const Col pink = hex(0xe0448f), leaf = hex(0x3e8a3c);
  for (V f : {V{18, 20}, V{24, 28}, V{16, 34}, V{28, 18}, V{82, 22}, V{76, 30}, V{84, 36}}) {
    c.fill(ellipse(f + V{2, 3}, 3.5f, 2), leaf);
    c.fill(circle(f, 3.4f), lit(f, 3.4f, pink));
  }
  arab_frame(c);
}

void algiers(Canvas& c) {
  arab_open(c, {hex(0x1f6b3f), hex(0xa8d8ef), hex(0xf6f1e1)});
  arab_sand(c, kSand);
  const Col concrete = hex(0xe8e2d4);
  Path l;
  l.to({26, 86}).quad({34, 42}, {48, 14}, 12).to({49, 18}).quad({40, 48}, {36, 86}, 12);
  const Shape left = l.shape();
  const Shape right = mirrored(left, 50);
  const Shape middle = symmetric({{50, 18}, {51.5f, 30}, {53.5f, 86}, {50, 86}});
  figure(c, {{left, hgrad(26, 49, lighter(concrete, 0.2f), darker(concrete, 0.2f))},
             {right, hgrad(51, 74, darker(concrete, 0.1f), darker(concrete, 0.35f))},
             {middle, side_lit(46, 54, concrete)},
             {rect(45, 9, 55, 17, 0.5f) | dome(50, 9, 5, 3.5f), side_lit(45, 55, concrete)}}, 1.1f);
  details(c, left | right, horizontal_lines(30, 80, 6, 0, 100, 0.5f), alpha(darker(concrete, 0.4f), 0.5f));
  torch_flame(c, {50, 72}, 4.5f, 11);
  arab_frame(c);
}

void cairo(Canvas& c) {
  arab_open(c, {hex(0xa35a1f), hex(0xf2c38b), hex(0xfcebd0)});
  arab_sand(c, kSand);
  const Col stone = hex(0xe8dcc2), lead = hex(0x8a9bb0);
  auto minaret = [](float x) {
    return rect(x - 2, 16, x + 2, 86) | polygon({{x - 2.2f, 16.5f}, {x, 4}, {x + 2.2f, 16.5f}}) |
           rect(x - 3.2f, 34, x + 3.2f, 36.5f) | rect(x - 3.2f, 52, x + 3.2f, 54.5f);
  };
  figure(c, {{minaret(22) | minaret(78), side_lit(18, 82, stone)},
             {rect(26, 58, 74, 86), side_lit(26, 74, stone)},
             {dome(34, 60, 8, 8) | dome(66, 60, 8, 8) | dome(26, 62, 4, 4) | dome(74, 62, 4, 4), lit({50, 52}, 20, lead)},
             {rect(38, 46, 62, 56), side_lit(38, 62, stone)},
             {dome(50, 47, 14, 15), lit({50, 40}, 15, lead)},
             {segment({50, 33}, {50, 26}, 1.2f), kGold}}, 1.1f);
  details(c, rect(26, 58, 74, 86), arch_row(31, 69, 5.4f, 2.8f, 66, 78), alpha(hex(0x7b6243), 0.7f));
  details(c, rect(38, 46, 62, 56), arch_row(41, 59, 4.5f, 2, 48, 54), alpha(hex(0x7b6243), 0.7f));
  arab_frame(c);
}

void alexandria(Canvas& c) {
  arab_open(c, {hex(0x1f3b63), hex(0x3b4f8a), hex(0xf2b77a)});
  for (float side : {-1.f, 1.f})
    c.fill(polygon({{50, 12}, {50 + side * 40, 2}, {50 + side * 40, 24}}), alpha(hex(0xfff0a0), 0.3f));
  water(c, 74, hex(0x2c6f9e));
  const Col stone = hex(0xe9dcc0);
  figure(c, {{rect(26, 72, 74, 86, 2), vgrad(72, 86, hex(0xa28868), hex(0x6e5a42))},
             {polygon({{35, 73}, {38.5f, 42}, {61.5f, 42}, {65, 73}}), side_lit(35, 65, stone)},
             {rect(36.5f, 39, 63.5f, 42.5f), stone},
             {polygon({{42, 40}, {43, 27}, {57, 27}, {58, 40}}), side_lit(42, 58, stone)},
             {rect(40.5f, 24.5f, 59.5f, 27.5f), stone},
             {rect(45, 15, 55, 25), side_lit(45, 55, stone)}}, 1.1f);
  details(c, polygon({{35, 73}, {38.5f, 42}, {61.5f, 42}, {65, 73}}), arch_row(44, 56, 6, 2.6f, 48, 56) | arch_row(44, 56, 6, 2.6f, 60, 68),
          alpha(hex(0x5e4a36), 0.7f));
  c.fill(arch_row(48, 52, 4, 2.4f, 17, 23), alpha(hex(0xffd35a), 0.95f));
  c.fill(grown(flame({50, 3}, 9, 13), 0.9f), kInk);
  torch_flame(c, {50, 3}, 9, 13);
  arab_frame(c);
}

void damascus(Canvas& c) {
  arab_open(c, {hex(0x2c3e8f), hex(0xe9f0e4), hex(0xfbf7ec)});
  c.fill(rect(66, 20, 76, 86) | rect(64.5f, 18, 77.5f, 21) | polygon({{67, 18}, {71, 8}, {75, 18}}) | rect(20, 62, 68, 86) |
             dome(40, 62, 12, 10),
         alpha(hex(0xcdbfa8), 0.9f));
  arab_sand(c, kSand, 86);
  const Col leaf = hex(0x3e8a3c);
  auto leaf_at = [&](V at, float deg) {
    const Shape s = turned(ellipse(at, 8, 3.2f), at, deg);
    c.fill(grown(s, 1.f), kInk);
    c.fill(s, lit(at, 8, leaf));
    c.fill(turned(rect(at.x - 7, at.y - 0.3f, at.x + 7, at.y + 0.3f), at, deg), alpha(darker(leaf, 0.4f), 0.8f));
  };
  leaf_at({28, 66}, -30);
  leaf_at({62, 70}, 25);
  leaf_at({70, 46}, -60);
  auto jasmine = [&](V at, float r) {
    Shape petals = circle(at, r * 0.3f);
    for (int i = 0; i < 5; ++i) {
      const float a = -90.f + 72.f * static_cast<float>(i);
      petals = petals | turned(ellipse(polar(at, r * 0.55f, a), r * 0.5f, r * 0.3f), polar(at, r * 0.55f, a), a);
    }
    c.shadow(petals, {1, 1.5f}, 2);
    c.fill(grown(petals, 1.1f), kInk);
    c.fill(petals, radial(at, r, hex(0xfffaf0), hex(0xeee4d6)));
    c.fill(circle(at, r * 0.16f), radial(at, r * 0.16f, hex(0xfff0a0), hex(0xf2b53a)));
  };
  jasmine({44, 46}, 22);
  jasmine({68, 66}, 12);
  jasmine({26, 76}, 8);
  arab_frame(c);
}

void khartoum(Canvas& c) {
  arab_open(c, {hex(0x8a3a1f), hex(0xf7d58e), hex(0xfcefd2)});
  sun(c, {50, 20}, 7, hex(0xffb84d));
  // The Blue Nile and the White Nile meet and flow on side by side, each keeping its colour.
  c.fill(rect(0, 34, 100, 100), vgrad(34, 92, hex(0xe9c98a), hex(0xc79a55)));
  Path blue, white, left, right;
  blue.to({4, 100}).quad({26, 74}, {46.5f, 60}, 10);
  white.to({96, 100}).quad({74, 74}, {53.5f, 60}, 10);
  left.to({46.5f, 61}).quad({51, 48}, {47.5f, 34}, 8);
  right.to({53.5f, 61}).quad({58, 48}, {52.5f, 34}, 8);
  const Shape rivers = blue.stroke(11) | white.stroke(11) | left.stroke(7) | right.stroke(7);
  c.fill(grown(rivers, 5), alpha(hex(0x6f9a48), 0.85f));
  c.fill(grown(rivers, 1), alpha(hex(0x4d6b32), 0.9f));
  c.fill(white.stroke(11) | right.stroke(7), vgrad(34, 100, hex(0xcfe0dc), hex(0xa9c4c0)));
  c.fill(blue.stroke(11) | left.stroke(7), vgrad(34, 100, hex(0x3a78d0), hex(0x2357b0)));
  c.fill(ellipse({50, 66}, 5, 3.2f), lit({50, 66}, 5, hex(0x6f9a48)));
  palm(c, {20, 64}, 20, hex(0x3d6b3a), 2);
  palm(c, {82, 62}, 18, hex(0x3d6b3a), -2);
  palm(c, {50, 88}, 14, hex(0x3d6b3a), 2);
  arab_frame(c);
}

void amman(Canvas& c) {
  arab_open(c, {hex(0x7d2450), hex(0xf7b37a), hex(0xfde6c9)});
  const Shape hill = polygon({{0, 100}, {0, 70}, {24, 64}, {76, 64}, {100, 72}, {100, 100}});
  c.fill(hill, vgrad(64, 92, hex(0xd9b98a), hex(0xa88757)));
  for (V h : {V{20, 74}, V{28, 80}, V{36, 76}, V{64, 76}, V{72, 81}, V{80, 75}, V{46, 84}, V{58, 85}})
    c.fill(rect(h.x - 3, h.y - 2.5f, h.x + 3, h.y + 2.5f, 0.4f), hgrad(h.x - 3, h.x + 3, hex(0xf6efe2), hex(0xcfc3ad)));
  const Col stone = hex(0xe6c99a);
  auto column = [](float x, float top) {
    return rect(x - 3.3f, top + 4, x + 3.3f, 66) | rect(x - 5, top, x + 5, top + 4.5f, 0.5f) | rect(x - 4.5f, 63, x + 4.5f, 67);
  };
  figure(c, {{column(38, 20) | column(60, 20) | rect(31, 15, 67, 20.5f), side_lit(30, 68, stone)},
             {rect(72, 54, 78, 66) | rect(24, 59, 29, 66), side_lit(20, 80, darker(stone, 0.1f))}}, 1.1f);
  details(c, column(38, 20) | column(60, 20), vertical_lines(36.5f, 61.5f, 1.9f, 26, 62, 0.4f), alpha(darker(stone, 0.4f), 0.55f));
  arab_frame(c);
}

void giza(Canvas& c) {
  arab_open(c, {hex(0xa36b1f), hex(0xf6b26b), hex(0xfde3b0)});
  sun(c, {70, 24}, 7, hex(0xfff0a8));
  arab_sand(c, hex(0xe3b872), 80);
  auto pyramid = [&](V apex, float half, float base) {
    c.fill(grown(polygon({apex, {apex.x + half, base}, {apex.x - half, base}}), 1.f), kInk);
    c.fill(polygon({apex, {apex.x + half * 0.25f, base}, {apex.x - half, base}}), hex(0xf0c983));
    c.fill(polygon({apex, {apex.x + half, base}, {apex.x + half * 0.25f, base}}), hex(0xc08a45));
  };
  pyramid({72, 46}, 18, 82);
  pyramid({44, 30}, 30, 84);
  pyramid({22, 62}, 10, 84);
  const Shape sphinx = polygon({{58, 86}, {58, 80}, {64, 79}, {64, 74}, {67, 72}, {70, 74}, {70, 79}, {78, 80}, {80, 86}});
  figure(c, {{sphinx, side_lit(58, 80, hex(0xd19a55))}}, 0.9f);
  arab_frame(c);
}

void kuwait(Canvas& c) {
  arab_open(c, {hex(0x136a85), hex(0x8fd3f0), hex(0xf0f8fb)});
  water(c, 76, hex(0x2a86b8));
  const Col steel = hex(0xdfe5ea);
  auto tiles = [&](V at, float r) {
    c.fill(circle(at, r) & repeated(circle({0, 0}, 0.9f), {2.8f, 2.8f}, at, c.frame()), alpha(hex(0x1f8f8a), 0.8f));
    c.fill(circle(at, r) & repeated(circle({0, 0}, 0.7f), {2.8f, 2.8f}, at + V{1.4f, 1.4f}, c.frame()), alpha(hex(0x2b4fa8), 0.7f));
  };
  figure(c, {{polygon({{40, 84}, {43, 10}, {45, 10}, {48, 84}}) | polygon({{56, 84}, {58.5f, 28}, {60.5f, 28}, {63, 84}}) |
                  polygon({{70, 84}, {71.5f, 40}, {72.5f, 40}, {74, 84}}),
              side_lit(40, 74, steel)},
             {circle({44, 48}, 11.5f), lit({44, 48}, 11.5f, hex(0xf4f6f2))},
             {circle({44, 27}, 5.5f), lit({44, 27}, 5.5f, hex(0xf4f6f2))},
             {circle({59.5f, 58}, 8), lit({59.5f, 58}, 8, hex(0xf4f6f2))}}, 1.1f);
  tiles({44, 48}, 11.5f);
  tiles({44, 27}, 5.5f);
  tiles({59.5f, 58}, 8);
  c.fill(rect(32, 47, 56, 48.6f) & circle({44, 48}, 12), alpha(hex(0x3d4f66), 0.8f));
  arab_frame(c);
}

void muscat(Canvas& c) {
  arab_open(c, {hex(0x6b2d6b), hex(0xfbd6a0), hex(0xfff3e0)});
  c.fill(ellipse({50, 100}, 48, 22), vgrad(78, 100, hex(0x9a8a5a), hex(0x6f6240)));
  const Col stone = hex(0xf1e6d0);
  Path r;
  r.to({50, 19}).to({51.5f, 24}).quad({65, 27}, {65, 42}, 8).to({60, 44}).to({60, 56}).to({67, 60}).to({67, 72})
      .to({61, 74}).to({63, 84}).to({50, 84});
  const Shape burner = symmetric(r.points());
  figure(c, {{burner, side_lit(33, 67, stone)}}, 1.1f);
  details(c, burner, arch_row(40, 60, 6.6f, 3.2f, 61, 70) | arch_row(44, 56, 6, 2.6f, 46, 54), alpha(hex(0x7b5a36), 0.75f));
  details(c, burner, rect(0, 42, 100, 44) | rect(0, 72, 100, 74), alpha(kGold, 0.9f));
  // Incense smoke rising in puffs.
  c.fill(circle({50, 15.5f}, 2.6f) | circle({47.5f, 11}, 3.2f) | circle({51.5f, 6.5f}, 3.8f) | circle({47, 2}, 3.4f),
         alpha(hex(0xe9e6ef), 0.75f));
  arab_frame(c);
}

void abu_dhabi_mosque(Canvas& c) {
  arab_open(c, {hex(0x2c3e8f), hex(0x5a7fc8), hex(0xf6d7b0)});
  water(c, 80, hex(0x3d6fb0));
  const Col white = hex(0xfbfaf7);
  auto minaret = [](float x) {
    return rect(x - 2.2f, 22, x + 2.2f, 82) | rect(x - 3.2f, 36, x + 3.2f, 38.5f) | rect(x - 3.2f, 54, x + 3.2f, 56.5f) |
           onion(x, 22, 4.6f, 7);
  };
  figure(c, {{minaret(20) | minaret(80), side_lit(16, 84, white)},
             {rect(24, 60, 76, 82), vgrad(60, 82, white, hex(0xd9dde6))},
             {onion(33, 61, 11, 12) | onion(67, 61, 11, 12), lit({50, 52}, 26, white)},
             {rect(38, 52, 62, 61), side_lit(38, 62, white)},
             {onion(50, 52, 24, 30), lit({50, 38}, 16, white)},
             {segment({50, 22}, {50, 16}, 1.2f) | segment({33, 49}, {33, 45}, 1) | segment({67, 49}, {67, 45}, 1), kGold}}, 1.1f);
  details(c, rect(24, 60, 76, 82), arch_row(28, 72, 5.5f, 3.2f, 66, 80), alpha(hex(0x8c96b0), 0.75f));
  c.fill(ellipse({50, 86}, 26, 2.5f), alpha(kWhite, 0.35f));
  arab_frame(c);
}

void dubai_tower(Canvas& c) {
  arab_open(c, {hex(0x1f3b63), hex(0x1f2e5a), hex(0xe88a5c)});
  night_stars(c, {{24, 22}, {76, 18}, {30, 40}, {70, 36}});
  const Shape others = rect(18, 62, 28, 86) | rect(26, 54, 34, 86) | rect(66, 58, 74, 86) | rect(72, 66, 82, 86);
  c.fill(others, hex(0x2a2f4f));
  lit_windows(c, others, alpha(hex(0xffd27a), 0.6f));
  const Shape tower = symmetric({{50, 3}, {50.8f, 16}, {52, 16}, {52.8f, 30}, {54.6f, 30}, {55.6f, 46}, {57.6f, 46},
                                 {58.6f, 62}, {61, 62}, {62.5f, 86}, {50, 86}});
  figure(c, {{tower, side_lit(37, 63, hex(0xc4d0dc))}}, 1.f);
  details(c, tower, vertical_lines(46, 54, 4, 18, 86, 0.5f), alpha(hex(0x6a7c92), 0.6f));
  arab_sand(c, hex(0xcf9a60), 86);
  arab_frame(c);
}

void arab_city(Canvas& c, int square) {
  switch (square) {
    case 1: jerusalem(c); break;
    case 2: gaza(c); break;
    case 4: lebanon(c); break;
    case 5: riyadh(c); break;
    case 6: baghdad(c); break;
    case 7: tripoli(c); break;
    case 9: casablanca(c); break;
    case 10: tunis(c); break;
    case 11: algiers(c); break;
    case 12: cairo(c); break;
    case 14: alexandria(c); break;
    case 15: damascus(c); break;
    case 16: khartoum(c); break;
    case 17: amman(c); break;
    case 20: giza(c); break;
    case 21: kuwait(c); break;
    case 23: muscat(c); break;
    case 24: abu_dhabi_mosque(c); break;
    default: dubai_tower(c); break;
  }
}

bool special_square(int square) {
  return square == 0 || square == 3 || square == 13 || square == 22 || square == 8 || square == 18 || square == 19;
}

void board_square(Canvas& c, bool arab, int square) {
  if (special_square(square)) {
    if (arab) arab_special(c, square);
    else inter_special(c, square);
  } else if (arab) {
    arab_city(c, square);
  } else {
    inter_city(c, square);
  }
}

// ---------------------------------------------------------------------------------------------
// Die faces

void die_face(Canvas& c, int pips) {
  const Shape body = rect(7, 7, 93, 93, 17);
  c.shadow(body, {2, 3.5f}, 5, 0.4f);
  c.fill(body, vgrad(7, 93, hex(0xd9ccb4), hex(0xb8a88c)));
  c.fill(rect(8.5f, 8, 91.5f, 89, 15.5f), radial({38, 32}, 80, hex(0xfffdf7), hex(0xeae0cc)));
  c.fill(outline(rect(10, 9.5f, 90, 87.5f, 14), 1.2f), alpha(kWhite, 0.7f));
  static const std::array<std::vector<V>, 6> layouts{{
      {{50, 48}},
      {{29, 27}, {71, 69}},
      {{29, 27}, {50, 48}, {71, 69}},
      {{29, 27}, {71, 27}, {29, 69}, {71, 69}},
      {{29, 27}, {71, 27}, {50, 48}, {29, 69}, {71, 69}},
      {{29, 27}, {71, 27}, {29, 48}, {71, 48}, {29, 69}, {71, 69}},
  }};
  const int face = std::clamp(pips, 1, 6);
  const float r = face == 1 ? 11.5f : 8.2f;
  for (V p : layouts[static_cast<std::size_t>(face - 1)]) {
    c.fill(circle(p + V{0, 1.2f}, r), alpha(kWhite, 0.9f));
    c.fill(circle(p, r), radial(p - V{r * 0.3f, r * 0.35f}, r * 1.3f, hex(0x4a3a34), hex(0x120b09)));
  }
}

// ---------------------------------------------------------------------------------------------
// Seat portraits: a face in a round frame, each seat with its own headwear on its own colour.

Col seat_color(int seat) {
  const Rgba c = player_colors[static_cast<std::size_t>(std::clamp(seat, 0, 5))];
  return {static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f, 1};
}

void face(Canvas& c, Col skin, bool beard, Col beard_col) {
  const V head{50, 50};
  c.fill(rect(43, 60, 57, 76, 4), darker(skin, 0.15f));
  c.fill(ellipse(head, 16.5f, 19), lit(head, 19, skin));
  c.fill(ellipse({33.5f, 52}, 3, 4.5f) | ellipse({66.5f, 52}, 3, 4.5f), darker(skin, 0.08f));
  if (beard) {
    Path b;
    b.to({50, 56}).to({62, 54}).to({66, 50}).quad({66, 70}, {50, 74}, 10);
    c.fill(symmetric(b.points()) - ellipse({50, 61.5f}, 6, 2.5f), beard_col);
  }
  c.fill(circle({43.5f, 50}, 2.3f) | circle({56.5f, 50}, 2.3f), kInk);
  c.fill(circle({44.2f, 49.3f}, 0.7f) | circle({57.2f, 49.3f}, 0.7f), kWhite);
  c.fill(arc({43.5f, 45}, 4, 230, 310, 1.2f) | arc({56.5f, 45}, 4, 230, 310, 1.2f), alpha(kInk, 0.7f));
  c.fill(arc({50, 55}, 6.5f, 30, 150, 1.8f), darker(skin, 0.55f));
  c.fill(circle({39, 57}, 3) | circle({61, 57}, 3), alpha(hex(0xf08a7a), 0.35f));
}

void portrait(Canvas& c, int seat) {
  const Col base = seat_color(seat);
  const Shape disc = circle({50, 50}, 49.5f);
  c.clip(disc);
  c.fill(disc, radial({40, 30}, 80, lighter(base, 0.55f), darker(base, 0.15f)));
  c.fill(repeated(circle({0, 0}, 1.4f), {9, 9}, {4, 4}, c.frame()), alpha(kWhite, 0.15f));
  const Col skins[] = {hex(0xf1c9a5), hex(0xc68e5f), hex(0xe8b48a), hex(0xd9a477), hex(0xb97a4e), hex(0xf3d0b0)};
  const Col skin = skins[seat];
  const Col cloth = darker(base, 0.25f);
  c.fill(ellipse({50, 104}, 40, 30), lit({50, 95}, 40, cloth));
  switch (seat) {
    case 0:  // short dark hair, open collar
      c.fill(polygon({{42, 76}, {50, 88}, {58, 76}}), kWhite);
      face(c, skin, false, {});
      c.fill((ellipse({50, 42}, 18, 14) - rect(30, 44, 70, 60)) | ellipse({35, 44}, 3.5f, 6) | ellipse({65, 44}, 3.5f, 6),
             lit({44, 34}, 18, hex(0x3a2618)));
      break;
    case 1:  // white headscarf with a black cord, beard
      c.fill(polygon({{28, 48}, {72, 48}, {82, 100}, {18, 100}}), vgrad(40, 100, kWhite, hex(0xdcdcdc)));
      face(c, skin, true, hex(0x2b1d14));
      c.fill((ellipse({50, 38}, 21, 13) - rect(20, 40, 80, 60)) | rect(29, 36, 71, 42, 3), vgrad(24, 44, kWhite, hex(0xe6e6e6)));
      c.fill(rect(30, 33, 70, 38, 2.5f), hex(0x1a1a1a));
      break;
    case 2: {  // headscarf framing the face and falling over the shoulders
      const Col scarf = hex(0x2f8f83);
      c.fill(ellipse({50, 46}, 24, 27) | polygon({{27, 52}, {73, 52}, {84, 100}, {16, 100}}), lit({44, 36}, 30, scarf));
      face(c, skin, false, {});
      c.fill(ellipse({50, 46}, 24, 27) - ellipse({50, 52}, 16.5f, 19) - rect(20, 60, 80, 90), lit({44, 36}, 30, scarf));
      c.fill(arc({50, 50}, 20.5f, 200, 340, 1.4f), alpha(kWhite, 0.35f));
      c.fill(polygon({{36, 70}, {50, 78}, {64, 70}, {66, 76}, {50, 86}, {34, 76}}), lit({50, 76}, 16, darker(scarf, 0.1f)));
      break;
    }
    case 3:  // turban and white beard
      face(c, skin, true, hex(0xeeeeee));
      c.fill(ellipse({50, 34}, 21, 12), lit({46, 28}, 20, hex(0xf5f1e6)));
      c.fill(arc({50, 46}, 20, 225, 315, 2.2f) | arc({50, 40}, 19, 215, 300, 2.f), alpha(hex(0xc9c0aa), 0.9f));
      c.fill(circle({50, 28}, 3.2f), base);
      break;
    case 4:  // red fez and moustache
      face(c, skin, false, {});
      c.fill(polygon({{36, 38}, {38.5f, 18}, {61.5f, 18}, {64, 38}}), side_lit(36, 64, hex(0xb3211c)));
      c.fill(segment({60, 19}, {66, 30}, 1.4f) | circle({66, 31}, 2), hex(0x1a1a1a));
      c.fill(ellipse({45.5f, 59}, 5, 2.2f) | ellipse({54.5f, 59}, 5, 2.2f), hex(0x2b1d14));
      break;
    default:  // hair in a bun, earrings
      c.fill(circle({50, 24}, 8) | ellipse({50, 44}, 20, 17) | rect(31, 44, 69, 70, 6), lit({44, 34}, 22, hex(0x6b3a1e)));
      face(c, skin, false, {});
      c.fill(ellipse({50, 40}, 18.5f, 11) - rect(30, 42, 70, 60) - ellipse({56, 44}, 9, 5), lit({44, 34}, 18, hex(0x6b3a1e)));
      c.fill(circle({33.5f, 60}, 1.8f) | circle({66.5f, 60}, 1.8f), kGold);
      break;
  }
  c.unclip();
  c.fill(ring({50, 50}, 48.5f, 2), alpha(kWhite, 0.5f));
}

// ---------------------------------------------------------------------------------------------
// Tokens: a seat-coloured teardrop pointing up, so the window turns it to its facing.

void token(Canvas& c, int seat) {
  const Col base = seat_color(seat);
  const V centre{50, 58};
  const float r = 28;
  const V tip{50, 8};
  const float side = std::acos(r / length(tip - centre)) * 180.f / kPi;
  const Shape body = circle(centre, r) | polygon({tip, polar(centre, r, -90 + side), polar(centre, r, -90 - side)});
  c.shadow(grown(body, 4), {2, 3}, 5, 0.45f);
  c.fill(grown(body, 4.5f), kInk);
  c.fill(grown(body, 2.6f), kWhite);
  c.fill(body, lit(centre, r, base));
  c.fill(ring(centre, 17, 3), alpha(kWhite, 0.85f));
  c.fill(polygon({{50, 46}, {59, 64}, {50, 59}, {41, 64}}), kWhite);
  c.fill(ellipse({40, 44}, 7, 4.5f), alpha(kWhite, 0.35f));
}

// ---------------------------------------------------------------------------------------------
// Owner mark: a white strip with a faint star band; the seat's tint colours it.

void owner_mark(Canvas& c) {
  const Box f = c.frame();
  const bool across = f.x1 - f.x0 >= f.y1 - f.y0;
  const float inset = c.pixel() * 0.5f;
  const Shape strip = rect(f.x0 + inset, f.y0 + inset, f.x1 - inset, f.y1 - inset, 50);
  c.fill(strip, alpha(hex(0x6f6f6f), 1.f));
  const Shape inner = grown(strip, -8);
  c.fill(inner, across ? vgrad(f.y0, f.y1, kWhite, hex(0xe4e4e4)) : hgrad(f.x0, f.x1, kWhite, hex(0xe4e4e4)));
  const V step = across ? V{160, 1000} : V{1000, 160};
  c.fill(inner & repeated(octastar({0, 0}, 26), step, {50, 50}, f), alpha(hex(0xc8c8c8), 1.f));
  c.fill(across ? rect(f.x0 + 40, 18, f.x1 - 40, 26, 4) : rect(18, f.y0 + 40, 26, f.y1 - 40, 4), alpha(kWhite, 0.9f));
}

// ---------------------------------------------------------------------------------------------
// Icons: bold shapes with dark rims, legible at 20 pixels.

void icon_money(Canvas& c) {
  const Shape note = turned(rect(14, 22, 78, 58, 5), {46, 40}, -14);
  c.shadow(note, {2, 3}, 4);
  inked(c, note, vgrad(20, 60, hex(0x7fcf7a), hex(0x3f9a48)), 3);
  c.fill(turned(outline(rect(19, 27, 73, 53, 3), 2), {46, 40}, -14), alpha(hex(0xe4f6d8), 0.8f));
  c.fill(turned(ellipse({46, 40}, 8, 10), {46, 40}, -14), alpha(hex(0xe4f6d8), 0.8f));
  c.shadow(circle({62, 64}, 26), {2, 3}, 4);
  c.fill(circle({62, 64}, 28.5f), kInk);
  c.fill(circle({62, 64}, 26), lit({62, 64}, 26, kGold));
  c.fill(ring({62, 64}, 20, 2.6f), alpha(kGoldDark, 0.8f));
  c.fill(octastar({62, 64}, 11), kGoldLight);
}

void icon_assets(Canvas& c) {
  const Shape house = polygon({{50, 10}, {90, 46}, {82, 46}, {82, 88}, {18, 88}, {18, 46}, {10, 46}});
  c.shadow(house, {2, 3}, 4);
  c.fill(grown(house | rect(66, 14, 76, 36), 3.5f), kInk);
  c.fill(rect(66, 14, 76, 36), hex(0x9a5a3a));
  c.fill(rect(18, 44, 82, 88), vgrad(44, 88, hex(0xfbf1dc), hex(0xe3d2b0)));
  c.fill(polygon({{50, 10}, {90, 46}, {10, 46}}), vgrad(10, 46, hex(0xe25b3c), hex(0xa8321d)));
  c.fill(rect(42, 60, 58, 88, 2), vgrad(60, 88, hex(0x8a5a35), hex(0x5e3a20)));
  c.fill(rect(24, 54, 37, 67, 1.5f) | rect(63, 54, 76, 67, 1.5f), hex(0x5aa6d6));
  c.fill(rect(29.8f, 54, 31.2f, 67) | rect(68.8f, 54, 70.2f, 67), kWhite);
}

void oil_drop(Canvas& c, V at, float size) {
  Path r;
  r.to(at + V{0, -0.5f * size}).cubic(at + V{0.12f * size, -0.28f * size}, at + V{0.36f * size, -0.05f * size},
                                      at + V{0.36f * size, 0.15f * size}, 12)
      .cubic(at + V{0.36f * size, 0.38f * size}, at + V{0.18f * size, 0.5f * size}, at + V{0, 0.5f * size}, 10);
  const Shape drop = symmetric(r.points(), at.x);
  c.shadow(drop, {2, 3}, 4);
  c.fill(grown(drop, 3.5f), kInk);
  c.fill(drop, lit(at + V{0, 0.15f * size}, 0.4f * size, hex(0x3a3f52)));
  c.fill(turned(ellipse(at + V{-0.15f * size, 0.08f * size}, 0.06f * size, 0.14f * size), at, 20), alpha(kWhite, 0.75f));
}
void icon_oil(Canvas& c) { oil_drop(c, {50, 50}, 84); }

void icon_score(Canvas& c) {
  const Shape s = star({50, 53}, 5, 44, 19);
  c.shadow(s, {2, 3}, 4);
  c.fill(grown(s, 3.5f), kInk);
  c.fill(s, gold_paint(10, 90));
  c.fill(star({50, 53}, 5, 26, 11), alpha(kGoldLight, 0.7f));
}

void trophy(Canvas& c, V at, float size) {
  auto p = [&](float x, float y) { return at + V{x * size / 100, y * size / 100}; };
  const float k = size / 100;
  Path cup;
  cup.to(p(0, -40)).to(p(30, -40)).cubic(p(30, -10), p(20, 2), p(6, 6), 10).to(p(6, 18)).to(p(18, 28))
      .to(p(18, 38)).to(p(0, 38));
  const Shape body = symmetric(cup.points(), at.x);
  const Shape handles = arc(p(-30, -22), 12 * k, 90, 270, 6 * k) | arc(p(30, -22), 12 * k, -90, 90, 6 * k);
  c.shadow(body | handles, {2, 3}, 4);
  c.fill(grown(body | handles, 3.5f * k), kInk);
  c.fill(handles, kGold);
  c.fill(body, gradient(Paint::Kind::Linear, p(-30, 0), p(30, 0), 1,
                        {{0.f, kGoldLight}, {0.4f, kGold}, {1.f, kGoldDark}}));
  c.fill(rect(at.x - 18 * k, at.y + 28 * k, at.x + 18 * k, at.y + 38 * k), hex(0x7a4b22));
  c.fill(star(p(0, -18), 5, 10 * k, 4.5f * k), alpha(kGoldLight, 0.95f));
}
void icon_best(Canvas& c) { trophy(c, {50, 52}, 90); }

void icon_price(Canvas& c) {
  const V at{50, 50};
  const Shape tag = turned(polygon({{28, 18}, {60, 18}, {82, 50}, {60, 82}, {28, 82}}) - circle({64, 50}, 6.5f), at, -40);
  const Shape tag_round = turned(rect(16, 18, 44, 82, 8), at, -40);
  const Shape all = (tag | tag_round) - turned(circle({64, 50}, 6.5f), at, -40);
  c.shadow(all, {2, 3}, 4);
  inked(c, all, vgrad(10, 90, hex(0xffb24d), hex(0xe0731f)), 3.5f);
  c.fill(turned(outline(rect(22, 26, 52, 74, 4), 2), at, -40), alpha(kWhite, 0.6f));
  c.fill(turned(circle({38, 50}, 7), at, -40), alpha(kWhite, 0.7f));
  c.fill(turned(segment({70, 50}, {94, 50}, 3), at, -40), kInk);
}

void icon_revenue(Canvas& c) {
  coin_stack(c, {36, 90}, 24, 4);
  coin_stack(c, {62, 92}, 20, 2);
  const Shape a = arrow({66, 56}, {80, 10}, 10, 26);
  c.shadow(a, {2, 3}, 4);
  inked(c, a, vgrad(10, 60, hex(0x7ee07a), hex(0x2e9a3a)), 3);
}

// ---------------------------------------------------------------------------------------------
// Panel and screen art

// A round badge with a rim, the ground of the panel pictures.
void badge(Canvas& c, Col ground) {
  const V at{50, 50};
  c.shadow(circle(at, 46), {1.5f, 2.5f}, 4);
  c.fill(circle(at, 47), gold_paint(3, 97));
  c.fill(circle(at, 43.5f), kInk);
  c.fill(circle(at, 42.5f), radial({42, 36}, 58, lighter(ground, 0.3f), darker(ground, 0.2f)));
}

void board_emblem(Canvas& c) {
  const V at{50, 50};
  c.shadow(circle(at, 46), {1.5f, 2.5f}, 5);
  c.fill(circle(at, 48), gold_paint(2, 98));
  c.fill(circle(at, 45), hex(0x7a2e1b));
  for (int i = 0; i < 24; ++i) c.fill(circle(polar(at, 41, 15.f * static_cast<float>(i)), 1.3f), kGoldLight);
  c.fill(circle(at, 37), radial(at, 37, hex(0x1f8a7a), hex(0x0f4d48)));
  c.fill(outline(octastar(at, 35, -90), 2.2f) | outline(octastar(at, 35, -67.5f), 2.2f), alpha(kGoldLight, 0.5f));
  c.fill(grown(octastar(at, 27, -90), 2), kInk);
  c.fill(octastar(at, 27, -90), gold_paint(24, 76));
  c.fill(octastar(at, 19, -67.5f), hex(0xb8462a));
  c.fill(circle(at, 10), gold_paint(40, 60));
  c.fill(octastar(at, 6, -90), hex(0x7a2e1b));
}

// Small stars in a ring, between the logo's star points and its disc.
Shape star_lattice_ring(V at) {
  Shape s = octastar(polar(at, 39, -90), 2.2f);
  for (int i = 1; i < 8; ++i) s = s | octastar(polar(at, 39, -90 + 45.f * static_cast<float>(i)), 2.2f);
  return s;
}

// The game's mark: a market stall under a striped awning, coins on its counter, a dome and a
// minaret behind it, all in a gold eight-pointed star.
void logo(Canvas& c) {
  const V at{50, 50};
  c.shadow(octastar(at, 47), {1.5f, 2.5f}, 4);
  c.fill(octastar(at, 48), gold_paint(2, 98));
  c.fill(octastar(at, 44.5f), kInk);
  c.fill(octastar(at, 43.5f), radial({42, 34}, 60, hex(0xd0613a), hex(0x7a2a16)));
  c.fill(star_lattice_ring(at), alpha(kGoldLight, 0.35f));
  c.fill(circle(at, 34.5f), kInk);
  c.fill(circle(at, 33), radial({44, 38}, 40, hex(0x38b09c), hex(0x0f4d48)));
  c.clip(circle(at, 33));
  const Col far = alpha(hex(0xbfe6dc), 0.45f);
  c.fill(dome(38, 66, 11, 12) | rect(27, 66, 49, 80) | rect(60, 32, 66, 80) | polygon({{59.5f, 32}, {63, 22}, {66.5f, 32}}) |
             rect(58.5f, 40, 67.5f, 42),
         far);
  // Posts, counter and goods.
  figure(c, {{rect(24.5f, 46, 28, 74) | rect(72, 46, 75.5f, 74), side_lit(24, 76, hex(0x8a5a35))},
             {rect(20, 72, 80, 84, 1.5f), vgrad(72, 84, hex(0xb07a48), hex(0x6e4526))}}, 1.f);
  c.fill(rect(20, 72, 80, 74.5f), alpha(hex(0xe0b07a), 0.9f));
  coin_stack(c, {37, 73}, 6.5f, 3);
  coin_stack(c, {50, 73}, 6.5f, 5);
  coin_stack(c, {63, 73}, 6.5f, 2);
  // The awning, scalloped along its lower edge.
  const Shape awning = polygon({{25, 34}, {75, 34}, {81, 48}, {19, 48}}) | row_of(circle({0, 48}, 3.4f), 22.4f, 77.6f, 6.9f);
  c.fill(grown(awning, 1.2f), kInk);
  c.push_clip(awning);
  c.fill(everywhere(c), hex(0xf6ecd6));
  c.fill(repeated(rect(-3.45f, -30, 3.45f, 30), {13.8f, 60}, {22.4f, 40}, {0, 0, 100, 100}), hex(0xd0473a));
  c.fill(rect(0, 34, 100, 37), alpha(kWhite, 0.35f));
  c.pop_clip();
  c.unclip();
  c.fill(ring(at, 33.2f, 1.6f), gold_paint(17, 83));
}

void spinner(Canvas& c) {
  const V at{50, 50};
  for (int i = 0; i < 12; ++i) {
    const float t = static_cast<float>(i) / 11.f;
    const V p = polar(at, 38, -90 + 30.f * static_cast<float>(i));
    c.fill(circle(p, lerp(4.f, 8.5f, t)), alpha(mix(kGold, hex(0xd0613a), t), lerp(0.2f, 1.f, t)));
  }
}

void prison_art(Canvas& c) {
  badge(c, hex(0x5f6b7d));
  c.clip(circle({50, 50}, 42.5f));
  bars(c, arch_window(28, 72, 40, 16, 72), 28, 72, 16, 72);
  c.unclip();
  padlock(c, {50, 74}, 26);
}

void debt_art(Canvas& c) {
  badge(c, hex(0xe58a6f));
  coin_stack(c, {40, 84}, 17, 4);
  const Shape a = arrow({68, 20}, {68, 76}, 12, 28);
  inked(c, a, vgrad(20, 76, hex(0xf25c4a), hex(0xb81f16)), 2.5f);
}

void result_art(Canvas& c) {
  badge(c, hex(0x2f7fd8));
  c.clip(circle({50, 50}, 42.5f));
  sunburst(c, {50, 50}, 16, alpha(kWhite, 0.15f));
  const Col confetti[] = {hex(0xf25c4a), hex(0x7ee07a), hex(0xffd34d), hex(0xd8408a)};
  const V spots[] = {{22, 30}, {78, 28}, {26, 68}, {76, 66}, {34, 18}, {68, 80}};
  for (int i = 0; i < 6; ++i)
    c.fill(turned(rect(spots[i].x - 3, spots[i].y - 1.5f, spots[i].x + 3, spots[i].y + 1.5f, 0.8f), spots[i], 35.f * static_cast<float>(i)),
           confetti[i % 4]);
  c.unclip();
  trophy(c, {50, 52}, 62);
}

void offline_art(Canvas& c) {
  badge(c, hex(0x8a94a6));
  const V at{50, 70};
  const Col grey = hex(0xeef1f5);
  for (int i = 0; i < 3; ++i) {
    const float r = 14 + 12 * static_cast<float>(i);
    c.fill(grown(arc(at, r, 225, 315, 6), 1.8f), kInk);
    c.fill(arc(at, r, 225, 315, 6), grey);
  }
  c.fill(circle(at, 6.5f), kInk);
  c.fill(circle(at, 4.8f), grey);
  const Shape slash = segment({26, 24}, {74, 74}, 8);
  c.fill(grown(slash, 2), kInk);
  c.fill(slash, hex(0xe0392b));
}

void placeholder(Canvas& c) {
  const Box f = c.frame();
  const Shape all = rect(f.x0, f.y0, f.x1, f.y1, 8);
  c.fill(all, vgrad(f.y0, f.y1, hex(0xd8d2c8), hex(0xb8b0a4)));
  c.fill(outline(grown(all, -4), 3), alpha(kWhite, 0.6f));
  c.fill(octastar({50, 50}, 22), alpha(hex(0x8a8276), 0.7f));
}

// ---------------------------------------------------------------------------------------------
// The catalogue of names

using Painter = std::function<void(Canvas&)>;

std::string two_digits(int k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", k);
  return buf;
}

const std::vector<std::pair<std::string, Painter>>& catalogue() {
  static const std::vector<std::pair<std::string, Painter>> entries = [] {
    std::vector<std::pair<std::string, Painter>> e;
    for (int k = 0; k < 26; ++k) e.emplace_back("inter/" + two_digits(k), [k](Canvas& c) { board_square(c, false, k); });
    for (int k = 0; k < 26; ++k) e.emplace_back("arab/" + two_digits(k), [k](Canvas& c) { board_square(c, true, k); });
    for (int n = 1; n <= 6; ++n) e.emplace_back("dice/" + std::to_string(n), [n](Canvas& c) { die_face(c, n); });
    for (int s = 0; s < 6; ++s) e.emplace_back("seat/" + std::to_string(s), [s](Canvas& c) { portrait(c, s); });
    for (int s = 0; s < 6; ++s) e.emplace_back("token/" + std::to_string(s), [s](Canvas& c) { token(c, s); });
    e.emplace_back("mark/owner", owner_mark);
    e.emplace_back("icon/money", icon_money);
    e.emplace_back("icon/assets", icon_assets);
    e.emplace_back("icon/oil", icon_oil);
    e.emplace_back("icon/score", icon_score);
    e.emplace_back("icon/best", icon_best);
    e.emplace_back("icon/price", icon_price);
    e.emplace_back("icon/revenue", icon_revenue);
    e.emplace_back("board/emblem", board_emblem);
    e.emplace_back("art/logo", logo);
    e.emplace_back("art/spinner", spinner);
    e.emplace_back("art/prison", prison_art);
    e.emplace_back("art/debt", debt_art);
    e.emplace_back("art/result", result_art);
    e.emplace_back("art/offline", offline_art);
    return e;
  }();
  return entries;
}


}  // namespace

Image draw_picture(std::string_view name, int w, int h) {
  Canvas c(w, h);
  const auto& entries = catalogue();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
  if (it == entries.end()) placeholder(c);
  else it->second(c);
  return c.image();
}

std::vector<std::string> picture_names() {
  std::vector<std::string> names;
  for (const auto& e : catalogue()) names.push_back(e.first);
  return names;
}

}  // namespace souk
