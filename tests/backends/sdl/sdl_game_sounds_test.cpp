#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/game_sounds.h"

namespace souk::sdl {
namespace {

float peak(const std::vector<float>& clip) {
  float p = 0;
  for (float s : clip) p = std::max(p, std::abs(s));
  return p;
}

// The loudness of the last 20 ms against the loudest sample: a clip that is cut off in the
// middle of a note clicks.
float tail(const std::vector<float>& clip, int rate) {
  const std::size_t n = std::min(clip.size(), static_cast<std::size_t>(rate / 50));
  float p = 0;
  for (std::size_t i = clip.size() - n; i < clip.size(); ++i) p = std::max(p, std::abs(clip[i]));
  return p;
}

// Each event sound: short enough not to run into the next event, audible, within range, and
// faded out by its end.
TEST(GameSoundsTest, EachIsShortAudibleAndFadesOut) {
  const struct {
    std::string_view name;
    double longest;  // seconds
  } cases[] = {{"sfx/press", 0.1},  {"sfx/buy", 0.6},    {"sfx/rent", 0.6}, {"sfx/luck", 0.6},
               {"sfx/tax", 0.6},    {"sfx/prison", 0.6}, {"sfx/win", 1.0},  {"sfx/loss", 1.0}};
  static_assert(std::size(cases) == std::size(kGameSounds));
  for (const auto& c : cases) {
    const std::vector<float> clip = game_sound(c.name, kSampleRate);
    ASSERT_FALSE(clip.empty()) << c.name;
    const double seconds = static_cast<double>(clip.size()) / kSampleRate;
    EXPECT_LE(seconds, c.longest) << c.name;
    const float p = peak(clip);
    EXPECT_GT(p, 0.1f) << c.name;
    EXPECT_LE(p, 1.0f) << c.name;
    EXPECT_LT(tail(clip, kSampleRate), p * 0.1f) << c.name;
  }
}

TEST(GameSoundsTest, TheEventsSoundDifferentAndAlwaysTheSame) {
  std::vector<std::vector<float>> clips;
  for (std::string_view name : kGameSounds) {
    clips.push_back(game_sound(name, kSampleRate));
    EXPECT_EQ(clips.back(), game_sound(name, kSampleRate)) << name;
  }
  for (std::size_t i = 0; i < clips.size(); ++i)
    for (std::size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_NE(clips[i], clips[j]) << kGameSounds[i] << " and " << kGameSounds[j];
}

TEST(GameSoundsTest, UnknownNamesAndBadRatesGiveNothing) {
  EXPECT_TRUE(game_sound("dice", kSampleRate).empty());  // the rattle has its own maker
  EXPECT_TRUE(game_sound("sfx/nothing", kSampleRate).empty());
  EXPECT_TRUE(game_sound("sfx/buy", 0).empty());
}

}  // namespace
}  // namespace souk::sdl
