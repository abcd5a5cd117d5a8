#include <gtest/gtest.h>

#include <algorithm>

#include "backends/sdl/appearing.h"

namespace souk::sdl {
namespace {

class AppearingTest : public ::testing::Test {
 protected:
  ElementTree tree{"test"};
  Element panel{tree, "panel", nullptr};
  Element card{tree, "card", &panel};
  Element other{tree, "other", nullptr};
  Appearing appearing;
};

bool holds(const std::vector<const Element*>& v, const Element& e) {
  return std::find(v.begin(), v.end(), &e) != v.end();
}

TEST_F(AppearingTest, APanelFadesInWithWhatItHoldsAndThenStops) {
  appearing.start(panel, 1'000'000);
  appearing.advance(1'000'000);  // the frame it is shown in: drawn anyway, as newly shown
  EXPECT_FLOAT_EQ(appearing.opacity(panel), kAppearFrom);
  EXPECT_FLOAT_EQ(appearing.opacity(card), kAppearFrom);  // drawn with its panel
  EXPECT_FLOAT_EQ(appearing.opacity(other), 1);

  float last = kAppearFrom;
  for (Micros t = 1'010'000; t < 1'000'000 + kAppearTime; t += 10'000) {
    EXPECT_TRUE(holds(appearing.advance(t), panel)) << t;
    EXPECT_GT(appearing.opacity(card), last) << t;
    last = appearing.opacity(card);
  }
  // The frame at the end reports the panel once more, at full opacity, and the fade is over.
  EXPECT_TRUE(holds(appearing.advance(1'000'000 + kAppearTime), panel));
  EXPECT_FLOAT_EQ(appearing.opacity(card), 1);
  EXPECT_FALSE(appearing.any());
  EXPECT_TRUE(appearing.advance(1'000'000 + 2 * kAppearTime).empty());
}

TEST_F(AppearingTest, HidingDropsTheFadeAndShowingAgainRestartsIt) {
  appearing.start(panel, 0);
  appearing.advance(kAppearTime / 2);
  appearing.stop(panel);
  EXPECT_FALSE(appearing.any());
  EXPECT_FLOAT_EQ(appearing.opacity(card), 1);
  appearing.start(panel, kAppearTime);
  appearing.advance(kAppearTime);
  EXPECT_FLOAT_EQ(appearing.opacity(panel), kAppearFrom);
}

TEST_F(AppearingTest, NestedFadesMultiply) {
  appearing.start(panel, 0);
  appearing.start(card, 0);
  appearing.advance(0);
  EXPECT_FLOAT_EQ(appearing.opacity(card), kAppearFrom * kAppearFrom);
}

}  // namespace
}  // namespace souk::sdl
