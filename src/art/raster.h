// The rasterizer the game's pictures are drawn with (internal to the artwork; the window sees only
// art/artwork.h).
//
// Every shape is a signed distance function in design units (100 units across the shorter side of
// the picture, centred), so an edge's coverage of a pixel follows from the distance at the
// pixel's centre: straight and curved edges come out anti-aliased at any size. Blocks of pixels
// far from an edge are decided from one distance, so the cost follows the length of the edges,
// not the area. Soft shadows are a shape's coverage blurred. Pixels are composited premultiplied
// in floating point and written out once as straight-alpha RGBA.
//
// Geometry and colour are small inline values. Shapes (shapes.cpp) are built from a bounding box
// and a distance function; a Paint (paint.cpp) is a colour or a gradient; a Canvas (canvas.cpp)
// fills shapes with paints, clips, blurs shadows and hands back the RGBA image.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "art/artwork.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Geometry and colour

constexpr float kPi = 3.14159265358979f;

struct V {
  float x = 0, y = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, float k) { return {a.x * k, a.y * k}; }
inline float dot(V a, V b) { return a.x * b.x + a.y * b.y; }
inline float length(V a) { return std::sqrt(dot(a, a)); }
inline V polar(V c, float r, float degrees) {
  const float a = degrees * kPi / 180.f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline V lerp(V a, V b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Straight alpha, components 0..1.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
inline Col hex(std::uint32_t rgb, float a = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f,
          a};
}
inline Col mix(Col a, Col b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline Col lighter(Col c, float t) { return mix(c, Col{1, 1, 1, c.a}, t); }
inline Col darker(Col c, float t) { return mix(c, Col{0, 0, 0, c.a}, t); }
inline Col alpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

inline const Col kWhite = hex(0xffffff);
inline const Col kShadow = hex(0x1a1008);
inline const Col kInk = hex(0x2a211c);  // outlines: a warm near-black

// Axis-aligned box in design units.
struct Box {
  float x0, y0, x1, y1;
};
inline Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box inflate(Box a, float by) { return {a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by}; }
inline Box points_box(const std::vector<V>& pts) {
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

inline constexpr float kFar = 8;

// The distance from p to the box when it is beyond kFar, else 0.
inline float far_from(const Box& b, V p) {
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

Shape circle(V c, float r);

Shape ellipse(V c, float rx, float ry);

Shape rect(float x0, float y0, float x1, float y1, float radius = 0);

float segment_distance(V p, V a, V b);

// The even-odd crossing count gives the sign, the nearest edge the distance. A polygon of many
// edges keeps a grid over its box: each cell lists the edges that can lie within kFar of a point
// in it, each row of cells the edges that reach into that row's heights. A point then measures a
// few edges, not all; farther than kFar from every edge it answers kFar, which like the box
// distance is never more than the true distance and too far out to cover anything.
Shape polygon(std::vector<V> pts);

Shape segment(V a, V b, float width);

Shape polyline(std::vector<V> pts, float width);

Shape ring(V c, float r, float width);

// A stroked circular arc with round ends, from a0 to a1 degrees (0 is +x, angles turn clockwise
// on screen because y points down).
Shape arc(V c, float r, float a0, float a1, float width);

// A union measures only the parts whose box is nearer than the nearest part found so far: a
// part farther away cannot be nearer than its box. Unions of unions are flattened into one list.
Shape operator|(Shape a, Shape b);
Shape operator-(Shape a, Shape b);
// Far outside the first shape the second is not measured (see kFar).
Shape operator&(Shape a, Shape b);

Shape outline(Shape s, float width);
Shape grown(Shape s, float by);
Shape turned(Shape s, V about, float degrees);
Shape mirrored(Shape s, float cx);
// The unit shape (centred on the origin, smaller than a cell) repeated on a grid over the area.
Shape repeated(Shape unit, V cell, V origin, Box area);

// Copies of a shape at x0, x0 + step, ... up to x1 (or the same down a column), measured as the
// nearest copy only: a row of twenty windows costs what one does.
Shape row_of(Shape unit, float x0, float x1, float step);
Shape column_of(Shape unit, float y0, float y1, float step);
Shape vertical_lines(float x0, float x1, float step, float y0, float y1, float width);
Shape horizontal_lines(float y0, float y1, float step, float x0, float x1, float width);

// Regular star with n points; rotation of the first point in degrees (-90 points up).
std::vector<V> star_points(V c, int n, float outer, float inner, float rotation = -90);
Shape star(V c, int n, float outer, float inner, float rotation = -90);
// The eight-pointed star of two overlapping squares, drawn as exactly that: two turned boxes are
// far cheaper to measure than a sixteen-sided polygon, and the star lattice covers whole squares.
Shape octastar(V c, float r, float rotation = -90);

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
Shape symmetric(const std::vector<V>& right, float cx = 50);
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

Paint gradient(Paint::Kind kind, V a, V b, float radius, std::initializer_list<std::pair<float, Col>> stops);
Paint linear(V a, V b, Col c0, Col c1);
Paint vgrad(float y0, float y1, Col c0, Col c1);
Paint hgrad(float x0, float x1, Col c0, Col c1);
Paint radial(V c, float r, Col c0, Col c1);
// Light from the upper left: the usual shading of a round body.
Paint lit(V c, float r, Col base);
// A cylinder or column lit from the left.
Paint side_lit(float x0, float x1, Col base);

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
  Box frame() const;
  // One pixel in design units: the finest detail worth drawing.
  float pixel() const { return 1.f / scale_; }

  // Later fills are limited to this shape until unclip(). Its coverage is worked out once here,
  // so a clip costs a lookup per pixel however complicated its outline.
  void clip(const Shape& s);
  void unclip() { clips_.clear(); }
  // Narrows the clip to its overlap with the shape until pop_clip().
  void push_clip(const Shape& s);
  // Clips to a mask made by mask_of() on a canvas of the same size, in place of any clip.
  void clip_mask(std::shared_ptr<const Mask> mask);
  void pop_clip();

  // Fills the shape, its edge anti-aliased over one pixel.
  void fill(const Shape& s, const Paint& paint);

  // The shape's coverage of every pixel, unclipped.
  std::vector<float> coverage(const Shape& s) const;
  Mask mask_of(const Shape& s) const;
  // Paints through a mask made by mask_of() on a canvas of the same size.
  void fill_mask(const Mask& mask, const Paint& paint);

  // The pixels drawn so far, to lay over other canvases of the same size with composite().
  const std::vector<Premul>& layer() const { return px_; }
  void composite(const std::vector<Premul>& layer);

  // A soft dark copy of the shape, offset down and right. Being blurred, it is worked out at half
  // the resolution and spread back over the pixels.
  void shadow(const Shape& s, V offset, float blur, float strength = 0.35f) { glow(s, offset, blur, alpha(kShadow, strength)); }
  // A soft copy of the shape in a colour, blurred over about `blur` design units.
  void glow(const Shape& s, V offset, float blur, Col colour);

  // The picture, straight alpha.
  Image image() const;

 private:
  std::size_t index(int i, int j) const;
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
  void cover_unclipped(const Shape& s, float edge, Box area, Out&& out) const;

  template <typename Out>
  void cover(const Shape& s, float edge, Box area, Out&& out) const;

  template <typename Out>
  void cover_small_block(const Shape& s, float edge, int x0, int y0, int x1, int y1, Out& out) const;

  // The distance at the block's centre decides the block when no pixel centre of it can be
  // nearer to the edge than the coverage ramp reaches (with half a pixel to spare, for the
  // shapes whose distance is only close to exact).
  Reach block_reach(const Shape& s, float edge, int i0, int j0, int i1, int j1) const;

  // Works out which blocks of the mask are wholly out, wholly in or partly in; blocks beyond the
  // mask's box are out.
  void find_reach(Mask& next) const;

  // A running-sum box blur of radius r, along rows and then along columns.
  static void box_blur(std::vector<float>& m, int w, int h, int r);
  // Blurs each row of src (w x h) and writes it as a column of dst (h x w).
  static void blur_rows(const float* src, float* dst, int w, int h, int r);

  // One colour over a run of pixels, at each pixel's coverage times the clip's.
  static void blend_span(Premul* d, const float* cov, const float* clip, int n, Col c);

  static void blend(Premul& dst, Col c, float cov);

  int w_, h_;
  float scale_, inv_scale_, ox_, oy_;
  std::vector<Premul> px_;
  std::vector<std::shared_ptr<const Mask>> clips_;
  mutable const std::vector<std::shared_ptr<const Mask>>* active_ = nullptr;  // while measuring without the clip
};

}  // namespace souk::art
