#include "screen/board_places.h"

#include <gtest/gtest.h>

namespace souk {
namespace {

TEST(BoardPlaces, EachSideOfTheRingHasItsLaneAndFacing) {
  const struct {
    int seat, square;
    float x, y;
    int facing;
  } cases[] = {
      {0, 0, -1.81f, -4.12f, 0},  // the start square, the person's outer lane
      {3, 0, -1.51f, -4.12f, 0},  // a computer seat 0.3 further in
      {0, 8, -1.81f, 2.32f, 0},
      {0, 9, -1.67f, 3.24f, 1},   // along the top
      {5, 12, 0.79f, 2.94f, 1},
      {0, 13, 1.76f, 3.11f, 2},   // down the right side
      {1, 21, 1.46f, -3.3f, 2},
      {0, 22, 1.6f, -4.28f, 3},   // along the bottom
      {2, 25, -0.87f, -3.98f, 3},
  };
  for (const auto& c : cases) {
    const auto place = square_place(c.seat, c.square);
    ASSERT_TRUE(place) << c.square;
    EXPECT_NEAR(place->at.x, c.x, 1e-5) << c.seat << " on " << c.square;
    EXPECT_NEAR(place->at.y, c.y, 1e-5) << c.seat << " on " << c.square;
    EXPECT_EQ(place->facing, c.facing) << c.square;
  }
  EXPECT_FALSE(square_place(0, -1));
  EXPECT_FALSE(square_place(0, 26));
  const float degrees[] = {0, 270, 180, 90};
  for (int f = 0; f < 4; ++f) EXPECT_EQ(facing_degrees(f), degrees[f]);
  EXPECT_EQ(facing_degrees(7), 0.0f);
}

}  // namespace
}  // namespace souk
