// A whole application on headless platform parts, for tests: a virtual clock, an in-memory
// store, a captured log, a scripted random source. Every test makes its own, so tests never
// share match state. The parts are the harness's own members (`h.store`, `h.random`, ...); a
// harness of a test's own that puts one of its own in their place builds `app` again with
// `parts({.store = &mine})`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/application.h"
#include "platform/config.h"
#include "backends/headless/headless.h"
#include "screen/scene.h"

namespace souk::testing {

// Records every element change, with the frame clock's time, as one line of text such as
// "0.140 show loadingpanel" or "0.140 text txt_mymoney 300".
class EventRecorder : public ScreenObserver {
 public:
  explicit EventRecorder(const FrameClock& clock) : clock_(clock) {}
  void on_shown_changed(const Element& e, bool shown) override;
  void on_text(const Element& e, const std::string& text, bool shaped) override;
  void on_picture(const Element& e, const std::string& picture) override;
  void on_tint(const Element& e, Rgba tint) override;
  void on_sound(const Element& e) override;
  void on_glide(int seat, Vec2 to, float facing) override;
  void on_arrive(int seat, Vec2 at) override;
  std::vector<std::string> events;
  // The events whose text contains `needle`.
  std::vector<std::string> matching(const std::string& needle) const;

 private:
  void add(const std::string& what);
  const FrameClock& clock_;
};

class Harness : public HeadlessParts {
 public:
  explicit Harness(std::string layout_dir = std::string(SOUK_ASSET_DIR) + "/layout");

  // Runs frames of `dt` seconds until at least `seconds` have passed.
  void wait(double seconds, double dt = 0.02);
  void frames(int n, double dt = 0.02);
  // Presses a control in one frame; fails the test when a person could not press it.
  void press(const std::string& control, double dt = 0.02);
  void back(double dt = 0.02);
  // From the main menu to a dealt match on the game screen.
  void start_match();

  Scene& scene();  // the game screen's controller; fails the test elsewhere
  GameManager& game() { return app->game(); }
  Element& element(const std::string& name);
  std::string text(const std::string& name) { return element(name).displayed_text(); }
  bool shown(const std::string& name) { return element(name).shown(); }
  double now() const { return micros_to_seconds(app->clock().now); }
  // Log lines written since the last call.
  std::vector<std::string> take_log();

  std::unique_ptr<Application> app;
  std::unique_ptr<EventRecorder> recorder;

 private:
  std::size_t log_seen_ = 0;
};

// Every entry of `from` written into `to`: the next run's store, as the last run left it.
void copy_store(SettingsStore& from, SettingsStore& to);

// The control the person on turn presses next, or "" when none can be pressed
// (the game is busy): buys a city when that leaves more than 150, pays a debt by selling, gives
// up when nothing is left to sell, and otherwise leaves prison, closes the luck card, passes a
// city or rolls. The result panel is left as it is.
std::string next_press_of_a_buyer(Harness& h);

}  // namespace souk::testing
