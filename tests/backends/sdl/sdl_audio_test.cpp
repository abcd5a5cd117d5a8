// The sound device sleeps when nothing plays: paused once its queue has drained, closed once it
// has stayed drained and the frame loop sleeps, opened again by the next sound. SDL's dummy
// driver stands in for a sound card; it drains the queue at the pace of real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/sdl/sdl_audio.h"

namespace souk::sdl {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Lets real time pass until the queue has drained (the device paused), calling `settle` as
  // the frame loop does; the loop's own clock is `now_`. False when it never drained.
  bool wait_until_drained(SdlAudio& audio) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.playing() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      now_ += 10'000;
      audio.settle(now_, false);
    }
    return !audio.playing();
  }

  CapturedLog log_;
  Micros now_ = 1'000'000;
};

TEST_F(SdlAudioTest, DrainedDeviceIsPausedThenClosedOnlyWhenTheLoopSleeps) {
  SdlAudio audio(log_);
  audio.start();
  ASSERT_TRUE(audio.has_sound()) << "the dummy driver gave no device";
  audio.play("dice");
  EXPECT_TRUE(audio.playing());
  ASSERT_TRUE(wait_until_drained(audio)) << "the rattle never drained";
  EXPECT_TRUE(audio.device_open()) << "closed at once: the next sound would wait for it";

  // Drained but not for long enough: stays open, and says when it may close.
  const std::optional<Micros> due = audio.settle(now_, true);
  ASSERT_TRUE(due.has_value());
  EXPECT_GT(*due, now_);
  EXPECT_TRUE(audio.device_open());

  // Long enough, while frames flow: stays open (closing would stall a frame).
  now_ = *due;
  audio.settle(now_, false);
  EXPECT_TRUE(audio.device_open());
  // The loop goes to sleep: closed, and nothing more is due.
  EXPECT_FALSE(audio.settle(now_, true).has_value());
  EXPECT_FALSE(audio.device_open());

  // The next sound opens the device again.
  audio.play("dice");
  EXPECT_TRUE(audio.device_open());
  EXPECT_TRUE(audio.playing());
}

TEST_F(SdlAudioTest, UnknownClipOpensNothing) {
  SdlAudio audio(log_);
  audio.start();
  ASSERT_TRUE(audio.has_sound());
  audio.settle(now_, true);  // a new device is idle from here
  now_ += SdlAudio::kCloseAfter;
  audio.settle(now_, true);
  ASSERT_FALSE(audio.device_open());
  audio.play("no such clip");
  EXPECT_FALSE(audio.device_open());
}

struct VolumeCase {
  int percent;
  float gain;
};

TEST(SdlAudioVolume, AClipIsQueuedAtTheVolumeAndTheVolumeStaysInItsBounds) {
  const std::vector<float> clip{1.0f, -0.5f, 0.25f};
  const VolumeCase cases[] = {{100, 1.0f}, {50, 0.5f}, {0, 0.0f}, {-20, 0.0f}, {180, 1.0f}};
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.percent);
    const std::vector<float> out = SdlAudio::at_volume(clip, c.percent);
    ASSERT_EQ(out.size(), clip.size());
    for (std::size_t i = 0; i < clip.size(); ++i) EXPECT_FLOAT_EQ(out[i], clip[i] * c.gain);
  }
  CapturedLog log;
  SdlAudio audio(log);
  for (const VolumeCase& c : cases) {
    audio.set_volume(c.percent);
    EXPECT_EQ(audio.volume(), static_cast<int>(c.gain * 100));
  }
}

// At volume 0 nothing is queued: the device stays closed, as muted.
TEST_F(SdlAudioTest, NothingPlaysAtVolumeZero) {
  SdlAudio audio(log_);
  audio.start();
  ASSERT_TRUE(audio.has_sound());
  audio.settle(now_, true);
  now_ += SdlAudio::kCloseAfter;
  audio.settle(now_, true);
  ASSERT_FALSE(audio.device_open());
  audio.set_volume(0);
  audio.play("dice");
  EXPECT_FALSE(audio.device_open());
  audio.set_volume(30);
  audio.play("dice");
  EXPECT_TRUE(audio.playing());
}

}  // namespace
}  // namespace souk::sdl
