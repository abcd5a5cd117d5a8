#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace souk {

void Routine::promise_type::unhandled_exception() noexcept {
  // Game operations never throw; an exception escaping a routine is a programming error.
  std::fputs("souk: exception escaped a timed routine\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineRunner::~RoutineRunner() { clear(); }

void RoutineRunner::clear() {
  // Newest first, so a child's frame goes before the parent that waits for it.
  std::vector<Entry> doomed;
  doomed.swap(entries_);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    if (it->handle) it->handle.destroy();
  }
}

RoutineId RoutineRunner::start(Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  const RoutineId id = next_id_++;
  h.promise().runner = this;
  h.promise().id = id;
  entries_.push_back(Entry{id, h});
  resume(h);
  // A routine that ended within its first step leaves a null entry, swept by the next tick:
  // erasing here would shift the entries of a tick that may be running.
  if (h.promise().finished) finish(entries_.size() - 1 - count_after(id));
  return id;
}

std::size_t RoutineRunner::count_after(RoutineId id) const {
  std::size_t n = 0;
  for (auto it = entries_.rbegin(); it != entries_.rend() && it->id != id; ++it) ++n;
  return n;
}

void RoutineRunner::resume(Routine::Handle h) {
  const RoutineId outer = current_;
  current_ = h.promise().id;
  h.resume();
  current_ = outer;
}

void RoutineRunner::finish(std::size_t index) {
  Entry& e = entries_[index];
  const RoutineId id = e.id;
  e.handle.destroy();
  e.handle = {};
  release_waiters_of(id);
}

void RoutineRunner::release_waiters_of(RoutineId id) {
  for (Entry& other : entries_) {
    if (!other.handle) continue;
    auto& p = other.handle.promise();
    if (p.waiting_for == id) {
      // Resume in the frame after the one in which the awaited routine ended.
      p.waiting_for = 0;
      p.wake_at = clock_.now;
      p.suspended_frame = clock_.frame;
    }
  }
}

void RoutineRunner::tick() {
  // Entries started during this tick are appended and are first resumed by the next tick,
  // because their pause began in this frame.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Routine::Handle h = entries_[i].handle;
    if (!h) continue;
    auto& p = h.promise();
    if (p.waiting_for != 0) continue;
    if (p.suspended_frame >= clock_.frame || clock_.now < p.wake_at) continue;
    resume(h);
    if (p.finished) finish(i);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

void RoutineRunner::stop(RoutineId id) {
  if (id == 0 || id == current_) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id && entries_[i].handle) {
      finish(i);
      // Compacting here would disturb an ongoing tick's indices; a null entry is skipped and
      // swept at the end of the next tick.
      return;
    }
  }
}

std::size_t RoutineRunner::size() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& e) { return e.handle != nullptr; }));
}

std::optional<Micros> RoutineRunner::next_wake() const {
  std::optional<Micros> earliest;
  for (const Entry& e : entries_) {
    if (!e.handle) continue;
    const auto& p = e.handle.promise();
    if (p.waiting_for != 0) continue;
    if (!earliest || p.wake_at < *earliest) earliest = p.wake_at;
  }
  return earliest;
}

bool RoutineRunner::running(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const Entry& e) { return e.id == id && e.handle; });
}

void PauseAwaiter::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  const FrameClock& clock = p.runner->clock();
  p.wake_at = clock.now + duration;
  p.suspended_frame = clock.frame;
}

bool UntilEndedAwaiter::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  if (!p.runner->running(id)) return false;  // already over: go on without a pause
  p.waiting_for = id;
  return true;
}

}  // namespace souk
