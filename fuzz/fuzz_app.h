// A whole game on headless parts for the fuzz targets, as the tests' harness builds one: a
// virtual clock, an in-memory store, a seeded random source, silent audio, adverts that never
// load and an online probe. Diagnostic lines are counted, not kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/application.h"
#include "platform/config.h"
#include "backends/headless/headless.h"

namespace souk::fuzz {

// Where the shipped layouts are.
std::string shipped_layout_dir();

class CountingLog : public Log {
 public:
  void write(LogLevel, std::string_view) override { ++lines; }
  std::size_t lines = 0;
};

class FuzzApp : public HeadlessParts {
 public:
  // Throws LayoutError, as the application does, for a layout that does not pass its checks.
  explicit FuzzApp(const std::string& layout_dir = shipped_layout_dir());

  Application& app() { return *app_; }
  // Runs frames of 0.02 s until `seconds` have passed or the app has quit.
  void run_seconds(double seconds);
  // Presses `control` in one frame when a person could press it now; false otherwise.
  bool press_if_possible(std::string_view control);
  // Loads the game screen as the main menu's start control does, and runs its first frame.
  void open_game_screen();

  CountingLog counting_log;

 private:
  std::unique_ptr<Application> app_;
};

}  // namespace souk::fuzz
