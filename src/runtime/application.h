// The application: owns the one match state, the platform parts it was given and the current
// screen, and runs the frame loop one frame at a time.
//
// One frame of duration dt, in this order:
//   1. the clock advances by dt;
//   2. input: the back-key state is set, pressed controls run their operations in the order
//      pressed, callbacks from other threads are applied;
//   3. per-frame handlers of the screen's components, in layout order;
//   4. timed routines whose pause has ended resume;
//   5. physics: pending token moves are carried to the tokens;
//   6. a screen load asked for during the frame takes place (the first frame loads screen 0);
// The window draws after `run_frame` returns.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/game_manager.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/platform_parts.h"
#include "platform/screens.h"
#include "screen/component.h"
#include "screen/screen.h"

namespace souk {

struct FrameInput {
  bool back = false;
  std::vector<std::string> presses;  // control names, in the order pressed
};

class Application : public ScreenHost {
 public:
  // Loads and checks both screens' layouts from `layout_dir`; throws LayoutError for a bad one.
  Application(PlatformParts parts, Config config, std::string layout_dir);
  ~Application() override;

  void run_frame(Micros dt, const FrameInput& input = {});

  GameManager& game() { return game_; }
  Screen* screen() { return screen_.get(); }
  const FrameClock& clock() const { return clock_; }
  const Config& config() const { return config_; }
  bool has_quit() const { return quit_; }
  // For a frame loop that sleeps while nothing is due (the window): when the next frame must run
  // at the latest, as a clock time. At or before `clock().now` means the very next frame: a
  // screen load is pending, or a routine waits one frame (a token glide does so until its token
  // arrives). Nothing when only input can change anything.
  std::optional<Micros> next_wake() const;
  // Called with each element tree before its screen's creation handlers run, and with the
  // screen number once it is loaded.
  std::function<void(ElementTree&)> on_tree_created;
  std::function<void(int)> on_screen_loaded;
  std::function<void()> on_quit;

  // ScreenHost
  void load_screen(int number) override;
  void quit() override;
  bool back_pressed() const override { return back_; }
  int current_screen() const override { return screen_ ? screen_->number() : -1; }

  // The game is going away without the player's say (a close request, a signal, a hidden page):
  // the current screen's components hand the store what the player would lose; on the game
  // screen an open match is saved as Save and Exit saves it, its flag included, and a Save and
  // Exit in its pause has its flag written now. Nothing when no match is open. Never waits.
  void keep_match_for_next_start();

  static std::string layout_file(const std::string& layout_dir, int screen);
  static ComponentFactory default_factory();

 private:
  std::unique_ptr<Screen> build_screen(int number);
  void switch_screen();

  FrameClock clock_;
  GameManager game_;
  RunChoices run_;
  Config config_;
  std::string layout_dir_;
  Services services_;  // the platform parts given, with what the application holds
  ComponentFactory factory_;
  std::unique_ptr<Screen> screen_;
  int pending_screen_ = kMainMenuScreen;
  bool back_ = false;
  bool quit_ = false;
};

}  // namespace souk
