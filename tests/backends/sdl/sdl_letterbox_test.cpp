/*
 * Checks how a fixed canvas is fitted into a window and how positions and sizes pass between the
 * two. A table of window points drives the parameterized test from window to canvas, while the
 * plain tests look at scale, placement, shared edges and lengths. Window size and renderer output
 * size are given separately because they differ on dense displays, and the expected values depend
 * on keeping the two units apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "backends/sdl/letterbox.h"

namespace souk::sdl {
namespace {

constexpr Vec2 kCanvas{540, 960};

struct WindowCase {
  const char* what;
  int output_w, output_h;  // renderer output, pixels
  int window_w, window_h;  // window, points
  Vec2 point;              // window points
  // Empty when the point lies outside the canvas, as in a bar. The canvas is half open: x = 0 is
  // inside, x = 540 is not.
  std::optional<Vec2> canvas;
};

// Test names show the case's description rather than its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class WindowToCanvasTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowToCanvasTest, MapsWindowPointsOntoTheCanvas) {
  const WindowCase& c = GetParam();
  const Letterbox box(kCanvas, c.output_w, c.output_h, c.window_w, c.window_h);
  const std::optional<Vec2> got = box.window_to_canvas(c.point);
  // Must be fatal: the lines below dereference both optionals, and after this check one test of
  // c.canvas covers both.
  ASSERT_EQ(got.has_value(), c.canvas.has_value()) << c.what;
  if (!c.canvas) return;
  EXPECT_NEAR(got->x, c.canvas->x, 0.01f) << c.what;
  EXPECT_NEAR(got->y, c.canvas->y, 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Letterbox, WindowToCanvasTest,
    ::testing::Values(
        WindowCase{"exact size, centre", 540, 960, 540, 960, {270, 480}, Vec2{270, 480}},
        WindowCase{"exact size, top left", 540, 960, 540, 960, {0, 0}, Vec2{0, 0}},
        WindowCase{
            "exact size, right edge is outside", 540, 960, 540, 960, {540, 10}, std::nullopt},
        WindowCase{"half size", 270, 480, 270, 480, {135, 240}, Vec2{270, 480}},
        WindowCase{
            "double density: points, not pixels", 1080, 1920, 540, 960, {100, 200}, Vec2{100, 200}},
        WindowCase{"wide window: bars left and right", 1000, 960, 1000, 960, {230, 0}, Vec2{0, 0}},
        WindowCase{"wide window: in the left bar", 1000, 960, 1000, 960, {229, 500}, std::nullopt},
        WindowCase{"wide window: in the right bar", 1000, 960, 1000, 960, {771, 500}, std::nullopt},
        WindowCase{
            "tall window: bars above and below", 540, 1200, 540, 1200, {10, 120}, Vec2{10, 0}},
        WindowCase{"tall window: in the top bar", 540, 1200, 540, 1200, {10, 119}, std::nullopt},
        WindowCase{"wide, double density", 2000, 1920, 1000, 960, {500, 480}, Vec2{270, 480}},
        WindowCase{
            "landscape window, scaled down", 1280, 720, 1280, 720, {640, 360}, Vec2{270, 480}}));

TEST(LetterboxTest, CentresTheCanvasAtTheLargestScale) {
  // The smaller ratio decides: min(1000 / 540, 960 / 960) = 1, leaving 460 spare pixels, 230 on
  // each side.
  const Letterbox wide(kCanvas, 1000, 960, 1000, 960);
  EXPECT_FLOAT_EQ(wide.scale(), 1.0f);
  const PixelRect a = wide.canvas_area();
  EXPECT_EQ(a.x, 230);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.w, 540);
  EXPECT_EQ(a.h, 960);

  const Letterbox landscape(kCanvas, 1280, 720, 1280, 720);
  EXPECT_FLOAT_EQ(landscape.scale(), 0.75f);
  const PixelRect b = landscape.canvas_area();
  EXPECT_EQ(b.x, 438);  // (1280 - 405) / 2 = 437.5, rounded
  EXPECT_EQ(b.h, 720);
}

TEST(LetterboxTest, RectanglesThatTouchOnTheCanvasTouchInTheOutput) {
  // At a scale such as 1.0417 each edge is rounded on its own: neighbours share their edge.
  const Letterbox box(kCanvas, 700, 1000, 700, 1000);
  // Horizontally the canvas starts at pixel 68.75, so upper's edges fall at 119.79 and 208.33,
  // rounded to 120 and 208. Rounding the width by itself (88.54 to 89) would end at 209, one pixel
  // over its neighbour.
  const Rect upper{49, 769, 85, 84};
  const Rect lower{49, 853, 85, 83};
  const Rect right{134, 769, 85, 84};
  const PixelRect u = box.to_output(upper), l = box.to_output(lower), r = box.to_output(right);
  EXPECT_EQ(u.y + u.h, l.y);
  EXPECT_EQ(u.x + u.w, r.x);
}

// What keeps its size on the screen is measured in window points: a phone of 844 x 390 points
// at 3x draws the wide shape's 1800 x 800 canvas at 0.469 points per canvas pixel.
TEST(LetterboxTest, PointsAreMeasuredAgainstTheWindowNotTheOutput) {
  const struct {
    const char* what;
    Vec2 canvas;
    int output_w, output_h, window_w, window_h;
    // The second is the first divided by the scale: upright, 3 / (2532 / 1170) = 1170 / 844.
    float pixels_per_point, canvas_per_point;
  } cases[] = {
      {"the canvas's own size", kCanvas, 540, 960, 540, 960, 1, 1},
      {"a phone upright at 3x", Vec2{540, 1170}, 1170, 2532, 390, 844, 3, 1170.0f / 844},
      {"a phone sideways at 3x", Vec2{1800, 800}, 2532, 1170, 844, 390, 3, 1800.0f / 844},
      {"a large window", Vec2{1600, 900}, 1920, 1080, 1920, 1080, 1, 900.0f / 1080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Letterbox box(c.canvas, c.output_w, c.output_h, c.window_w, c.window_h);
    EXPECT_FLOAT_EQ(box.pixels_per_point(), c.pixels_per_point);
    EXPECT_NEAR(box.canvas_per_point(), c.canvas_per_point, 1e-4);
  }
}

TEST(LetterboxTest, LengthsKeepAtLeastOnePixel) {
  const Letterbox small(kCanvas, 135, 240, 135, 240);  // a quarter
  // 2 * 0.25 is half a pixel, yet a thin line must not vanish; zero still stays zero.
  EXPECT_EQ(small.length(2), 1);
  EXPECT_EQ(small.length(0), 0);
  EXPECT_EQ(small.length(40), 10);
}

}  // namespace
}  // namespace souk::sdl
