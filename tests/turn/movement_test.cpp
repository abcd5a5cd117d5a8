// Token movement: the square table, the facing, and the glide's speed, path and endings.
#include "screen/scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

constexpr float kEps = 1e-4f;

class MovementTest : public ::testing::Test {
 protected:
  void SetUp() override { h.start_match(); }

  Token& token(int seat) { return *h.element("Players[" + std::to_string(seat) + "]").token(); }
  // Glides the token onto `square` and lets it arrive.
  void settle(int seat, int square) {
    h.scene().move(seat, square);
    h.wait(1.5);
  }
  // Token positions after each of the next `n` frames.
  std::vector<Vec2> track(int seat, int n) {
    std::vector<Vec2> path;
    for (int i = 0; i < n; ++i) {
      h.frames(1);
      path.push_back(token(seat).position);
    }
    return path;
  }
  std::vector<std::string> arrivals(int seat) {
    return h.recorder->matching("arrive " + std::to_string(seat) + " ");
  }

  Harness h;
};

struct TargetCase {
  int seat;
  int square;
  float x, y;
  int code;
  float degrees;
};

TEST_F(MovementTest, EachSquareHasItsLaneTargetAndFacing) {
  const TargetCase cases[] = {
      {0, 0, -1.81f, -4.12f, 0, 0},     {3, 0, -1.51f, -4.12f, 0, 0},
      {0, 5, -1.81f, -0.08f, 0, 0},     {1, 5, -1.51f, -0.08f, 0, 0},
      {0, 8, -1.81f, 2.32f, 0, 0},      {5, 8, -1.51f, 2.32f, 0, 0},
      {0, 9, -1.67f, 3.24f, 1, 270},    {2, 9, -1.67f, 2.94f, 1, 270},
      {0, 12, 0.79f, 3.24f, 1, 270},    {4, 12, 0.79f, 2.94f, 1, 270},
      {0, 13, 1.76f, 3.11f, 2, 180},    {1, 13, 1.46f, 3.11f, 2, 180},
      {0, 20, 1.76f, -2.5f, 2, 180},    {2, 21, 1.46f, -3.3f, 2, 180},
      {0, 22, 1.6f, -4.28f, 3, 90},     {3, 22, 1.6f, -3.98f, 3, 90},
      {0, 24, -0.04f, -4.28f, 3, 90},   {5, 25, -0.87f, -3.98f, 3, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seat " + std::to_string(c.seat) + " square " + std::to_string(c.square));
    settle(c.seat, c.square);
    EXPECT_NEAR(token(c.seat).position.x, c.x, kEps);
    EXPECT_NEAR(token(c.seat).position.y, c.y, kEps);
    EXPECT_EQ(token(c.seat).facing, c.degrees);
    EXPECT_EQ(h.game().PlayerRotation[c.seat], c.code);
  }
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(MovementTest, GlideFromStartToFiveTakesItsDistanceOverTenUnitsASecond) {
  settle(0, 0);
  const double start = h.now();
  h.scene().move(0, 5);
  const std::vector<Vec2> path = track(0, 40);
  const auto arrive = arrivals(0);
  ASSERT_EQ(arrive.size(), 2u);  // the settling glide and this one
  const double arrived_at = std::stod(arrive.back());
  // 4.04 units at 10 units a second; the glide starts a frame late and notices its arrival a
  // frame after it, so it may end up to three frames after the bare travel time.
  EXPECT_GE(arrived_at - start, 0.404 - 1e-6);
  EXPECT_LE(arrived_at - start, 0.404 + 3 * 0.02 + 1e-6);

  // Straight up the left lane, never more than one frame's step at a time, never overshooting.
  Vec2 before{-1.81f, -4.12f};
  for (const Vec2& p : path) {
    EXPECT_NEAR(p.x, -1.81f, kEps);
    EXPECT_GE(p.y, before.y - kEps);
    EXPECT_LE(p.y - before.y, 0.2f + kEps);
    EXPECT_LE(p.y, -0.08f + kEps);
    before = p;
  }
  EXPECT_NEAR(path.back().y, -0.08f, kEps);
}

TEST_F(MovementTest, PassingStartCutsStraightAcrossTheCorner) {
  settle(0, 23);
  const Vec2 from = token(0).position;
  h.scene().move(0, 2);
  const Vec2 to{-1.81f, -2.48f};
  const std::vector<Vec2> path = track(0, 60);
  int strictly_inside = 0;
  for (const Vec2& p : path) {
    // On the segment from square 23 to square 2: no sideways deviation.
    const float cross = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    EXPECT_NEAR(cross, 0.0f, 1e-3f);
    const bool inside = p.x < from.x - kEps && p.x > to.x + kEps;
    strictly_inside += inside;
  }
  EXPECT_GT(strictly_inside, 5);  // it really crossed the board, not around the squares
  EXPECT_NEAR(path.back().x, to.x, kEps);
  EXPECT_NEAR(path.back().y, to.y, kEps);
  EXPECT_EQ(token(0).facing, 0.0f);
}

TEST_F(MovementTest, SquareOffTheBoardIsLoggedAndSendsTheTokenToTheOrigin) {
  settle(2, 12);
  h.take_log();
  for (int square : {26, -1}) {
    SCOPED_TRACE(square);
    h.scene().move(2, square);
    EXPECT_EQ(h.take_log(), std::vector<std::string>{"error country :" + std::to_string(square)});
    h.wait(1.5);
    EXPECT_NEAR(token(2).position.x, 0.0f, kEps);
    EXPECT_NEAR(token(2).position.y, 0.0f, kEps);
    EXPECT_EQ(token(2).facing, 0.0f);
    EXPECT_EQ(h.game().PlayerRotation[2], 0);
    settle(2, 12);
  }
}

TEST_F(MovementTest, FacingAndRotationAreSetOneFrameAfterTheMove) {
  settle(1, 0);
  h.scene().move(1, 10);
  EXPECT_EQ(token(1).facing, 0.0f);
  EXPECT_EQ(h.game().PlayerRotation[1], 0);
  const double asked = h.now();
  h.frames(1);
  EXPECT_EQ(token(1).facing, 270.0f);
  EXPECT_EQ(h.game().PlayerRotation[1], 1);
  const auto glides = h.recorder->matching("glide 1 ");
  ASSERT_FALSE(glides.empty());
  EXPECT_NEAR(std::stod(glides.back()), asked + 0.02, 1e-6);
  EXPECT_NE(glides.back().find("glide 1 -0.85 2.94 270.00"), std::string::npos) << glides.back();
}

TEST_F(MovementTest, NewGlideEndsTheOneStillRunning) {
  settle(0, 0);
  const std::size_t before = arrivals(0).size();
  h.scene().move(0, 8);
  h.frames(5);
  const Vec2 turned_at = token(0).position;
  h.scene().move(0, 12);
  const std::vector<Vec2> path = track(0, 80);

  const auto arrive = arrivals(0);
  ASSERT_EQ(arrive.size(), before + 1) << "only the second glide arrives";
  EXPECT_NE(arrive.back().find("arrive 0 0.79 3.24"), std::string::npos) << arrive.back();
  EXPECT_NEAR(token(0).position.x, 0.79f, kEps);
  EXPECT_NEAR(token(0).position.y, 3.24f, kEps);
  EXPECT_EQ(token(0).facing, 270.0f);
  EXPECT_EQ(h.game().PlayerRotation[0], 1);
  // From where it was turned, straight to square 12: no pull back toward square 8.
  const Vec2 to{0.79f, 3.24f};
  for (const Vec2& p : path) {
    const float cross =
        (to.x - turned_at.x) * (p.y - turned_at.y) - (to.y - turned_at.y) * (p.x - turned_at.x);
    EXPECT_NEAR(cross, 0.0f, 1e-3f);
  }
}

TEST_F(MovementTest, GlideToTheSquareAlreadyStoodOnTurnsAndEndsAtOnce) {
  settle(4, 3);
  const Vec2 at = token(4).position;
  h.scene().move(4, 3);
  h.frames(1);
  const auto glides = h.recorder->matching("glide 4 ");
  const auto arrive = arrivals(4);
  ASSERT_FALSE(glides.empty());
  ASSERT_FALSE(arrive.empty());
  EXPECT_EQ(std::stod(glides.back()), std::stod(arrive.back()));  // in the same frame
  EXPECT_EQ(token(4).position.x, at.x);
  EXPECT_EQ(token(4).position.y, at.y);
}

}  // namespace
}  // namespace souk
