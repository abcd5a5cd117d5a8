#include "platform/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace souk {
namespace {

// A frame loop in miniature: one runner on a clock advanced by whole frames, with a log of what
// each routine did and when.
class RoutineTest : public ::testing::Test {
 protected:
  void frame(double dt = 0.02) {
    clock.advance(seconds_to_micros(dt));
    runner.tick();
  }
  void note(const std::string& what) {
    log.push_back("f" + std::to_string(clock.frame) + " " + what);
  }

  Routine pauser(std::string name, float seconds) {
    note(name + " begins");
    co_await pause_seconds(seconds);
    note(name + " ends");
  }
  Routine instant(std::string name) {
    note(name + " runs");
    co_return;
  }
  Routine one_frame(std::string name) {
    note(name + " begins");
    co_await next_frame();
    note(name + " ends");
  }
  Routine parent_of(std::string name, float child_seconds) {
    note(name + " begins");
    const RoutineId child = runner.start(pauser(name + ".child", child_seconds));
    co_await until_ended(child);
    note(name + " after child");
    co_await pause_seconds(0.1f);
    note(name + " ends");
  }
  Routine parent_of_instant(std::string name) {
    note(name + " begins");
    const RoutineId child = runner.start(instant(name + ".child"));
    co_await until_ended(child);
    note(name + " ends");
  }
  Routine starter(std::string name) {
    note(name + " begins");
    co_await next_frame();
    note(name + " spawns");
    runner.start(one_frame(name + ".spawned"));
  }

  FrameClock clock;
  RoutineRunner runner{clock};
  std::vector<std::string> log;
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
  runner.start(pauser("a", 1.0f));
  ASSERT_EQ(log, (std::vector<std::string>{"f0 a begins"}));
  EXPECT_EQ(runner.size(), 1u);
}

TEST_F(RoutineTest, PauseEndsInFirstFrameAtOrPastItsEnd) {
  frame();  // f1 at 0.02
  runner.start(pauser("a", 0.1f));
  for (int i = 0; i < 10; ++i) frame();
  // Begun at 0.02, due at 0.12: frame 6 is at exactly 0.12 with integer microseconds.
  EXPECT_EQ(log, (std::vector<std::string>{"f1 a begins", "f6 a ends"}));
  EXPECT_EQ(runner.size(), 0u);
}

TEST_F(RoutineTest, ZeroPauseStillWaitsForTheNextFrame) {
  frame();
  runner.start(pauser("a", 0.0f));
  EXPECT_EQ(log.size(), 1u);
  frame();
  EXPECT_EQ(log.back(), "f2 a ends");
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
  runner.start(one_frame("x"));
  runner.start(one_frame("y"));
  runner.start(one_frame("z"));
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"f0 x begins", "f0 y begins", "f0 z begins", "f1 x ends",
                                           "f1 y ends", "f1 z ends"}));
}

TEST_F(RoutineTest, ParentResumesInTheFrameAfterItsChildEnds) {
  frame();  // f1 at 0.02
  runner.start(parent_of("p", 0.04f));
  for (int i = 0; i < 12; ++i) frame();
  // Child due at 0.06 (f3), parent resumes at f4 and pauses 0.1 s to 0.18 (f9).
  EXPECT_EQ(log, (std::vector<std::string>{"f1 p begins", "f1 p.child begins", "f3 p.child ends",
                                           "f4 p after child", "f9 p ends"}));
}

TEST_F(RoutineTest, ChildThatEndsInItsFirstStepCausesNoPause) {
  frame();
  runner.start(parent_of_instant("p"));
  EXPECT_EQ(log, (std::vector<std::string>{"f1 p begins", "f1 p.child runs", "f1 p ends"}));
  EXPECT_EQ(runner.size(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringATickIsFirstResumedByTheNextTick) {
  runner.start(starter("s"));
  frame();  // s spawns a routine inside this tick
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"f0 s begins", "f1 s spawns", "f1 s.spawned begins",
                                           "f2 s.spawned ends"}));
}

TEST_F(RoutineTest, StopEndsARoutineAndReleasesItsWaiter) {
  frame();
  runner.start(parent_of("p", 10.0f));
  // The child is the second routine started: id 2.
  ASSERT_TRUE(runner.running(2));
  runner.stop(2);
  EXPECT_FALSE(runner.running(2));
  frame();
  EXPECT_EQ(log.back(), "f2 p after child");
}

TEST_F(RoutineTest, TenFramesOfTenMillisecondsEndATenthOfASecondPause) {
  runner.start(pauser("a", 0.1f));
  for (int i = 0; i < 10; ++i) frame(0.01);
  EXPECT_EQ(log.back(), "f10 a ends");  // doubles would end it a frame late
}

// Destroying a runner destroys suspended frames, so their locals are destroyed and nothing of
// theirs runs afterwards.
struct Witness {
  int* destroyed;
  ~Witness() { ++*destroyed; }
};

Routine holds_witness(int* destroyed, bool* resumed) {
  Witness w{destroyed};
  co_await pause_seconds(1.0f);
  *resumed = true;
}

TEST(RoutineRunnerLifetime, DestroyingTheRunnerDestroysSuspendedRoutines) {
  FrameClock clock;
  int destroyed = 0;
  bool resumed = false;
  {
    RoutineRunner runner(clock);
    runner.start(holds_witness(&destroyed, &resumed));
    runner.start(holds_witness(&destroyed, &resumed));
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(resumed);
}

TEST(RoutineRunnerLifetime, AnUnstartedRoutineIsDestroyedWithoutRunning) {
  int destroyed = 0;
  bool resumed = false;
  { Routine r = holds_witness(&destroyed, &resumed); }
  EXPECT_EQ(destroyed, 0);  // its body never began, so the witness was never made
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace souk
