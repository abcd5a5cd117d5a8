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
#include <initializer_list>
#include <map>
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
#include "screen/layout.h"
#include "screen/screen.h"

namespace souk {

struct FrameInput {
  bool back = false;
  std::vector<std::string> presses{};  // control names, in the order pressed
  // After the presses, for the field taking text (ElementTree::text_entry): the characters
  // erased from its end, then the text typed.
  std::string typed{};
  int erased = 0;
};

class Application : public ScreenHost {
 public:
  // Loads and checks both screens' layouts from `layout_dir`, in every shape it lays them out in
  // (LayoutShapes: shapes.json): each against its controllers, and each shape's against the
  // default shape's (the same elements); throws LayoutError for a bad one. Starts in the
  // default shape, or in `start_shape` when it names one (an unknown name is the default). With
  // `every_shape_now` false only the start shape's menu layout is checked now, against its
  // controllers; the start shape's game screen layout (the larger) before that screen is first
  // built, and the default shape's, the start shape's against them, and every other shape's
  // when another shape is first taken or at `check_every_shape`: a window checks the menu it
  // opens on on its way to the first frame, and the rest right after it.
  Application(PlatformParts parts, Config config, std::string layout_dir, bool every_shape_now = true,
              const std::string& start_shape = {});
  ~Application() override;

  void run_frame(Micros dt, const FrameInput& input = {});

  GameManager& game() { return game_; }
  // What this run has chosen for its screens (component.h): the table of the next match and
  // the like.
  RunChoices& run_choices() { return run_; }
  Screen* screen() { return screen_.get(); }
  const FrameClock& clock() const { return clock_; }
  const Config& config() const { return config_; }
  // What the player chose for the rest of this run (the table of the next match among them).
  const RunChoices& run_choices() const { return run_; }
  bool has_quit() const { return quit_; }
  // For a frame loop that sleeps while nothing is due (the window): when the next frame must run
  // at the latest, as a clock time. At or before `clock().now` means the very next frame: a
  // screen load is pending, or a routine waits one frame (a token glide does so until its token
  // arrives). Nothing when only input can change anything.
  std::optional<Micros> next_wake() const;
  // Called with each element tree before its screen's creation handlers run, and with the
  // screen number once it is loaded.
  std::function<void(ElementTree&)> on_tree_created;
  // Called with each screen once its components exist, before their creation handlers run: to
  // listen to the game screen's match events (Screen::find_component<Scene>).
  std::function<void(Screen&)> on_screen_built;
  std::function<void(int)> on_screen_loaded;
  std::function<void()> on_quit;

  // ScreenHost
  void load_screen(int number) override;
  void quit() override;
  // The person asked to close the game: what they would lose is handed to the store as
  // keep_match_for_next_start hands it, and the app quits once the store has kept all of it (at
  // once when nothing was handed over). Frames go on meanwhile. A refusal, or no answer within
  // kCloseWaitSeconds of the frame clock (told as Busy), keeps the app on: each component of
  // the screen is told (Component::tell_leaving_refused), and the person may ask again or
  // leave without it. A request while one waits for its answer changes nothing.
  void request_close() override;
  static constexpr double kCloseWaitSeconds = 3.0;
  // A close request waits for the store's answer.
  bool closing() const { return closing_.has_value(); }
  bool back_pressed() const override { return back_; }
  int current_screen() const override { return screen_ ? screen_->number() : -1; }

  // The game is going away without the player's say (a close request, a signal, a hidden page):
  // the current screen's components hand the store what the player would lose; on the game
  // screen an open match is saved as Save and Exit saves it, its flag included, and a Save and
  // Exit in its pause has its flag written now. Nothing when no match is open. Never waits.
  // Returns the tickets of the groups handed over (none when there was nothing to keep).
  std::vector<WriteTicket> keep_match_for_next_start();

  static ComponentFactory default_factory();

  // The shapes the screens are laid out in; the current one decides where everything on the
  // screen is drawn (headless runs stay in the default one unless told otherwise).
  const LayoutShapes& shapes() const { return shapes_; }
  const std::string& shape() const { return shape_->name; }
  // Lays the screens out in the shape called `name` from now on. The screen on display takes
  // that shape's geometry and styles at once (ElementTree::take_shape); it is not loaded again,
  // so its match, routines, glides, panels and focus go on untouched. Screens loaded later are
  // built from that shape's files. False for an unknown shape, and nothing changes. Throws
  // LayoutError for a shape whose layouts were not checked yet and are bad.
  bool set_shape(const std::string& name);
  // Checks the layouts of every shape not checked yet; throws LayoutError for a bad one.
  void check_every_shape();
  // The same checks a piece at a time, for a frame loop that must not hold its thread for all of
  // them at once: the next layout file (the start shape's game screen layout first, then the
  // default shape's, then each other shape's, a screen at a time), in the order
  // `check_every_shape` takes them. Returns whether any was left to check; once it returns false
  // every shape is checked. Throws LayoutError for a bad one, as `check_every_shape` does.
  bool check_next_shape();

 private:
  // The layout file of `screen` in `shape`; throws LayoutError when the shape has none.
  std::string layout_file(const LayoutShape& shape, int screen) const;
  Layout load_layout(const LayoutShape& shape, int screen) const;
  void check_shape(const LayoutShape& shape);
  // The start shape's game screen layout, when it is still to be checked against its
  // controllers (see the constructor); once.
  void finish_start_check();
  // The default shape's layouts checked against their controllers, and what they hold kept as
  // the reference every other shape's must hold alike; once.
  void check_reference();
  // One screen of the default shape's not yet in the reference, checked and added to it; false
  // when none was left.
  bool check_reference_screen();
  // One screen of `shape` not yet checked, checked against the reference (which must be whole);
  // false when none was left.
  bool check_shape_screen(const LayoutShape& shape);
  // Whether that screen's layout in that shape passed its checks (its geometry is kept).
  bool checked(const LayoutShape& shape, int screen) const;
  // The layouts of `screens` in `shape` (both screens unless told) checked against `reference`
  // (when given) and their controllers, their geometry kept once they passed; returns what they
  // hold. With `keep_for_first_screens` a copy of each is kept for the first build of its screen.
  std::map<int, LayoutContents> check_layouts(const LayoutShape& shape,
                                              const std::map<int, LayoutContents>* reference,
                                              bool keep_for_first_screens,
                                              std::initializer_list<int> screens = {kMainMenuScreen,
                                                                                    kGameScreen});
  std::unique_ptr<Screen> build_screen(int number);
  void switch_screen();
  // Collects the store's answer to a close request; quits, or tells the screen it cannot.
  void follow_close();

  struct Closing {
    std::vector<WriteTicket> tickets;
    Micros answer_by;
  };

  FrameClock clock_;
  GameManager game_;
  RunChoices run_;
  Preferences prefs_;
  GlideState glides_;
  Config config_;
  std::string layout_dir_;
  LayoutShapes shapes_;
  const LayoutShape* shape_ = nullptr;
  // Every checked shape's geometry of every screen: by shape name, then screen number; and what
  // the default shape's layouts hold, which every other shape's must hold alike.
  std::map<std::string, std::map<int, ElementTree::Geometry>, std::less<>> geometry_;
  std::map<int, LayoutContents> reference_;
  // A shape checked against its controllers before the reference was read (the start shape),
  // with what its layouts hold, until it is compared with the reference.
  std::map<std::string, std::map<int, LayoutContents>, std::less<>> not_yet_compared_;
  // The start shape's layouts as read for the check, each used once for its screen's first build
  // while the application is still in that shape.
  std::map<int, Layout> first_layouts_;
  // The start shape whose game screen layout is still to be checked, or nothing.
  const LayoutShape* start_game_unchecked_ = nullptr;
  // Set once every shape's layouts passed (and the reference let go).
  bool every_shape_checked_ = false;
  Services services_;  // the platform parts given, with what the application holds
  ComponentFactory factory_;
  std::unique_ptr<Screen> screen_;
  int pending_screen_ = kMainMenuScreen;
  bool back_ = false;
  bool quit_ = false;
  std::optional<Closing> closing_;
};

}  // namespace souk
