// A whole game on headless parts, for the benchmarks: the virtual clock, a seeded random source,
// silent audio, adverts that never load and an online probe. The store is an in-memory one
// unless the benchmark brings its own (the on-disk store, for saves and loads).
#pragma once

#include <memory>
#include <string_view>

#include "runtime/application.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "backends/headless/headless.h"
#include "screen/scene.h"

namespace souk::bench {

inline constexpr Micros kFrame = 20000;      // 0.02 s, as the headless driver runs
inline constexpr Micros kSettle = 4000000;   // a frame long enough to end every pause and glide

class BenchApp : public HeadlessParts {
 public:
  explicit BenchApp(SettingsStore* own_store = nullptr);

  Application& app() { return *app_; }
  GameManager& game() { return app_->game(); }
  // The game screen's controller; null elsewhere.
  Scene* scene();
  // An element of the current screen; null for an unknown name.
  Element* element(std::string_view name);

  void frames(int n, Micros dt = kFrame);
  // Presses a control as a person would, in one frame; false when it could not be pressed.
  bool press(std::string_view control);
  // From the main menu to a dealt match whose loading panel is gone; false if that failed.
  bool start_match();
  // Runs frames until the turn is the human's again: the play panel up, the waiting panel down.
  // False when that did not happen within `max_frames`.
  bool run_until_human_turn(int max_frames = 2000);
  // Ends every pause and glide at once, with a few long frames, so that the next measurement
  // starts from a quiet screen.
  void settle() { frames(3, kSettle); }

 private:
  std::unique_ptr<Application> app_;
};

}  // namespace souk::bench
