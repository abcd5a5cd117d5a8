// Motifs shared by several pictures: sun, clouds, water, palms, coins, arrows, the star lattice.

#include "art/pictures.h"

#include <optional>
#include <string_view>

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Motifs shared by several pictures

Paint gold_paint(float y0, float y1) {
  // Only the y values matter, since the gradient runs straight down. Plain gold falls at 45
  // percent of the way: for gold_paint(10, 90) that is y = 46.
  return gradient(Paint::Kind::Linear, {0, y0}, {0, y1}, 1,
                  {{0.f, kGoldLight}, {0.45f, kGold}, {1.f, kGoldDark}});
}

// The grown shape is filled first and the body laid over it, so the ink shows as a band of width
// `rim` outside the shape, whose own size is unchanged. A translucent body would let the ink
// through.
void inked(Canvas& c, const Shape& s, const Paint& body, float rim, Col ink) {
  c.fill(grown(s, rim), ink);
  c.fill(s, body);
}

// `glow` is a multiple of the radius: r = 10 with the default 1.9 gives a halo fading to nothing
// at 19. It has to exceed 1 for the halo to show beyond the disc.
void sun(Canvas& c, V at, float r, Col body, float glow) {
  c.fill(circle(at, r * glow), radial(at, r * glow, alpha(body, 0.45f), alpha(body, 0.f)));
  c.fill(circle(at, r), radial(at - V{r * 0.3f, r * 0.3f}, r * 1.3f, lighter(body, 0.5f), body));
}

void cloud(Canvas& c, V at, float size, Col body) {
  // Three puffs and a rounded bar that levels the underside at about 0.56 * size. They are joined
  // into one shape and filled once, because separate fills of this translucent paint would show
  // darker seams where they overlap.
  const Shape s = circle(at + V{-size * 0.55f, size * 0.15f}, size * 0.42f) |
                  circle(at + V{0, -size * 0.1f}, size * 0.6f) |
                  circle(at + V{size * 0.6f, size * 0.18f}, size * 0.38f) |
                  rect(at.x - size * 0.95f, at.y + size * 0.05f, at.x + size * 0.95f,
                       at.y + size * 0.56f, size * 0.25f);
  c.fill(s, vgrad(at.y - size * 0.7f, at.y + size * 0.56f, alpha(body, 0.95f), alpha(darker(body, 0.08f), 0.9f)));
}

void water(Canvas& c, float y, Col body) {
  const Box f = c.frame();
  // The rectangle goes 1 unit past the frame at the sides and bottom, so that its soft edges fall
  // outside the picture.
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, f.y1 + 1), vgrad(y, f.y1, lighter(body, 0.15f), darker(body, 0.3f)));
  for (int row = 0; row < 3; ++row) {
    const float wy = y + 3.f + 4.5f * static_cast<float>(row);
    // Waves stand 14 apart, and the middle row is shifted by half of that, so the crests of
    // neighbouring rows alternate.
    const float x0 = f.x0 + 4 + 7.f * static_cast<float>(row % 2);
    c.fill(row_of(arc({0, wy + 3.f}, 3.5f, 220, 320, 1.3f), x0, f.x1, 14), alpha(kWhite, 0.55f - 0.12f * static_cast<float>(row)));
  }
}

void sunburst(Canvas& c, V at, int rays, Col light, float turn) {
  // `rays` must be above 0, as the full turn is divided by it. A wedge takes 0.55 of its share: 16
  // rays give a step of 22.5 degrees and wedges about 12.4 degrees wide.
  const float step = 2 * kPi / static_cast<float>(rays);
  const float half = step / 2 * 0.55f;
  const V dir{std::cos(half), std::sin(half)}, normal{-std::sin(half), std::cos(half)};
  const float first = turn * kPi / 180.f;
  c.fill(Shape{inflate(c.frame(), 1), [=](V p) {
                 const V q = p - at;
                 const float a = std::atan2(q.y, q.x) - first;
                 // k is the angle of the nearest ray. With 16 rays and no turn, a point at 30
                 // degrees goes to the ray at 22.5; being 7.5 degrees off it, more than the half
                 // width of 6.2, it lies outside the wedge.
                 const float k = std::round(a / step) * step + first;
                 const float ca = std::cos(k), sa = std::sin(k);
                 const V r{q.x * ca + q.y * sa, std::abs(-q.x * sa + q.y * ca)};
                 // In front of the apex the signed distance to the wedge's edge is negative
                 // inside; behind it the apex itself is the nearest point.
                 return dot(r, dir) > 0 ? dot(r, normal) : length(r);
               }},
         light);
}

void palm(Canvas& c, V base, float height, Col body, float lean) {
  const V top = base + V{lean, -height};
  Path trunk;
  // The outline goes up the left side and down the right, narrowing from 4.4 units at the base to
  // 2 at the top. The control points take only a fifth of the lean, which makes the trunk bend
  // instead of standing as a straight slant.
  trunk.to(base + V{-2.2f, 0}).quad(base + V{lean * 0.2f - 1.2f, -height * 0.5f}, top + V{-1, 0}, 8)
      .to(top + V{1, 0}).quad(base + V{lean * 0.2f + 1.8f, -height * 0.5f}, base + V{2.2f, 0}, 8);
  c.fill(trunk.shape(), body);
  // Fronds rise from the crown and droop at their tips.
  const float len = height * 0.5f, thick = std::max(1.6f, height * 0.06f);
  // Negative angles point up, as y grows downwards. For height 40 a frond is 20 long before its
  // tip is lowered by 9. Trunk, fronds and crown are separate fills, so a translucent colour would
  // build up where they meet.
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

Shape question_mark(V at, float size) {
  const float r = 0.21f * size, w = 0.15f * size;
  const V hook = at + V{0, -0.22f * size};
  // The hook sweeps 260 degrees, from the left over the top to 440, which is 80 degrees plus a
  // full turn so that the end angle stays above the start. The stem begins at this same point,
  // which keeps the stroke unbroken.
  const V bend = polar(hook, r, 440);
  return arc(hook, r, 180, 440, w) | segment(bend, at + V{0, 0.12f * size}, w) |
         circle(at + V{0, 0.34f * size}, 0.095f * size);
}

void coin(Canvas& c, V at, float r) {
  // The rim is a fixed 1.6 units, while the ring and stars scale with r.
  c.fill(circle(at, r + 1.6f), kInk);
  c.fill(circle(at, r), lit(at, r, kGold));
  c.fill(ring(at, r * 0.78f, r * 0.09f), alpha(kGoldDark, 0.7f));
  c.fill(octastar(at, r * 0.5f, -90), alpha(kGoldLight, 0.9f));
  c.fill(octastar(at, r * 0.28f, -90), alpha(kGoldDark, 0.5f));
}

namespace {
// A coin seen edge-on, for stacks.
void coin_edge(Canvas& c, V at, float rx, float ry, float thick) {
  // `at` is the centre of the top face. The side is a band closed below by the same ellipse moved
  // down by `thick`; the top is painted last because it covers the band's upper edge.
  const Shape side = rect(at.x - rx, at.y, at.x + rx, at.y + thick) | ellipse(at + V{0, thick}, rx, ry);
  c.fill(grown(side | ellipse(at, rx, ry), 1.4f), kInk);
  c.fill(side, hgrad(at.x - rx, at.x + rx, kGold, kGoldDark));
  c.fill(ellipse(at, rx, ry), lit(at, rx, kGoldLight));
  c.fill(ellipse(at, rx * 0.6f, ry * 0.55f), alpha(kGold, 0.8f));
}

}  // namespace

void coin_stack(Canvas& c, V base, float rx, int count) {
  // Coins are drawn from the bottom up, each covering the top of the one below. With rx = 20 they
  // rise by 7.2, so two coins put the top face 14.4 above the base, while the lowest coin's front
  // edge hangs ry = 7.6 below it.
  const float ry = rx * 0.38f, step = rx * 0.36f;
  for (int i = 0; i < count; ++i)
    coin_edge(c, base + V{0, -step * static_cast<float>(i + 1)}, rx, ry, step);
}

Shape arrow(V from, V to, float shaft, float head) {
  const V d = to - from;
  // `from` and `to` must differ, since the direction is divided by their distance. The head takes
  // 0.9 of its width from the length, so the arrow should be longer than that: a head of 26 uses
  // 23.4.
  const float len = length(d);
  const V u = d * (1.f / len), n{-u.y, u.x};
  const float hl = head * 0.9f;
  const V neck = to - u * hl;
  return polygon({from + n * (shaft / 2), neck + n * (shaft / 2), neck + n * (head / 2), to,
                  neck - n * (head / 2), neck - n * (shaft / 2), from - n * (shaft / 2)});
}

Shape circular_arrow(V at, float r, float a0, float a1, float width) {
  const float a = a1 * kPi / 180.f;
  // The tangent points towards growing angles, so the head looks forward only when a1 is greater
  // than a0. The head lies beyond a1: a width of 8 gives one 20 across and 12 long.
  const V e = polar(at, r, a1), radial{std::cos(a), std::sin(a)}, tangent{-radial.y, radial.x};
  const float hw = width * 1.25f, hl = width * 1.5f;
  return arc(at, r, a0, a1, width) |
         polygon({e + radial * hw, e + tangent * hl, e - radial * hw});
}

Shape lattice_pattern(Box area, float cell) {
  const Shape star_line = outline(octastar({0, 0}, cell * 0.36f, -90), 0.9f);
  const Shape dot = circle({0, 0}, cell * 0.06f);
  const Shape square = outline(rect(-cell * 0.18f, -cell * 0.18f, cell * 0.18f, cell * 0.18f, cell * 0.04f), 0.7f);
  const V origin{50, 50};
  // The distance functions are captured by value because the returned shape outlives these locals.
  return {area, [=, star_line = star_line.d, dot = dot.d, square = square.d](V p) {
            const V q = p - origin;
            // Folds the point into the cell centred on the origin, so one star stands for the
            // whole lattice. For cell 20 and x = 73, q.x is 23, the nearest cell centre is at 20
            // and w.x becomes 3.
            const V w{q.x - cell * std::floor(q.x / cell + 0.5f), q.y - cell * std::floor(q.y / cell + 0.5f)};
            // Measures from the nearest cell corner, here 10 - 3 = 7 in x. Dropping the sign is
            // allowed because the dot and the square are symmetric. The smallest of the three
            // distances joins the shapes.
            const V corner{cell / 2 - std::abs(w.x), cell / 2 - std::abs(w.y)};
            return std::min({star_line(w), dot(corner), square(corner)});
          }};
}

// Digits drawn as strokes on a grid 6 units wide and 10 high, each a list of polylines. Round
// forms are short polylines too: at the sizes numbers are drawn (a tile's corner, a token) they
// read as curves.
namespace {

using Strokes = std::vector<std::vector<V>>;

std::vector<V> oval(V c, float rx, float ry, int steps = 16) {
  std::vector<V> pts;
  // The end is included, so the last point repeats the first and closes the stroke: 16 steps give
  // 17 points.
  for (int i = 0; i <= steps; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The clamp keeps the index within the ten entries.
const Strokes& digit_strokes(int d) {
  static const std::array<Strokes, 10> digits = {{
      {oval({3, 5}, 2.6f, 4.7f)},
      {{{1.2f, 2.2f}, {3.6f, 0.3f}, {3.6f, 9.8f}}},
      {{{0.7f, 2.6f}, {1.4f, 1}, {3, 0.3f}, {4.6f, 1}, {5.3f, 2.6f}, {4.9f, 4.3f}, {0.6f, 9.7f}, {5.6f, 9.7f}}},
      {{{0.7f, 1.3f}, {2.4f, 0.3f}, {4.4f, 0.6f}, {5.2f, 2.2f}, {4.5f, 3.9f}, {2.4f, 4.7f}},
       {{2.4f, 4.7f}, {4.6f, 5.4f}, {5.5f, 7.3f}, {4.7f, 9.2f}, {2.7f, 9.8f}, {0.5f, 8.9f}}},
      {{{4.3f, 9.8f}, {4.3f, 0.3f}, {0.3f, 7.1f}, {5.8f, 7.1f}}},
      {{{5.2f, 0.3f}, {1.1f, 0.3f}, {0.8f, 4.5f}, {2.8f, 3.9f}, {4.6f, 4.5f}, {5.5f, 6.6f}, {4.9f, 8.9f}, {2.9f, 9.8f}, {0.5f, 9}}},
      {{{4.9f, 0.8f}, {3.1f, 0.2f}, {1.3f, 1.1f}, {0.5f, 3.6f}, {0.5f, 7}, {1.2f, 9.1f}, {3, 9.8f}, {4.8f, 9.1f},
        {5.5f, 7.2f}, {4.8f, 5.4f}, {3, 4.8f}, {1.2f, 5.5f}, {0.5f, 7}}},
      {{{0.4f, 0.3f}, {5.6f, 0.3f}, {2.2f, 9.8f}}},
      {oval({3, 2.6f}, 2.1f, 2.3f), oval({3, 7.3f}, 2.6f, 2.5f)},
      {{{1.1f, 9.2f}, {2.9f, 9.8f}, {4.7f, 8.9f}, {5.5f, 6.4f}, {5.5f, 3}, {4.8f, 0.9f}, {3, 0.2f}, {1.2f, 0.9f},
        {0.5f, 2.8f}, {1.2f, 4.6f}, {3, 5.2f}, {4.8f, 4.5f}, {5.5f, 3}}},
  }};
  return digits[static_cast<std::size_t>(std::clamp(d, 0, 9))];
}

constexpr float kDigitWidth = 6, kDigitHeight = 10, kDigitGap = 1.4f;

}  // namespace

float number_width(std::string_view digits, float height) {
  // Without this, an empty text would come out as minus one gap. Characters other than digits
  // count in full, matching the advance in number_shape: three characters at height 10 take 18 +
  // 2.8 = 20.8.
  if (digits.empty()) return 0;
  const float n = static_cast<float>(digits.size());
  return (n * kDigitWidth + (n - 1) * kDigitGap) * height / kDigitHeight;
}

Shape number_shape(std::string_view digits, V centre, float height, float stroke) {
  const float k = height / kDigitHeight;
  const float left = centre.x - number_width(digits, height) / 2;
  const float top = centre.y - height / 2;
  // Stays empty until the first stroke, as there is no shape to join to before then. A text
  // without digits ends as a rectangle of no size at the centre.
  std::optional<Shape> all;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const char ch = digits[i];
    if (ch < '0' || ch > '9') continue;
    // The place comes from the index in the text and not from the digits drawn so far, so a
    // skipped character keeps its gap and the number stays centred.
    const float x0 = left + static_cast<float>(i) * (kDigitWidth + kDigitGap) * k;
    for (const std::vector<V>& line : digit_strokes(ch - '0')) {
      std::vector<V> pts;
      for (V p : line) pts.push_back({x0 + p.x * k, top + p.y * k});
      const Shape s = polyline(std::move(pts), stroke);
      all = all ? *all | s : s;
    }
  }
  return all ? *all : rect(centre.x, centre.y, centre.x, centre.y);
}

void number_badge(Canvas& c, std::string_view digits, V centre, float height, Col ground, Col ink) {
  // The margins follow the height: "12" at height 10 is 13.4 wide, giving a pill 22.4 wide and 17
  // high. The corner radius equals half its height, which rounds the ends fully.
  const float half_w = number_width(digits, height) / 2 + height * 0.45f;
  const float half_h = height * 0.85f;
  const Shape pill = rect(centre.x - half_w, centre.y - half_h, centre.x + half_w, centre.y + half_h, half_h);
  c.fill(grown(pill, 1.2f), alpha(kInk, 0.85f));
  c.fill(pill, ground);
  c.fill(number_shape(digits, centre, height, height * 0.2f), ink);
}

}  // namespace souk::art
