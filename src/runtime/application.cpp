/*
 * Turns layout files into running screens, proves those files usable beforehand, and steers screen
 * switches and the closing of the game. A layout is checked by trial: it is built once as a
 * throwaway screen through the component factory, and its geometry is kept as the mark that it
 * passed. What the default shape holds is the reference for the other shapes, so the checks keep
 * an order: the start shape's game screen, then the reference, then the rest. A screen load is
 * noted when asked for and carried out at the end of run_frame, which also follows a close request
 * until it is settled.
 */
#include "runtime/application.h"

#include "ads/ads_component.h"
#include "menu/how_to_play.h"
#include "menu/main_menu.h"
#include "menu/settings_page.h"
#include "menu/statistics_page.h"
#include "menu/table_setup.h"
#include "net/connectivity.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "present/presenter.h"
#include "present/result_art.h"
#include "present/result_chart.h"
#include "present/sound_toggle.h"
#include "screen/city_dialog.h"
#include "screen/exit_dialog.h"
#include "screen/hand_off_card.h"
#include "screen/layout.h"
#include "screen/prison_dialog.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "turn/glide_skip.h"
#include "turn/own_notes.h"
#include "turn/tile_hint.h"

namespace souk {

// Compares `kind` with the known names from top to bottom and gives null when none fits. `scene`
// is null when the controller is not a Scene: components handed that pointer can still be built
// there, while those that go through game_screen() stop the build with a LayoutError.
ComponentFactory Application::default_factory() {
  return [](std::string_view kind, Services& s, ElementTree& tree, Element& element,
            Component* controller) -> std::unique_ptr<Component> {
    // The game screen's components are handed its Scene: its events and its match.
    Scene* scene = dynamic_cast<Scene*>(controller);
    const auto game_screen = [&]() -> Scene& {
      if (!scene)
        throw LayoutError(tree.source_file() + ": " + element.name() +
                          ": a panel of the game screen, on a screen without its Scene");
      return *scene;
    };
    if (kind == "Scene") return std::make_unique<Scene>(s, tree, element);
    if (kind == "MainMenu") return std::make_unique<MainMenu>(s, tree, element);
    if (kind == TableSetup::kKind) {
      auto* menu = dynamic_cast<MainMenu*>(controller);
      if (!menu)
        throw LayoutError(tree.source_file() + ": " + element.name() + ": the table-setup page, on a screen without the main menu");
      return std::make_unique<TableSetup>(s, tree, element, *menu);
    }
    if (kind == HandOffCard::kKind) {
      // The card is held here while it is attached to the Scene; on a screen without one the throw
      // from game_screen() frees it again.
      auto card = std::make_unique<HandOffCard>(s, tree, element);
      game_screen().attach(*card);
      return card;
    }
    if (kind == "z_Ads") return std::make_unique<z_Ads>(s, tree, element, scene);
    if (kind == "z_fixBug") return std::make_unique<z_fixBug>(s, tree, element);
    if (kind == "z_internet") return std::make_unique<z_internet>(s, tree, element);
    if (kind == "z_present") return std::make_unique<Presenter>(s, tree, element, scene);
    if (kind == "z_sound") return std::make_unique<SoundToggle>(s, tree, element);
    if (kind == HowToPlay::kKind) return std::make_unique<HowToPlay>(s, tree, element);
    if (kind == SettingsPage::kKind) return std::make_unique<SettingsPage>(s, tree, element);
    if (kind == GlideSkip::kKind) return std::make_unique<GlideSkip>(s, tree, element);
    if (kind == OwnNotes::kKind) return std::make_unique<OwnNotes>(s, tree, element);
    if (kind == TileHint::kKind) return std::make_unique<TileHint>(s, tree, element);
    if (kind == "z_result_art") return std::make_unique<ResultArt>(s, tree, element, scene);
    if (kind == "z_result_chart") return std::make_unique<ResultChart>(s, tree, element, scene);
    if (kind == StatisticsPage::kKind) return std::make_unique<StatisticsPage>(s, tree, element);
    if (kind == CityDialog::kKind) return std::make_unique<CityDialog>(s, tree, element, game_screen());
    if (kind == SellPanel::kKind) return std::make_unique<SellPanel>(s, tree, element, game_screen());
    if (kind == PrisonDialog::kKind) return std::make_unique<PrisonDialog>(s, tree, element, game_screen());
    if (kind == ResultPanel::kKind) return std::make_unique<ResultPanel>(s, tree, element, game_screen());
    if (kind == ExitDialog::kKind) return std::make_unique<ExitDialog>(s, tree, element, game_screen());
    return nullptr;
  };
}

namespace {

// A number other than the game screen's gives "menu"; load_screen lets no third number through.
const char* screen_key(int screen) { return screen == kGameScreen ? "game" : "menu"; }

// The screens every shape lays out, in the order their layouts are checked.
constexpr int kShapeScreens[] = {kMainMenuScreen, kGameScreen};

}  // namespace

std::string Application::layout_file(const LayoutShape& shape, int screen) const {
  const auto it = shape.files.find(screen_key(screen));
  if (it == shape.files.end())
    throw LayoutError(std::string(LayoutShapes::kFile) + ": " + shape.name + ": no layout for the " +
                      screen_key(screen) + " screen");
  return layout_dir_ + "/" + it->second;
}

// The file states its own screen number, so menu and game files swapped in a shape's list are
// caught here instead of opening as the wrong screen.
Layout Application::load_layout(const LayoutShape& shape, int screen) const {
  Layout layout = LayoutLoader::load_file(layout_file(shape, screen));
  if (layout.screen != screen)
    throw LayoutError(layout.tree->source_file() + ": screen number " + std::to_string(layout.screen) +
                      ", expected " + std::to_string(screen));
  return layout;
}

// Members are initialised in their declared order: layout_dir_ holds the path before shapes_ is
// loaded from it, and shape_ points into shapes_. Throughout the body shape_ is still the default
// shape, which the comparisons with `start` count on; it becomes the start shape in the last
// statement.
Application::Application(PlatformParts parts, Config config, std::string layout_dir,
                         bool every_shape_now, const std::string& start_shape)
    : config_(std::move(config)),
      layout_dir_(std::move(layout_dir)),
      shapes_(LayoutShapes::load(layout_dir_)),
      shape_(&shapes_.default_shape()),
      services_{parts, game_, *this, clock_, config_, run_, prefs_, glides_},
      factory_(default_factory()) {
  // The layouts are checked, so that a damaged file stops the program at start: against the
  // controllers, and every other shape's against the default shape's. A window checks the shape
  // it opens in first and the others after its first frame.
  const LayoutShape* start = shapes_.find(start_shape);
  if (!start) start = &shapes_.default_shape();
  if (every_shape_now) {
    // The layouts read here are the default shape's, so copies are worth keeping only when the
    // game also starts in it. Another start shape has its files read again when its screens are
    // built.
    reference_ = check_layouts(*shape_, nullptr, /*keep_for_first_screens=*/start == shape_);
    check_every_shape();
  } else {
    // The first screens are built from the layouts read for the check (parsing a layout is a
    // good part of a slow phone's start). The menu is the first screen; the game screen's
    // layout, most of what there is to read, waits until after the first frame or the first
    // game screen, whichever comes first.
    auto menu = check_layouts(*start, nullptr, /*keep_for_first_screens=*/true, {kMainMenuScreen});
    if (start == shape_)
      reference_ = std::move(menu);
    else
      not_yet_compared_[start->name] = std::move(menu);
    start_game_unchecked_ = start;
  }
  shape_ = start;
}

std::map<int, LayoutContents> Application::check_layouts(const LayoutShape& shape,
                                                         const std::map<int, LayoutContents>* reference,
                                                         bool keep_for_first_screens,
                                                         std::initializer_list<int> screens) {
  std::map<int, LayoutContents> contents;
  std::map<int, ElementTree::Geometry> geometry;
  for (int n : screens) {
    Layout layout = load_layout(shape, n);
    contents[n] = LayoutLoader::contents(layout);
    if (reference) LayoutLoader::check_same_elements(contents[n], reference->at(n));
    geometry[n] = layout.tree->geometry();
    // The copy has to be taken now, because the trial screen below takes the tree away.
    if (keep_for_first_screens) first_layouts_[n] = Layout{layout.screen, layout.controller, layout.tree->copy()};
    // Building the screen is the check against the controllers: the factory throws for a panel
    // whose controller is missing. create() is not called, so no creation handler runs, and the
    // screen ends with this pass of the loop.
    Screen checked(std::move(layout), services_, factory_);
  }
  // Only a shape whose every check passed counts as checked.
  for (auto& [n, g] : geometry) geometry_[shape.name][n] = std::move(g);
  return contents;
}

// The pending shape is cleared last, so a layout that throws stays pending and the next call
// checks it again. The merges add the game screen beside the menu entry the constructor stored.
void Application::finish_start_check() {
  if (!start_game_unchecked_) return;
  const LayoutShape& start = *start_game_unchecked_;
  auto game = check_layouts(start, nullptr, /*keep_for_first_screens=*/true, {kGameScreen});
  // The default shape is what the others are compared with; any other waits for that.
  if (&start == &shapes_.default_shape())
    reference_.merge(game);
  else
    not_yet_compared_[start.name].merge(game);
  start_game_unchecked_ = nullptr;
}

bool Application::checked(const LayoutShape& shape, int screen) const {
  const auto it = geometry_.find(shape.name);
  return it != geometry_.end() && it->second.count(screen) != 0;
}

bool Application::check_reference_screen() {
  // When the game started in the default shape, finish_start_check has completed the reference and
  // nothing is read here. With another start shape it takes two calls, the menu first and then the
  // game screen.
  for (int n : kShapeScreens)
    if (!reference_.count(n)) {
      reference_.merge(check_layouts(shapes_.default_shape(), nullptr, false, {n}));
      return true;
    }
  return false;
}

void Application::check_reference() {
  while (check_reference_screen()) {
  }
}

bool Application::check_shape_screen(const LayoutShape& shape) {
  for (int n : kShapeScreens)
    if (!checked(shape, n)) {
      check_layouts(shape, &reference_, false, {n});
      return true;
    }
  return false;
}

void Application::check_shape(const LayoutShape& shape) {
  // Once everything passed, the reference has been let go; going on would read the default shape's
  // files anew.
  if (every_shape_checked_) return;
  finish_start_check();
  check_reference();
  // A waiting shape has already passed against its controllers, the menu in the constructor and
  // the game screen in finish_start_check, so just the comparison is left. Its entry is erased
  // after that: a mismatch throws and leaves it waiting.
  if (const auto waiting = not_yet_compared_.find(shape.name); waiting != not_yet_compared_.end()) {
    for (const auto& [n, contents] : waiting->second) LayoutLoader::check_same_elements(contents, reference_.at(n));
    not_yet_compared_.erase(waiting);
    return;
  }
  while (check_shape_screen(shape)) {
  }
}

void Application::check_every_shape() {
  while (check_next_shape()) {
  }
}

// One step per call. Example with two shapes, started in the one that is not the default: the
// calls check its game screen, the default menu, the default game screen, then compare the waiting
// shape; the fifth finds nothing and returns false.
bool Application::check_next_shape() {
  if (every_shape_checked_) return false;
  if (start_game_unchecked_) {
    finish_start_check();
    return true;
  }
  if (check_reference_screen()) return true;
  for (const LayoutShape& shape : shapes_.all()) {
    // This test must come before check_shape_screen: both screens of a waiting shape already count
    // as checked, so its comparison would be passed over.
    if (not_yet_compared_.count(shape.name)) {
      check_shape(shape);
      return true;
    }
    if (check_shape_screen(shape)) return true;
  }
  // Every shape holds what the default one holds: that is no longer needed.
  reference_.clear();
  every_shape_checked_ = true;
  return false;
}

Application::~Application() = default;

std::unique_ptr<Screen> Application::build_screen(int number) {
  // Must precede the lookup below, since it can put the game screen's layout into first_layouts_
  // and so save a second reading of the file.
  if (number == kGameScreen) finish_start_check();
  const auto kept = first_layouts_.find(number);
  if (kept != first_layouts_.end()) {
    Layout layout = std::move(kept->second);
    first_layouts_.erase(kept);
    return std::make_unique<Screen>(std::move(layout), services_, factory_);
  }
  return std::make_unique<Screen>(load_layout(*shape_, number), services_, factory_);
}

bool Application::set_shape(const std::string& name) {
  const LayoutShape* next = shapes_.find(name);
  if (!next) return false;
  if (next == shape_) return true;
  // A throw here leaves shape_ as it was. After a normal return both screens of the new shape have
  // their geometry, which the `at` calls below rely on.
  check_shape(*next);
  shape_ = next;
  // Has to follow check_shape, which may itself have just added the start shape's game screen.
  first_layouts_.clear();  // the start shape's, no use in another
  if (screen_) screen_->tree().take_shape(geometry_.at(shape_->name).at(screen_->number()));
  return true;
}

void Application::load_screen(int number) {
  if (number != kMainMenuScreen && number != kGameScreen) {
    services_.log.error("unknown screen " + std::to_string(number));
    return;
  }
  // Switching at once would destroy a screen whose handler may be the one asking. A second request
  // in the same frame replaces the first.
  pending_screen_ = number;
}

std::vector<WriteTicket> Application::keep_match_for_next_start() {
  std::vector<WriteTicket> tickets;
  if (!screen_) return tickets;
  for (const auto& component : screen_->components())
    if (const WriteTicket ticket = component->keep_for_next_start()) tickets.push_back(ticket);
  return tickets;
}

void Application::request_close() {
  if (quit_ || closing_) return;
  std::vector<WriteTicket> tickets = keep_match_for_next_start();
  if (tickets.empty()) return quit();
  closing_ = Closing{std::move(tickets), clock_.now + seconds_to_micros(kCloseWaitSeconds)};
  follow_close();  // a store that answers at once lets the game go now
}

void Application::follow_close() {
  if (!closing_) return;
  StoreProblem problem = StoreProblem::None;
  bool waiting = false;
  for (const WriteTicket ticket : closing_->tickets) {
    // No value means the store has not answered for this ticket yet.
    const std::optional<StoreProblem> kept = services_.store.outcome(ticket);
    if (!kept)
      waiting = true;
    else if (*kept != StoreProblem::None)
      problem = *kept;
  }
  // A refusal ends the wait at once, even with other tickets open. Otherwise a request made at
  // clock time 10 s waits in a frame at 12.9 s and gives up in one at 13 s; answers that are all
  // in by that frame still count, as they are collected first.
  if (problem == StoreProblem::None && waiting && clock_.now < closing_->answer_by) return;
  // Cleared before the components are told, so a new close request is accepted from then on.
  closing_.reset();
  if (problem == StoreProblem::None && !waiting) return quit();
  // No answer in time: the store is still waiting for a file another program holds.
  if (problem == StoreProblem::None) problem = StoreProblem::Busy;
  if (screen_)
    for (const auto& component : screen_->components()) component->tell_leaving_refused(problem);
}

void Application::quit() {
  if (quit_) return;
  // Set before the callback, so a quit() made from inside on_quit returns at once and the callback
  // runs a single time.
  quit_ = true;
  if (on_quit) on_quit();
}

void Application::run_frame(Micros dt, const FrameInput& input) {
  if (quit_) return;
  clock_.advance(dt);
  // Runs after the clock has advanced, so the deadline is measured with this frame's time. It may
  // quit, hence the second test.
  follow_close();
  if (quit_) return;
  back_ = input.back;
  if (screen_) {
    // Names are looked up and tested one by one, right before each press, so a press that disables
    // a later control in the list keeps that one from acting.
    for (const auto& name : input.presses) {
      const Element* control = screen_->tree().find(name);
      if (control && screen_->tree().can_press(*control)) screen_->press(*control);
    }
    if (!input.typed.empty() || input.erased > 0) screen_->type(input.typed, input.erased);
    screen_->apply_callbacks();
    screen_->run_frame_handlers();
    screen_->tick_routines();
    screen_->step_physics();
  }
  // The back key counts for this frame's handlers alone; a screen created below does not see it.
  back_ = false;
  if (pending_screen_ >= 0) switch_screen();
}

std::optional<Micros> Application::next_wake() const {
  if (quit_) return std::nullopt;
  // A waiting close asks for the very next frame because run_frame is where the store's answer is
  // collected.
  if (pending_screen_ >= 0 || closing_) return clock_.now;
  return screen_ ? screen_->next_wake() : std::nullopt;
}

void Application::switch_screen() {
  const int number = pending_screen_;
  // Cleared before the new screen is created, so a load requested from its creation handlers is
  // kept for the next frame.
  pending_screen_ = -1;
  screen_.reset();  // the old screen, its components and routines end first
  // Read again at each switch, so that the new screen and the volume follow what the store holds
  // now.
  prefs_ = read_preferences(services_.store);
  services_.audio.set_volume(prefs_.volume);
  screen_ = build_screen(number);
  // The audio and the listeners are in place before create(), so that nothing the creation
  // handlers do is missed.
  screen_->tree().set_audio(&services_.audio);
  if (on_tree_created) on_tree_created(screen_->tree());
  if (on_screen_built) on_screen_built(*screen_);
  if (on_screen_loaded) on_screen_loaded(number);
  screen_->create();
}

}  // namespace souk
