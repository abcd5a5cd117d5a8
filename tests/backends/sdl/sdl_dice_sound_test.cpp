#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/dice_sound.h"

namespace souk::sdl {
namespace {

// Loudness of each 5 ms window.
std::vector<float> envelope(const std::vector<float>& samples, int rate) {
  const std::size_t window = static_cast<std::size_t>(rate / 200);
  std::vector<float> out;
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) sum += samples[i] * samples[i];
    out.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
  }
  return out;
}

TEST(DiceSoundTest, IsAShortRattleOfSeveralKnocksThatDiesAway) {
  const std::vector<float> clip = dice_rattle(kSampleRate);
  const double seconds = static_cast<double>(clip.size()) / kSampleRate;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 0.6);
  for (float s : clip) ASSERT_LE(std::abs(s), 1.0f);

  const std::vector<float> env = envelope(clip, kSampleRate);
  ASSERT_FALSE(env.empty());
  float loudest = 0;
  for (float e : env) loudest = std::max(loudest, e);
  EXPECT_GT(loudest, 0.05f);  // audible
  // Knocks: the loudness rises well up toward its peak, falls back near silence, and rises again.
  int knocks = 0;
  bool loud = false;
  for (float e : env) {
    if (!loud && e > loudest * 0.3f) {
      ++knocks;
      loud = true;
    } else if (loud && e < loudest * 0.1f) {
      loud = false;
    }
  }
  EXPECT_GE(knocks, 3);
  EXPECT_LT(env.back(), loudest * 0.05f);  // it has died away at the end
}

TEST(DiceSoundTest, SameRateSameClip) {
  EXPECT_EQ(dice_rattle(kSampleRate), dice_rattle(kSampleRate));
  EXPECT_TRUE(dice_rattle(0).empty());
}

}  // namespace
}  // namespace souk::sdl
