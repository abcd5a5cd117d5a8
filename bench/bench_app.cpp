/*
 * Drives a headless Application one frame at a time, so a benchmark can look up elements, press
 * controls and wait for game states. All waiting is done by running frames under a fixed cap, so a
 * state that never comes ends in false instead of a hang.
 */
#include "bench_app.h"

#include <string>

namespace souk::bench {

BenchApp::BenchApp(SettingsStore* own_store) {
  app_ = std::make_unique<Application>(parts({.store = own_store}), Config{},
                                       std::string(SOUK_ASSET_DIR) + "/layout");
}

Scene* BenchApp::scene() { return app_->screen() ? app_->screen()->find_component<Scene>() : nullptr; }

Element* BenchApp::element(std::string_view name) {
  return app_->screen() ? app_->screen()->tree().find(name) : nullptr;
}

void BenchApp::frames(int n, Micros dt) {
  for (int i = 0; i < n; ++i) app_->run_frame(dt);
}

bool BenchApp::press(std::string_view control) {
  // With no screen up yet there is no tree to search, so one frame runs first.
  if (!app_->screen()) frames(1);
  const Element* e = element(control);
  if (!e || !app_->screen()->tree().can_press(*e)) return false;
  FrameInput input;
  input.presses.emplace_back(control);
  app_->run_frame(kFrame, input);
  return true;
}

bool BenchApp::start_match() {
  if (!press("btn_start")) return false;
  for (int i = 0; i < 100 && !scene(); ++i) frames(1);
  // Looked up only once the Scene exists, because element() searches the current screen alone.
  Element* loading = element("loadingpanel");
  for (int i = 0; i < 500 && loading && loading->shown(); ++i) frames(1);
  return scene() && loading && !loading->shown();
}

bool BenchApp::run_until_human_turn(int max_frames) {
  Element* play = element("PlayPanel");
  Element* wait = element("waitpanel");
  if (!play || !wait) return false;
  for (int i = 0; i < max_frames; ++i) {
    if (play->shown() && !wait->shown()) return true;
    frames(1);
  }
  // The loop tests before each frame, so the result of the last frame is still unchecked here.
  return play->shown() && !wait->shown();
}

}  // namespace souk::bench
