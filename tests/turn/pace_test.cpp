// The computer seats' pace and the tap that finishes a glide: what the settings change of a
// glide's and a pause's length, and that the game's own pace is what a store without them plays.
#include "screen/scene.h"

#include <string>
#include <vector>

#include "screen/preferences.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// A match on the game screen with the stored settings as given.
struct Paced {
  explicit Paced(ComputerPace pace, bool tap_skips = false) {
    h.store.write_group(preference_writes(Preferences{100, pace, tap_skips}));
    h.start_match();
    h.wait(3);
  }
  int arrivals(int seat) { return static_cast<int>(h.recorder->matching("arrive " + std::to_string(seat) + " ").size()); }
  // Frames from the start of `seat`'s glide onto `square` until it arrives.
  int frames_to_glide(int seat, int square) {
    const int before = arrivals(seat);
    h.scene().move(seat, square);
    int frames = 0;
    while (arrivals(seat) == before && frames < 1000) {
      h.frames(1);
      ++frames;
    }
    return frames;
  }
  Harness h;
};

TEST(ComputerPace, FastGlidesAComputerSeatThreeTimesQuickerAndLeavesThePersonsGlideAlone) {
  Paced written(ComputerPace::AsWritten);
  Paced fast(ComputerPace::Fast);
  for (const int square : {5, 12, 20}) {
    SCOPED_TRACE("square " + std::to_string(square));
    const int slow_frames = written.frames_to_glide(1, square);
    const int fast_frames = fast.frames_to_glide(1, square);
    ASSERT_GT(slow_frames, 9);
    // A frame to begin and one to see it arrived, and between them the way at three times the
    // speed (its last step shorter).
    EXPECT_NEAR(fast_frames - 2, (slow_frames - 2) / Preferences::kFastGlide, 1.0);
    EXPECT_EQ(written.frames_to_glide(0, square), fast.frames_to_glide(0, square)) << "the person's own token";
  }
}

// The seats of a rotation follow each other a quarter of the pause apart when fast.
TEST(ComputerPace, FastShortensThePauseBetweenComputerSeats) {
  auto seat_gap = [](ComputerPace pace) {
    Paced p(pace);
    p.h.recorder->events.clear();
    p.h.scene().Pass_the_turn();
    p.h.wait(4);
    const auto one = p.h.recorder->matching("text txt_roulo Turn Player 1");
    const auto two = p.h.recorder->matching("text txt_roulo Turn Player 2");
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(two.size(), 1u);
    return one.empty() || two.empty() ? 0.0 : std::stod(two[0]) - std::stod(one[0]);
  };
  const double written = seat_gap(ComputerPace::AsWritten);
  const double fast = seat_gap(ComputerPace::Fast);
  // The gap is the seat's turn (a couple of frames) and the pause: 0.2 s, or a quarter of it.
  EXPECT_NEAR(written - fast, 0.2 * (1 - Preferences::kFastPause), 0.021);
}

TEST(GlideSkip, ATapOnTheBoardLandsTheGlidesUnderWayWhenChosen) {
  Paced p(ComputerPace::AsWritten, /*tap_skips=*/true);
  const int before = p.arrivals(1);
  const int before_2 = p.arrivals(2);
  p.h.scene().move(1, 14);
  p.h.scene().move(2, 16);
  p.h.frames(3);
  ASSERT_TRUE(p.h.shown("glide_skip"));
  EXPECT_EQ(p.arrivals(1), before) << "the glide ended before the tap";
  p.h.press("glide_skip");
  // The tokens stand on their squares after the physics step of the tap's frame; the glides
  // measure from where the tokens stood before it, so they see it and end a frame later.
  p.h.frames(2);
  EXPECT_EQ(p.arrivals(1), before + 1);
  EXPECT_EQ(p.arrivals(2), before_2 + 1) << "every glide under way lands";
  EXPECT_FALSE(p.h.shown("glide_skip"));
  // A later glide takes its own time again.
  EXPECT_GT(p.frames_to_glide(1, 20), 9);
}

TEST(GlideSkip, WithoutTheSettingTheBoardKeepsItsTaps) {
  Paced p(ComputerPace::AsWritten, /*tap_skips=*/false);
  p.h.scene().move(1, 14);
  for (int i = 0; i < 10; ++i) {
    p.h.frames(1);
    ASSERT_FALSE(p.h.shown("glide_skip"));
  }
  EXPECT_TRUE(p.h.app->screen()->tree().can_press(p.h.element("tile_hit[3]")));
}

}  // namespace
}  // namespace souk
