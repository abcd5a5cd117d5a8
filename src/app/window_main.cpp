#include "app/window_main.h"

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <system_error>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/exit_note.h"
#include "app/window_shape.h"
#include "runtime/application.h"
#include "runtime/config_loader.h"
#include "backends/curl/curl_http.h"
#include "backends/headless/headless.h"
#include "backends/local_ads/local_ads.h"
#include "backends/sdl/error_box.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/window.h"
#include "backends/sdl/window_placement.h"
#include "backends/sqlite/sqlite_store.h"
#include "screen/store_notices.h"

namespace souk {

namespace {

// The longest frame the game is told about while frames flow: after a stall (the process was
// stopped, the window dragged) play goes on where it was instead of jumping ahead.
constexpr Micros kLongestFrame = 100'000;
// While nothing is due the loop sleeps until an event comes: input, or the wake that the ad
// network and the HTTP client send when they hand something over from their threads. It looks
// round after this long all the same.
constexpr Micros kLongestSleep = 600'000'000;

// A start-up that cannot go on is told twice: on standard error for a terminal, and in a box for
// a person who started the game from a menu and sees no terminal. Automated runs, where nobody
// would close the box, set SOUK_NO_ERROR_BOX so that a failure ends the run at once.
int fail(const std::string& message) {
  std::fprintf(stderr, "souk: %s\n", message.c_str());
  if (!std::getenv("SOUK_NO_ERROR_BOX"))
    sdl::show_error_box("Souk cannot start", "Souk cannot start:\n\n" + message);
  return 1;
}

std::uint32_t seed_from_clock() {
  const auto t = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(t ^ (t >> 32));
}

// SOUK_SEED (a decimal number) fixes the game's dice and draws, so that a window session can be
// played again exactly (screenshots, window tests); anything else in it is ignored.
std::uint32_t game_seed() {
  const char* text = std::getenv("SOUK_SEED");
  if (!text || !*text) return seed_from_clock();
  std::uint64_t value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9' || value > 0xffffffffu) return seed_from_clock();
    value = value * 10 + static_cast<std::uint64_t>(*c - '0');
  }
  return value > 0xffffffffu ? seed_from_clock() : static_cast<std::uint32_t>(value);
}

// What the loop does after a frame: run the next one at the display's pace, or sleep until the
// next input or deadline. `gap` is the time from the start of this frame to the next frame at the
// latest; the next frame's duration may reach it, so that a routine due after a long sleep wakes
// exactly on time.
struct NextFrame {
  bool flowing;
  Micros gap;
};

NextFrame plan_next_frame(const Application& app, const sdl::Window& window, Micros frame_start) {
  const std::optional<Micros> wake = app.next_wake();
  const Micros now = app.clock().now;
  if ((wake && *wake <= now) || window.animating()) return {true, window.frame_period()};
  Micros gap = kLongestSleep;
  if (wake) gap = std::min(gap, *wake - now);
  if (const auto effect = window.effect_deadline())
    gap = std::min(gap, std::max<Micros>(0, *effect - frame_start));
  return {false, gap};
}

// SDL turns SIGINT and SIGTERM into a quit event, as it does the close button; the signal that
// came is noted first, since a signal leaves no one to answer a dialog. A hang-up (the terminal
// or the session going away) is told the same way, so that it too keeps the open match.
volatile std::sig_atomic_t g_signal = 0;
using SignalHandler = void (*)(int);
SignalHandler g_sdl_handler[NSIG] = {};

void note_signal(int signal) {
  if (g_signal == 0) g_signal = signal;
  const SignalHandler sdl = g_sdl_handler[signal];
  if (sdl && sdl != SIG_DFL && sdl != SIG_IGN) sdl(signal);
}

void hang_up_as_terminate(int) {
  if (g_signal == 0) g_signal = SIGHUP;
  std::raise(SIGTERM);
}

void watch_signals() {
  for (const int signal : {SIGINT, SIGTERM}) {
    const SignalHandler before = std::signal(signal, note_signal);
    // A signal the game was started ignoring (a job in a script's background) stays ignored,
    // and one SDL does not turn into a quit event stays as it was: noting it would only swallow it.
    if (before == SIG_IGN || before == SIG_DFL || before == SIG_ERR) {
      if (before != SIG_ERR) std::signal(signal, before);
      continue;
    }
    if (before != note_signal) g_sdl_handler[signal] = before;
  }
  std::signal(SIGHUP, hang_up_as_terminate);
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "SIGTERM";
  }
}

// How long a game ended by a signal waits for the store to keep the open match.
constexpr auto kSignalWait = std::chrono::milliseconds(3000);

// A signal: nobody is left to answer a dialog, so the match is handed over and its answer waited
// for a few seconds; when it is not kept, standard error says so and why, and a note is left
// for the next start to tell the person. Returns the exit status.
int keep_on_signal(Application& app, SettingsStore& store, const std::string& data_dir, int signal) {
  const std::vector<WriteTicket> tickets = app.keep_match_for_next_start();
  const auto give_up_at = std::chrono::steady_clock::now() + kSignalWait;
  StoreProblem problem = StoreProblem::None;
  for (const WriteTicket ticket : tickets) {
    std::optional<StoreProblem> kept;
    while (!(kept = store.outcome(ticket)) && std::chrono::steady_clock::now() < give_up_at)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!kept) kept = StoreProblem::Busy;
    if (*kept != StoreProblem::None) problem = *kept;
  }
  if (problem == StoreProblem::None) return 0;
  const bool noted = leave_exit_note(data_dir, problem);
  std::fprintf(stderr, "souk: %s: the open match could not be kept: %s%s\n", signal_name(signal),
               store_problem_reason(problem, false).c_str(),
               noted ? " The next start will say so." : " Not even a note for the next start could be left.");
  return 1;
}

// Opening the store waits on the disk (a new one is created with its log and a write probe), SDL's
// video on the display server: the two overlap.
SqliteOpenResult open_store_beside_video(const std::string& data_dir, Log& log) {
  std::future<SqliteOpenResult> opening;
  try {
    opening = std::async(std::launch::async, [&] { return SqliteStore::open(data_dir, log); });
  } catch (const std::system_error&) {
    return SqliteStore::open(data_dir, log);  // no thread for it: one after the other
  }
  sdl::Window::start_video_early();
  return opening.get();
}

int run_loop(Application& app, sdl::Window& window, sdl::SdlAudio& audio, SettingsStore& store,
             const std::string& data_dir) {
  ShapeFollower shape;
  bool presented = false;
  Micros last_start = window.now();
  NextFrame plan{true, kLongestFrame};
  while (true) {
    Screen* screen = app.screen();
    sdl::WindowInput input = window.take_events(screen ? &screen->tree() : nullptr);
    if (input.quit) {
      // A close request or a signal, not the player's choice of Exit: keep the open match.
      if (g_signal != 0) return keep_on_signal(app, store, data_dir, g_signal);
      // The person is there to be told when it cannot be kept, and the window stays meanwhile.
      app.request_close();
    }
    // Before the frame, so that a screen it loads is built in the window's shape.
    shape.follow(app, window);
    const Micros start = window.now();
    const Micros longest = plan.flowing ? kLongestFrame : std::max(kLongestFrame, plan.gap);
    const Micros dt = std::clamp(start - last_start, Micros{0}, longest);
    last_start = start;

    // A click for every press of a control, before its operation runs (whose own sound, the
    // dice for one, then takes over).
    if (!input.presses.empty()) audio.play("sfx/press");
    FrameInput frame;
    frame.back = input.back;
    frame.presses = std::move(input.presses);
    frame.erased = input.erased;
    frame.typed = std::move(input.typed);
    app.run_frame(dt, frame);
    if (app.has_quit()) return 0;

    if (Screen* s = app.screen(); s && window.draw_if_changed(s->tree())) {
      shape.drawn(app, window);
      if (!presented) {
        presented = true;
        std::fputs("souk: first frame presented\n", stderr);
        audio.start();
        // Off the way to the first frame: the layouts of the shapes the window is not in yet.
        app.check_every_shape();
      }
    }
    plan = plan_next_frame(app, window, start);
    // The sound device is paused once drained and closed once idle, so that it too sleeps.
    if (const auto due = audio.settle(window.now(), !plan.flowing); due && !plan.flowing)
      plan.gap = std::min(plan.gap, std::max<Micros>(0, *due - start));
    window.wait_for_event(start + plan.gap - window.now());
  }
}

}  // namespace

int run_window(const WindowOptions& options) {
  StderrLog log;
  Config config;
  try {
    if (!options.config_path.empty()) config = load_config_file(options.config_path);
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  // The store before the window: it holds the window's size and place from the last run.
  const std::string data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
  if (data_dir.empty())
    return fail("no place for the settings store: set HOME or XDG_DATA_HOME, or give --data-dir");
  SqliteOpenResult opened_store = open_store_beside_video(data_dir, log);
  if (!opened_store.store) return fail(opened_store.error);
  SettingsStore& store = *opened_store.store;

  // What the last run, ended by a signal, could not keep is told on the menu.
  if (const auto unkept = take_exit_note(data_dir))
    if (!store.set_int(kUnkeptAtExitKey, static_cast<std::int32_t>(*unkept))) leave_exit_note(data_dir, *unkept);

  auto opened = sdl::Window::open("Souk", Vec2{540, 960}, sdl::read_placement(store));
  if (!opened.window) return fail(opened.error);
  watch_signals();
  sdl::Window& window = *opened.window;

  int status = 0;
  {
    sdl::SdlAudio audio(log);
    CurlHttpClient http;
    http.set_on_ready([&window] { window.wake(); });
    ScriptedRandom random(game_seed());
    sdl::LocalAdNetwork ads(log, [&window] { window.wake(); }, sdl::AdTiming{},
                            sdl::steady_ad_clock(), seed_from_clock());
    window.attach_ads(&ads);
    PlatformParts parts{store, random, log, audio, ads, http};
    try {
      const std::string start = ShapeFollower().shape_for(LayoutShapes::load(options.layout_dir), window.size());
      Application app(parts, config, options.layout_dir, /*every_shape_now=*/false, start);
      app.on_tree_created = [&window](ElementTree& tree) {
        tree.set_observer(&window.observer());
        window.screen_created(tree);
      };
      status = run_loop(app, window, audio, store, data_dir);
      // On the way out nothing waits long for a file another program holds.
      opened_store.store->stop_waiting_for_file();
      sdl::write_placement(store, window.placement());
    } catch (const std::exception& e) {
      // A layout file that does not fit the game: nothing can be shown.
      status = fail(e.what());
    }
    window.attach_ads(nullptr);
  }
  return status;
}

}  // namespace souk
