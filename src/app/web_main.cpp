// The game in a browser page: the window backend drawing into the page's canvas, the browser's
// parts for the store's persisted copy and the probe, and the frame loop on the browser's
// animation frames. It rests, with no frames at all, while nothing is due and no input comes.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/local_ads/local_ads.h"
#include "backends/sdl/access_mirror.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/window.h"
#include "backends/web/browser_page.h"
#include "backends/web/fetch_http.h"
#include "backends/web/page_file_store.h"
#include "backends/web/persisted_store.h"
#include "match/board.h"
#include "platform/screens.h"
#include "app/page_store.h"
#include "app/window_shape.h"
#include "runtime/application.h"
#include "runtime/config_loader.h"

namespace souk {

namespace {

// Where the page's packaged files are (the build's --preload-file lines).
constexpr const char* kLayoutDir = "/souk/layout";
constexpr const char* kConfigFile = "/souk/config.json";

// As on the desktop: after a stall (a hidden tab gets no animation frames) play goes on where it
// was instead of jumping ahead.
constexpr Micros kLongestFrame = 100'000;

std::uint32_t seed_from_clock() {
  const auto t = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(t ^ (t >> 32));
}

struct Game {
  StderrLog log;
  Config config;
  std::unique_ptr<sdl::Window> window;
  web::BrowserPersistence persistence;
  std::unique_ptr<web::PersistedStore> store;
  std::unique_ptr<sdl::SdlAudio> audio;
  web::FetchHttpClient http;
  ScriptedRandom random{web::requested_seed().value_or(seed_from_clock())};
  std::unique_ptr<sdl::LocalAdNetwork> ads;
  std::unique_ptr<Application> app;
  ShapeFollower shape;
  bool presented = false;
  bool ended = false;
  bool sound_context_made = false;
  bool sound_started = false;
  bool making_pictures = false;  // a task of make_pictures is planned
  std::string language;  // the interface language as the page was last told it
  Micros longest = kLongestFrame;
  Micros last_start = 0;
  // The page's mirror for a screen reader: what it shows now, and what has been told.
  sdl::MirrorView mirrored;
  bool mirrored_once = false;
  sdl::AccessTeller teller;
  std::vector<std::string> square_names;
  bool square_names_arab = false;
};

// The one game of the page, for the functions the page calls.
Game* the_game = nullptr;

// Whether the game screen's element `name` is on screen.
// The phone's keyboard is up while a field takes text, starting from what the field shows.
void follow_typing(const ElementTree& tree) {
  const Element* field = tree.text_entry();
  std::string text;
  if (field)
    for (const auto& e : tree.elements())
      if (e->has_label() && (e.get() == field || e->is_descendant_of(*field))) {
        text = e->displayed_text();
        break;
      }
  web::typing_wanted(field != nullptr, text);
}

bool shown_on_game_screen(Game& g, const char* name) {
  Screen* s = g.app->screen();
  if (!s || s->number() != kGameScreen) return false;
  const Element* e = s->tree().find(name);
  return e && e->shown_in_hierarchy();
}

// The page keeps a copy of the stored interface language for its own words before the game
// runs (the loading screen): told at start and after every frame with a press, the only way
// the choice changes.
constexpr const char* kLanguageKey = "Language_Code";
void tell_language(Game& g) {
  std::string code = g.store->get_text(kLanguageKey, "");
  if (code.empty() || code == g.language) return;
  g.language = std::move(code);
  web::language_chosen(g.language);
}

// The mirror's one button while an advert covers the screen (no element of a layout).
constexpr const char* kAdvertClose = "advert_close";

// The squares' names on the board in play, made again only when the board changes.
const std::vector<std::string>& square_names(Game& g) {
  const bool arab = g.app->game().is_arab_mode;
  if (g.square_names.empty() || arab != g.square_names_arab) {
    g.square_names.clear();
    for (int k = 0; k <= Last_Country; ++k) g.square_names.emplace_back(square_name(k, arab));
    g.square_names_arab = arab;
  }
  return g.square_names;
}

// The page's mirror follows the screen, as the canvas does: the buttons when they changed, and
// what happened since the last frame.
void mirror(Game& g) {
  Screen* s = g.app->screen();
  if (!s) return;
  const ElementTree& tree = s->tree();
  sdl::MirrorView view;
  if (g.ads->covers_screen()) {
    view.right_to_left = tree.right_to_left();
    view.controls.push_back({kAdvertClose, sdl::advert_close_name(view.right_to_left), false, true});
  } else {
    view = sdl::mirror_controls(tree, square_names(g));
  }
  if (!g.mirrored_once || !(view == g.mirrored)) {
    std::vector<web::MirrorButton> buttons;
    for (const sdl::MirroredControl& c : view.controls)
      buttons.push_back({c.element, c.name, c.selected, c.preferred});
    web::mirror_buttons(buttons, view.right_to_left);
    g.mirrored = std::move(view);
    g.mirrored_once = true;
  }
  for (const std::string& line : g.teller.take_news(tree)) web::announce(line);
}

// The mirrored buttons pressed since the last frame, as the window's presses: the advert's close
// closes the covering advert; a press of the game while one covers it is dropped, as a touch
// of the game under it would be.
void take_mirror_presses(Game& g, std::vector<std::string>& presses) {
  for (std::string& name : web::take_mirror_presses()) {
    if (name == kAdvertClose) {
      if (g.ads->covers_screen()) g.ads->close_pressed();
    } else if (!g.ads->covers_screen()) {
      presses.push_back(std::move(name));
    }
  }
}

void end(Game& g) {
  g.ended = true;
  web::stop_frames();
  g.persistence.persist();
  web::game_ended();
}

// What comes after a frame: the next animation frame while something moves or is due at once,
// else rest until the first deadline (the game's, the window's own, an advert's, the sound
// device's) or input.
void plan_rest(Game& g, Micros frame_start) {
  const std::optional<Micros> wake = g.app->next_wake();
  const Micros now = g.app->clock().now;
  const std::optional<Micros> ads_due = g.ads->time_to_next_deadline();
  const bool flowing =
      (wake && *wake <= now) || g.window->animating() || (ads_due && *ads_due == 0);
  // The sound device is paused once drained and closed once idle, so that it too rests.
  const std::optional<Micros> sound_due = g.audio->settle(g.window->now(), !flowing);
  if (flowing) {
    g.longest = kLongestFrame;
    return;
  }
  std::optional<Micros> gap;
  const auto consider = [&gap](Micros t) { gap = gap ? std::min(*gap, t) : t; };
  if (wake) consider(*wake - now);
  if (const auto effect = g.window->effect_deadline())
    consider(std::max<Micros>(0, *effect - frame_start));
  if (ads_due) consider(*ads_due);
  if (sound_due) consider(std::max<Micros>(0, *sound_due - frame_start));
  // The frame that ends the rest may be as long as the rest, so that a routine due after it
  // wakes exactly on time.
  g.longest = std::max(kLongestFrame, gap.value_or(0));
  web::rest_until_woken(gap);
}

int fail(const std::string& message);

// The start-up's work that no first frame needs, once that frame is on screen: a piece to a task
// of its own (the page's sound context, the sound system, then each layout file still to
// check), so that the page's thread is free for the player's first touch between them.
void after_first_frame(void* data) {
  Game& g = *static_cast<Game*>(data);
  if (g.ended) return;
  try {
    if (!g.sound_context_made) {
      g.sound_context_made = true;
      web::make_sound_context();
    } else if (!g.sound_started) {
      g.sound_started = true;
      g.audio->start();
    } else if (!g.app->check_next_shape()) {
      web::startup_finished();
      return;
    }
  } catch (const std::exception& e) {
    fail(e.what());
    return end(g);
  }
  web::run_soon(&after_first_frame, data);
}

// The pictures a screen does not show yet, after the frame that first showed it is on screen:
// one to a task (the window keeps them waiting), so that the page's thread stays free for the
// player's touch between them and no picture holds back the screen's first frame.
void make_pictures(void* data) {
  Game& g = *static_cast<Game*>(data);
  Screen* s = g.app && !g.ended ? g.app->screen() : nullptr;
  if (!s || !g.window->make_next_picture(s->tree())) {
    g.making_pictures = false;
    return;
  }
  web::run_soon(&make_pictures, data);
}

void frame(void* data) {
  Game& g = *static_cast<Game*>(data);
  const double began = emscripten_get_now();
  g.ads->pump();
  Screen* screen = g.app->screen();
  sdl::WindowInput input = g.window->take_events(screen ? &screen->tree() : nullptr);
  if (input.quit) return end(g);
  take_mirror_presses(g, input.presses);
  // A page turned or resized: the screen takes the page's shape before the frame runs.
  try {
    g.shape.follow(*g.app, *g.window);
  } catch (const std::exception& e) {
    fail(e.what());
    return end(g);
  }
  const Micros start = g.window->now();
  const Micros dt = std::clamp(start - g.last_start, Micros{0}, g.longest);
  g.last_start = start;

  // A click for every press of a control, before its operation runs, as on the desktop.
  if (!input.presses.empty()) g.audio->play("sfx/press");
  FrameInput in;
  in.back = input.back;
  in.presses = std::move(input.presses);
  in.erased = input.erased;
  in.typed = std::move(input.typed);
  // In the page the back key closes the exit dialog it opened, as its Stay does, the way a
  // phone's back closes what it opened: a second press of the browser's back button stays in
  // the game instead of going on to leave the page.
  if (in.back && shown_on_game_screen(g, "panelexit")) {
    in.back = false;
    in.presses.emplace_back("btn_stay");
  }
  // On the menu the back key is the page's: it goes back in the history instead of quitting
  // the game, which would leave its last frame on a page that answers nothing.
  // The table-setup page on the menu is closed by the back key as the exit dialog is.
  Screen* now = g.app->screen();
  const Element* setup = now ? now->tree().find("panel_table") : nullptr;
  const bool setup_up = setup && setup->shown_in_hierarchy();
  if (in.back && g.app->current_screen() == kMainMenuScreen && !setup_up) {
    in.back = false;
    web::leave_page();
  }
  const bool pressed = !in.presses.empty();
  g.app->run_frame(dt, in);
  if (g.app->has_quit()) return end(g);
  if (pressed) tell_language(g);

  Screen* s = g.app->screen();
  const bool drew = s && g.window->draw_if_changed(s->tree());
  if (drew) g.shape.drawn(*g.app, *g.window);
  if (drew && !g.making_pictures && g.window->pictures_waiting()) {
    g.making_pictures = true;
    web::run_after_paint(&make_pictures, data);
  }
  if (drew && !g.presented) {
    g.presented = true;
    // A line of the log, not an error: the page shows the standard error as errors.
    std::fputs("souk: first frame presented\n", stdout);
    std::fflush(stdout);
    web::first_frame_presented();
    web::run_after_paint(&after_first_frame, data);
  }
  if (g.presented) mirror(g);
  if (s) follow_typing(s->tree());
  plan_rest(g, start);
  web::frame_took(emscripten_get_now() - began, drew);
}

int fail(const std::string& message) {
  std::fprintf(stderr, "souk: %s\n", message.c_str());
  web::tell("Souk cannot start: " + message);
  return 1;
}

}  // namespace

}  // namespace souk

// For the page (page.js): the page is being hidden or closed, and may not run again. What the
// player would lose is handed to the store now (an open match saved as Save and Exit saves it);
// the page starts the copy after this returns.
extern "C" EMSCRIPTEN_KEEPALIVE void souk_page_keep_match() {
  souk::Game* g = souk::the_game;
  if (!g || !g->app || g->app->has_quit()) return;
  g->app->keep_match_for_next_start();
}

// For the page: whether closing now would lose a write, so that it asks first: a group the
// store has not answered, or Save and Exit in its pause ("Saving…" on screen), whose flag is
// still to come.
extern "C" EMSCRIPTEN_KEEPALIVE int souk_page_writes_pending() {
  souk::Game* g = souk::the_game;
  if (!g || !g->app || g->app->has_quit()) return 0;
  return g->store->unanswered() || souk::shown_on_game_screen(*g, "saving_sign") ? 1 : 0;
}

int main() {
  using namespace souk;
  // For the page's whole life: the loop goes on after main returns.
  auto* g = new Game;
  the_game = g;
  try {
    if (std::filesystem::exists(kConfigFile)) g->config = load_config_file(kConfigFile);
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  auto opened = sdl::Window::open("Souk", Vec2{540, 960});
  if (!opened.window) return fail(opened.error);
  g->window = std::move(opened.window);
  // A frame reaches the page only once its task ends: the pictures it does not show are made
  // in tasks of their own after it (make_pictures).
  g->window->set_pictures_later(true);

  if (const auto why = g->persistence.load_failure()) {
    g->log.error(std::string("store: the browser's saved copy could not be read (") + *why + ")");
    web::tell("This browser does not keep Souk's saved games here: " + *why);
  }
  // The page moves an earlier version's SQLite store into the page's own before the game runs
  // (page.js); one still here was not moved, and starting over an empty store would hide it.
  if (holds_unmoved_sqlite_store(web::kDataDir))
    return fail("the saved games of the earlier version could not be moved into this one; they "
                "are kept, and the next start tries again");
  web::PageFileOpen opened_store = web::PageFileStore::open(web::kDataDir, g->log);
  if (!opened_store.store) return fail(opened_store.error);
  // An earlier version's damaged store set aside by the page's mover is told on the menu as the
  // page's own set-aside is (one notice: the page's own, should both have been).
  if (opened_store.moved_aside.empty())
    if (auto earlier = web::earlier_store_set_aside())
      opened_store.store->set_moved_aside(std::move(*earlier));
  g->store = std::make_unique<web::PersistedStore>(std::move(opened_store.store), g->persistence,
                                                   g->log);
  // Moving a damaged file aside changed the files: the persisted copy follows.
  if (!opened_store.moved_aside.empty()) g->persistence.persist();

  g->audio = std::make_unique<sdl::SdlAudio>(g->log);
  const std::uint32_t ads_seed = web::requested_seed().value_or(seed_from_clock());
  g->ads = std::make_unique<sdl::LocalAdNetwork>(g->log, nullptr, sdl::AdTiming{},
                                                 sdl::steady_ad_clock(), ads_seed,
                                                 sdl::AdWorker::FrameLoop);
  g->window->attach_ads(g->ads.get());
  PlatformParts parts{*g->store, g->random, g->log, *g->audio, *g->ads, g->http};
  if (auto held = web::requested_shape()) g->shape.hold(*held);
  try {
    const std::string start = g->shape.shape_for(LayoutShapes::load(kLayoutDir), g->window->size());
    g->app = std::make_unique<Application>(parts, g->config, kLayoutDir, /*every_shape_now=*/false, start);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  sdl::Window& window = *g->window;
  g->app->on_tree_created = [&window](ElementTree& tree) {
    tree.set_observer(&window.observer());
    window.screen_created(tree);
  };
  g->app->on_screen_loaded = [](int number) { web::match_open(number == kGameScreen); };
  tell_language(*g);
  g->last_start = g->window->now();
  web::run_on_animation_frames(&frame, g);
  return 0;
}
