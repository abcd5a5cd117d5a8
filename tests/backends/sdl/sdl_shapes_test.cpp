#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/shapes.h"

namespace souk::sdl {
namespace {

// Whether a point lies in the rounded rectangle [inset, w - inset] x [inset, h - inset].
bool inside(float x, float y, float w, float h, float inset, float r) {
  if (x < inset || y < inset || x > w - inset || y > h - inset) return false;
  const float cx = std::clamp(x, inset + r, w - inset - r);
  const float cy = std::clamp(y, inset + r, h - inset - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The share of the pixel that the shape covers, counted on an 8 x 8 grid of samples: a way of
// measuring coverage that has nothing in common with the rasterizer's distances.
float sampled_coverage(int px, int py, float w, float h, float radius, float ring) {
  const float r = std::min(radius, std::min(w, h) / 2);
  int hits = 0;
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      const float x = static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / 8;
      const float y = static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / 8;
      bool in = inside(x, y, w, h, 0, r);
      if (in && ring > 0) in = !inside(x, y, w, h, ring, std::max(0.0f, r - ring));
      hits += in ? 1 : 0;
    }
  }
  return static_cast<float>(hits) / 64;
}

struct ShapeCase {
  int w, h;
  float radius, ring;
};

class RoundedRectTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RoundedRectTest, AlphaFollowsTheCoveredAreaAndColourStaysPut) {
  const ShapeCase c = GetParam();
  const Rgba colour{192, 78, 44, 200};
  const auto px = rounded_rect_pixels(c.w, c.h, c.radius, c.ring, colour);
  ASSERT_EQ(px.size(), static_cast<std::size_t>(c.w * c.h));
  int worst = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const std::uint32_t p = px[static_cast<std::size_t>(y * c.w + x)];
      ASSERT_EQ(p >> 8, 0xC04E2Cu) << x << "," << y;
      const float expected = sampled_coverage(x, y, static_cast<float>(c.w),
                                              static_cast<float>(c.h), c.radius, c.ring);
      const int alpha = static_cast<int>(p & 0xFF);
      worst = std::max(worst, std::abs(alpha - static_cast<int>(std::lround(expected * colour.a))));
    }
  }
  // Distance-based coverage differs from the area by a little at curved edges only.
  EXPECT_LE(worst, 50) << c.w << "x" << c.h << " r" << c.radius << " ring" << c.ring;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundedRectTest,
                         ::testing::Values(ShapeCase{85, 84, 8, 0}, ShapeCase{85, 84, 8, 2},
                                           ShapeCase{320, 96, 48, 0}, ShapeCase{320, 96, 48, 2},
                                           ShapeCase{40, 20, 1000,
                                                     0},  // a pill: the radius is clamped
                                           ShapeCase{54, 54, 27, 3},  // a ring round a portrait
                                           ShapeCase{30, 17, 0.5f, 0}, ShapeCase{12, 12, 4, 6}));

TEST(RoundedRectTest, NothingForAnEmptySize) {
  EXPECT_TRUE(rounded_rect_pixels(0, 10, 4, 0, Rgba{1, 2, 3, 255}).empty());
  EXPECT_TRUE(rounded_rect_pixels(10, -1, 4, 0, Rgba{1, 2, 3, 255}).empty());
}

}  // namespace
}  // namespace souk::sdl
