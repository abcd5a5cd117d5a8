// The game in its window: real platform parts around the application, and the frame loop that
// follows the display while something moves and sleeps while nothing does.
#pragma once

#include <string>

namespace souk {

struct WindowOptions {
  std::string data_dir;     // "" for the default data directory
  std::string config_path;  // "" for the built-in defaults
  std::string layout_dir;   // where menu.json and game.json are
};

// Runs until the person quits (the main menu's back key, closing the window, SIGTERM).
// Returns the process exit status: 0, or 1 when the game cannot start (no display, no font, an
// unusable data directory, a bad configuration or layout file), with one line on standard error.
int run_window(const WindowOptions& options);

}  // namespace souk
