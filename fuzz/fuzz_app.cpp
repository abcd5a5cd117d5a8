/*
 * Steps one Application through fixed frames on its own clock, so waits, presses and screen loads
 * all advance the game by run_frame.
 */
#include "fuzz_app.h"

#include "platform/clock.h"
#include "platform/screens.h"

namespace souk::fuzz {

namespace {
constexpr Micros kFrame = 20000;
}

std::string shipped_layout_dir() { return std::string(SOUK_ASSET_DIR) + "/layout"; }

// counting_log is declared before app_, so it is destroyed after the application that was given
// its address.
FuzzApp::FuzzApp(const std::string& layout_dir)
    : app_(std::make_unique<Application>(parts({.log = &counting_log}), Config{}, layout_dir)) {}

void FuzzApp::run_seconds(double seconds) {
  // Frames are never cut short: 0.05 s takes three and ends at 0.06 s.
  const Micros end = app_->clock().now + seconds_to_micros(seconds);
  while (app_->clock().now < end && !app_->has_quit()) app_->run_frame(kFrame);
}

bool FuzzApp::press_if_possible(std::string_view control) {
  if (!app_->screen() || app_->has_quit()) return false;
  const Element* e = app_->screen()->tree().find(control);
  // Refused presses return before run_frame, so they use no game time.
  if (!e || !app_->screen()->tree().can_press(*e)) return false;
  FrameInput input;
  input.presses.emplace_back(control);
  app_->run_frame(kFrame, input);
  return true;
}

void FuzzApp::open_game_screen() {
  if (!app_->screen()) app_->run_frame(kFrame);  // the first frame loads the main menu
  app_->load_screen(kGameScreen);
  app_->run_frame(kFrame);
}

}  // namespace souk::fuzz
