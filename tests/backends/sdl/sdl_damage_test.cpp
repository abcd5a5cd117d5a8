/*
 * Marks rectangles in a Damage, passing the canvas to each add, then reads back the area, the
 * rectangle list and the repaint decision. The canvas starts at x 10, so input can fall in the bar
 * as well as past the far edges. The last test checks the rectangle arithmetic on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/damage.h"

namespace souk::sdl {
namespace {

constexpr PixelRect kCanvas{10, 0, 100, 200};  // a letter-boxed canvas: bars left of x 10

bool same(PixelRect a, PixelRect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

struct MarkCase {
  const char* what;
  std::vector<PixelRect> marked;
  long long area;  // pixels marked, counted once
  // How many rectangles are left after cutting and merging, which may be fewer than were marked.
  std::size_t rects;
};

// Merging repeats until nothing overlaps. In the case of the third rectangle, x 25 to 55 joins 20
// to 30 into 20 to 55, which now reaches the one at 50, so all become 40 by 10, area 400.
TEST(Damage, MarkedRectanglesStayDisjointAndInsideTheCanvas) {
  const MarkCase cases[] = {
      {"nothing", {}, 0, 0},
      {"empty rectangles", {{20, 20, 0, 5}, {20, 20, 5, -1}}, 0, 0},
      {"one inside", {{20, 20, 10, 10}}, 100, 1},
      {"apart", {{20, 20, 10, 10}, {50, 50, 10, 10}}, 200, 2},
      {"touching edges are not overlapping", {{20, 20, 10, 10}, {30, 20, 10, 10}}, 200, 2},
      {"overlapping: merged into their bounding box", {{20, 20, 10, 10}, {25, 25, 10, 10}}, 225, 1},
      {"a merge that grows over a third",
       {{20, 20, 10, 10}, {50, 20, 10, 10}, {25, 20, 30, 5}},
       400,
       1},
      {"the same twice", {{20, 20, 10, 10}, {20, 20, 10, 10}}, 100, 1},
      {"in the bar: cut at the canvas", {{0, 0, 20, 10}}, 100, 1},
      {"wholly outside", {{200, 0, 10, 10}, {0, 300, 10, 10}}, 0, 0},
  };
  for (const MarkCase& c : cases) {
    Damage d;
    for (const PixelRect& r : c.marked) d.add(r, kCanvas);
    EXPECT_EQ(d.area(), c.area) << c.what;
    EXPECT_EQ(d.rects().size(), c.rects) << c.what;
    for (std::size_t i = 0; i < d.rects().size(); ++i) {
      // A rectangle equals its own cut by the canvas only when it lies wholly inside.
      EXPECT_TRUE(same(intersection(d.rects()[i], kCanvas), d.rects()[i])) << c.what;
      for (std::size_t j = i + 1; j < d.rects().size(); ++j)
        EXPECT_FALSE(overlaps(d.rects()[i], d.rects()[j])) << c.what;
    }
  }
}

TEST(Damage, MostOfTheCanvasIsWorthAWholeRepaint) {
  Damage d;
  d.add(PixelRect{10, 0, 100, 100}, kCanvas);
  EXPECT_FALSE(d.worth_whole_repaint(kCanvas));
  // The canvas has 20000 pixels: the first 10000 are not enough, but these 3000 more make 65
  // percent, which is.
  d.add(PixelRect{10, 100, 100, 30}, kCanvas);
  EXPECT_TRUE(d.worth_whole_repaint(kCanvas));
  d.clear();
  EXPECT_TRUE(d.empty());
  d.add_all(kCanvas);
  EXPECT_EQ(d.area(), 100LL * 200);
}

TEST(Damage, RectangleHelpers) {
  // An empty rectangle adds nothing to a bounding box, so its 0, 0 corner does not stretch the
  // result.
  EXPECT_TRUE(same(bounding(PixelRect{}, PixelRect{1, 2, 3, 4}), PixelRect{1, 2, 3, 4}));
  EXPECT_TRUE(same(bounding(PixelRect{0, 0, 2, 2}, PixelRect{5, 6, 1, 1}), PixelRect{0, 0, 6, 7}));
  EXPECT_TRUE(is_empty(intersection(PixelRect{0, 0, 5, 5}, PixelRect{5, 0, 5, 5})));
  EXPECT_TRUE(same(intersection(PixelRect{0, 0, 6, 5}, PixelRect{5, 1, 5, 5}), PixelRect{5, 1, 1, 4}));
}

}  // namespace
}  // namespace souk::sdl
