// Timed routines: C++20 coroutines resumed by a per-component runner on the frame loop.
//
// A routine is a coroutine returning `Routine`. It does not run when called; handing it to
// `RoutineRunner::start` runs its first step at once, before `start` returns. It may then pause:
//
//   co_await pause_seconds(0.2f);   // resumes in the first frame whose time is at or past the end
//   co_await next_frame();          // resumes in the next frame (same as a pause of 0 s)
//   co_await until_ended(id);       // resumes in the frame after routine `id` has ended; no pause
//                                   // at all when it has already ended
//
// A pause begun in frame F never ends before frame F+1. A routine started during a tick is first
// resumed by the next tick. Routines resume in the order they were started. Destroying the runner
// destroys every suspended routine, newest first; nothing of theirs runs afterwards.
//
// Rules that keep g++ 12 out of its coroutine bugs: coroutine parameters by value, no capturing
// coroutine lambdas, `co_await` only as a statement of its own or `auto x = co_await ...;`, and the
// awaiters below are trivially destructible.
#pragma once

#include <coroutine>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace souk {

class RoutineRunner;
using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    RoutineRunner* runner = nullptr;
    RoutineId id = 0;
    // What the routine waits for while suspended.
    Micros wake_at = 0;                 // earliest clock time to resume
    std::uint64_t suspended_frame = 0;  // never resumed in this frame or earlier
    RoutineId waiting_for = 0;          // a routine that must end first (0: none)
    bool finished = false;

    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }
  Handle handle_{};
};

// Owns and resumes the routines of one component. It reads the time from the frame clock it was
// given, which the frame loop advances before calling `tick`.
class RoutineRunner {
 public:
  explicit RoutineRunner(const FrameClock& clock) : clock_(clock) {}
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine's first step now. Returns its id (never 0). An empty routine yields 0.
  RoutineId start(Routine routine);

  // Resumes, in start order, every routine whose wait is over in the current frame.
  // Must not be called from inside one of this runner's routines.
  void tick();

  // Ends a suspended routine at once; its frame is destroyed and anything waiting for it resumes
  // in the next frame. Ignored for an unknown or ended id and for the routine that is running.
  void stop(RoutineId id);

  // Destroys every routine, newest first. Must not be called from inside one of them.
  void clear();

  bool running(RoutineId id) const;
  // Routines started and not yet ended.
  std::size_t size() const;
  // When the earliest routine may resume, for a frame loop that sleeps while nothing is due: the
  // earliest end of a pause among the routines that do not wait for another routine. A time at or
  // before the clock's current time means "the next frame" (a routine waits one frame, or its
  // pause is already over). Nothing when no routine waits on time: none is running, or every one
  // waits for another routine to end.
  std::optional<Micros> next_wake() const;
  const FrameClock& clock() const { return clock_; }

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle handle;
  };
  void resume(Routine::Handle h);
  void finish(std::size_t index);
  void release_waiters_of(RoutineId id);
  std::size_t count_after(RoutineId id) const;

  const FrameClock& clock_;
  std::vector<Entry> entries_;  // in start order
  RoutineId next_id_ = 1;
  RoutineId current_ = 0;
};

// --- awaiters (trivially destructible, made by the factory functions) ---

struct PauseAwaiter {
  Micros duration;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct UntilEndedAwaiter {
  RoutineId id;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds are the game's single-precision durations; they are rounded to whole microseconds.
inline PauseAwaiter pause_seconds(float seconds) { return PauseAwaiter{seconds_to_micros(seconds)}; }
inline PauseAwaiter next_frame() { return PauseAwaiter{0}; }
inline UntilEndedAwaiter until_ended(RoutineId id) { return UntilEndedAwaiter{id}; }

}  // namespace souk
