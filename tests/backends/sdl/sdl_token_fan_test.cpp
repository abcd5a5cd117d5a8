#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/sdl/token_fan.h"

namespace souk::sdl {
namespace {

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec2 drawn_at(Vec2 centre, Vec2 offset) { return {centre.x + offset.x, centre.y + offset.y}; }

TEST(TokenFan, ATokenStandsOnASquareOnlyOnItsPlaceThere) {
  // The start square as a new match lays it out: the human in its lane, the others in theirs.
  EXPECT_EQ(square_stood_on(0, {-1.81f, -4.12f}), 0);
  EXPECT_EQ(square_stood_on(3, {-1.51f, -4.12f}), 0);
  EXPECT_EQ(square_stood_on(3, {-1.51f, -3.2f}), -1);  // on its way up the side
}

TEST(TokenFan, TokensAloneOnTheirSquareOrOnTheWayAreDrawnWhereTheyStand) {
  const std::vector<Vec2> offsets = fan_offsets({{77, 898}, {164, 898}, {90, 500}, {92, 500}}, {0, 25, -1, -1});
  for (Vec2 o : offsets) EXPECT_EQ(distance(o, {}), 0.f);
}

// The start square: the human's token in its own lane, the computer seats' stacked on theirs.
// For every count of tokens on one square, each is drawn at a place of its own, far enough from
// the others that its number shows, and the group stays round the square's tokens.
TEST(TokenFan, TokensSharingASquareEachGetAPlaceOfTheirOwn) {
  const Vec2 human{76, 898}, others{109, 898};
  for (std::size_t n = 2; n <= 6; ++n) {
    std::vector<Vec2> centres{human};
    centres.resize(n, others);
    const std::vector<Vec2> offsets = fan_offsets(centres, std::vector<int>(n, 0));
    ASSERT_EQ(offsets.size(), n);
    Vec2 middle{}, drawn_middle{};
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 at = drawn_at(centres[i], offsets[i]);
      middle = {middle.x + centres[i].x / static_cast<float>(n), middle.y + centres[i].y / static_cast<float>(n)};
      drawn_middle = {drawn_middle.x + at.x / static_cast<float>(n), drawn_middle.y + at.y / static_cast<float>(n)};
      for (std::size_t j = i + 1; j < n; ++j)
        EXPECT_GE(distance(at, drawn_at(centres[j], offsets[j])), kFanAcross - 0.01f)
            << n << " tokens: " << i << " and " << j;
    }
    EXPECT_NEAR(drawn_middle.x, middle.x, 0.01f) << n;
    EXPECT_NEAR(drawn_middle.y, middle.y, 0.01f) << n;
  }
}

// A token gliding past a square where others stand leaves them where they are, and a token on
// another square is not drawn into their group however close it is.
TEST(TokenFan, OnlyTheTokensOnTheSameSquareAreFanned) {
  const Vec2 start{109, 898};
  const std::vector<Vec2> offsets =
      fan_offsets({start, {109, 810}, start, {110, 896}}, {0, 1, 0, -1});
  EXPECT_GE(distance(drawn_at(start, offsets[0]), drawn_at(start, offsets[2])), kFanAcross - 0.01f);
  EXPECT_EQ(distance(offsets[1], {}), 0.f);
  EXPECT_EQ(distance(offsets[3], {}), 0.f);
}

}  // namespace
}  // namespace souk::sdl
