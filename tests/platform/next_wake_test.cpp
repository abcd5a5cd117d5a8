// When the frame loop may sleep: the earliest deadline of a runner's routines, and of a whole
// application (a pending screen load, a gliding token).
#include <gtest/gtest.h>

#include "platform/routine.h"
#include "support/harness.h"

namespace souk {
namespace {

class NextWakeTest : public ::testing::Test {
 protected:
  void frame(double dt = 0.02) {
    clock.advance(seconds_to_micros(dt));
    runner.tick();
  }
  Routine pauser(float seconds) { co_await pause_seconds(seconds); }
  Routine frame_waiter(int frames) {
    for (int i = 0; i < frames; ++i) co_await next_frame();
  }
  Routine parent_of(float child_seconds, float after) {
    const RoutineId child = runner.start(pauser(child_seconds));
    co_await until_ended(child);
    co_await pause_seconds(after);
  }

  FrameClock clock;
  RoutineRunner runner{clock};
};

TEST_F(NextWakeTest, NothingToWaitForWithoutRoutines) {
  EXPECT_FALSE(runner.next_wake().has_value());
  frame();
  runner.start(pauser(0.0f));
  frame();  // the zero pause ends here, and with it the routine
  EXPECT_FALSE(runner.next_wake().has_value());
}

TEST_F(NextWakeTest, EarliestEndOfAPauseAmongRoutines) {
  frame();  // t = 0.02
  runner.start(pauser(2.0f));
  runner.start(pauser(0.5f));
  runner.start(pauser(1.0f));
  ASSERT_TRUE(runner.next_wake().has_value());
  EXPECT_EQ(*runner.next_wake(), seconds_to_micros(0.52));
  // Frames before the deadline leave it where it is; the routine due first wakes exactly there.
  while (clock.now < seconds_to_micros(0.52)) {
    EXPECT_EQ(*runner.next_wake(), seconds_to_micros(0.52));
    frame();
  }
  EXPECT_EQ(*runner.next_wake(), seconds_to_micros(1.02));
}

TEST_F(NextWakeTest, ARoutineWaitingOneFrameAsksForTheNextFrame) {
  frame();
  runner.start(pauser(5.0f));
  runner.start(frame_waiter(3));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(runner.next_wake().has_value());
    EXPECT_LE(*runner.next_wake(), clock.now) << "frame " << i;
    frame();
  }
  // The frame waiter has ended; only the long pause is left.
  EXPECT_EQ(*runner.next_wake(), seconds_to_micros(5.02));
}

TEST_F(NextWakeTest, ARoutineWaitingForAnotherCountsOnlyOnceReleased) {
  frame();  // t = 0.02
  runner.start(parent_of(0.3f, 1.0f));
  // The parent waits for its child: only the child's pause is a deadline (the parent's own wake
  // time is stale until the child releases it).
  EXPECT_EQ(*runner.next_wake(), seconds_to_micros(0.32));
  while (runner.next_wake() && *runner.next_wake() > clock.now) frame();
  // The child ended in this frame: the parent goes on in the next one.
  EXPECT_EQ(runner.size(), 1u);
  EXPECT_LE(*runner.next_wake(), clock.now);
  frame();
  EXPECT_EQ(*runner.next_wake(), clock.now + seconds_to_micros(1.0));
}

TEST(ApplicationNextWakeTest, FollowsScreenLoadsGlidesAndIdleScreens) {
  testing::Harness h;
  // Before the first frame the main menu is still to be loaded: at once.
  ASSERT_TRUE(h.app->next_wake().has_value());
  EXPECT_LE(*h.app->next_wake(), h.app->clock().now);
  h.frames(5);
  // Once the menu's connectivity probe has answered, nothing is due for a long while (the next
  // periodic probe): the loop may sleep.
  ASSERT_TRUE(h.app->next_wake().has_value());
  EXPECT_GT(*h.app->next_wake(), h.app->clock().now + seconds_to_micros(60.0));

  h.start_match();
  h.wait(3.0);  // past the loading cover and the first probes
  h.press("btn_play");
  // The human's token glides now: the loop must keep frames coming while it does.
  bool glided = false;
  for (int i = 0; i < 200 && !glided; ++i) {
    const Vec2 before = h.element("Players[0]").token()->position;
    h.frames(1);
    const Vec2 after = h.element("Players[0]").token()->position;
    if (before.x != after.x || before.y != after.y) {
      glided = true;
      ASSERT_TRUE(h.app->next_wake().has_value());
      EXPECT_LE(*h.app->next_wake(), h.app->clock().now);
    }
  }
  EXPECT_TRUE(glided);
}

}  // namespace
}  // namespace souk
