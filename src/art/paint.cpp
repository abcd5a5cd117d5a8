// Gradients of the rasterizer.

#include "art/raster.h"

namespace souk::art {

// Copies the stops in the order given and drops any after the fourth. prepare() comes last, once
// the geometry and stops it belongs to are set.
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

// The light's centre is moved up and left, and the radius widened to 1.5 * r so the shading still
// spans the disc. For r = 20 it moves by 7 and 8, and the base colour falls 13.5 units from it.
Paint lit(V c, float r, Col base) {
  return gradient(Paint::Kind::Radial, c - V{r * 0.35f, r * 0.4f}, {}, r * 1.5f,
                  {{0.f, lighter(base, 0.45f)}, {0.45f, base}, {1.f, darker(base, 0.35f)}});
}

// The light comes from x0, and the base colour is reached 35 percent of the way to x1.
Paint side_lit(float x0, float x1, Col base) {
  return gradient(Paint::Kind::Linear, {x0, 0}, {x1, 0}, 1,
                  {{0.f, lighter(base, 0.25f)}, {0.35f, base}, {1.f, darker(base, 0.3f)}});
}

}  // namespace souk::art
