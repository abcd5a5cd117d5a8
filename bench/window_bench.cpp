// The window's frame in a busy game screen against an empty frame of the same window.
//
// The game runs on headless parts (bench_app.h) and draws into the real window (sdl::Window, its
// renderer, tree painter, labels and ad painter) exactly as the windowed game wires it. The busy
// screen: a match started, the human's roll played (the die shows 4: the token glides to the first
// free city and the city dialog opens), a toast up, the local ad network's banner across the top,
// and every seat's token gliding back and forth between two squares for as long as the benchmark
// runs. Each iteration runs one game frame of the display's period (not timed), then times:
//
//   BM_GlideFrame   draw_if_changed after the frame: only tokens moved, which is what every
//                   frame of a glide costs in the game (the rectangles the tokens covered and
//                   cover are drawn again, everything in them from the board up);
//   BM_FullFrame    the same, with the whole tree repainted (as for a new screen, a new window
//                   size or a renderer that lost its textures);
//   BM_ChangeFrame/N   no game frame: one element changes (a label's text, a picture, a shown
//                   flag, a tint), then draw_if_changed; what any change of the game costs;
//   BM_FadeFrame    the city dialog fading in over the busy screen: each frame moves the fade
//                   on to the real time and draws (the dialog is shown again whenever its fade
//                   has ended, untimed);
//   BM_EmptyFrame   SDL_RenderClear + SDL_RenderPresent on the window's own renderer;
//   BM_GlideFrameWithout/N   a glide frame with one part of the busy screen left out (the city
//                   dialog's dimming fill, the dialog, the toast, the banner, all three), to
//                   show where a glide frame's time goes.
//
// The busy benchmarks also time an empty frame in every iteration, right after their own,
// and report the median of each and their ratio as counters, so that the ratio comes from one run
// under the same load. The summary after the run holds the medians over every iteration of every
// repetition.
//
// SOUK_BENCH_WINDOW=WxH opens the window at that size instead of the portrait canvas's, with the
// layouts in the shape that size calls for (1920x1080: landscape).
//
// It needs a display (under Xvfb: SDL_VIDEODRIVER=x11 SDL_FRAMEBUFFER_ACCELERATION=0), larger
// than the window. Without one it says why and exits with status 77, which CTest counts as
// skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_app.h"
#include "backends/local_ads/local_ads.h"
#include "backends/sdl/window.h"
#include "screen/board_places.h"

namespace souk::bench {

namespace {

constexpr int kSkipped = 77;
constexpr int kHumanDie = 4;  // from the start square to the first free city: the city dialog
constexpr float kToastSeconds = 1e6f;  // up for the whole run
// The two squares each token glides between: the human's from square 4 to 6 and back, the
// computer seats' likewise on their inner lane.
constexpr std::array<int, 2> kGlideSquares{4, 6};
constexpr double kGlideGoal = 1.5;   // a glide frame against an empty one
constexpr double kChangeGoal = 2.0;  // a frame after one element changed

using SteadyClock = std::chrono::steady_clock;

double seconds_between(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The window's renderer. The window keeps it to itself; SDL hands it out by window, and this
// process has the one window only.
SDL_Renderer* only_renderer() {
  for (Uint32 id = 0; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetRenderer(w);
  return nullptr;
}

// The game in the real window, held in the busy state.
class BusyScreen {
 public:
  // Opens the window; `error` says why not.
  // Opens the window, at `size` when given (else the portrait canvas's), the layouts in the
  // shape the window's size calls for, as the game's window follows its size; `error` says why
  // not.
  static std::unique_ptr<BusyScreen> open(std::optional<sdl::Placement> size, std::string& error) {
    auto opened = sdl::Window::open("Souk", Vec2{540, 960}, size);
    if (!opened.window) {
      error = opened.error;
      return nullptr;
    }
    std::unique_ptr<BusyScreen> made(new BusyScreen(std::move(opened.window)));
    made->renderer_ = only_renderer();
    if (!made->renderer_) {
      error = "the window's renderer cannot be found";
      return nullptr;
    }
    const Vec2 points = made->window_->size();
    if (size && (static_cast<int>(points.x) != size->w || static_cast<int>(points.y) != size->h)) {
      error = "the window did not take the size asked for (the display is smaller?)";
      return nullptr;
    }
    made->app_.app().set_shape(made->app_.app().shapes().for_window(points.x, points.y).name);
    if (!made->make_busy(error)) return nullptr;
    return made;
  }

  sdl::Window& window() { return *window_; }
  const ElementTree& tree() { return app_.app().screen()->tree(); }

  // One frame of the game at the display's pace; tokens that have arrived glide back.
  void game_frame() {
    app_.frames(1, window_->frame_period());
    keep_gliding();
  }
  // Takes one part out of the busy screen (or puts everything back, for `Nothing`), then draws
  // the whole tree once, so that measured frames start from a drawn screen.
  enum class LeaveOut { Nothing, DialogDim, Dialog, Toast, Banner, AllButTokens };
  void leave_out(LeaveOut part) {
    Element* dialog = app_.element("CountryDialogPanel");
    Element* toast = app_.element("taostpanel");
    if (!dialog_dim_) dialog_dim_ = dialog->style.fill;
    dialog->style.fill = part == LeaveOut::DialogDim ? std::nullopt : dialog_dim_;
    const bool all = part == LeaveOut::AllButTokens;
    dialog->set_shown(!(all || part == LeaveOut::Dialog));
    toast->set_shown(!(all || part == LeaveOut::Toast));
    window_->attach_ads(all || part == LeaveOut::Banner ? nullptr : &ads_);
    game_frame();
    touch();
    window_->draw_if_changed(tree());
  }

  // Asks for a whole repaint at the next draw: the root and everything beneath it changed.
  void touch() { window_->observer().on_shown_changed(*tree().root(), true); }

  // The city dialog shown again, so that it fades in anew; the frame that shows it is drawn.
  void open_dialog_again() {
    Element* dialog = app_.element("CountryDialogPanel");
    dialog->hide();
    window_->draw_if_changed(tree());
    dialog->show();
    window_->draw_if_changed(tree());
  }
  // The fades moved on to the real time now, as every frame of the window begins.
  void fade_frame() { window_->take_events(&tree()); }

  // One change of one element, as the game makes them, each time to the other of two states.
  enum class Change { Label, Picture, Shown, Tint };
  void change(Change what) {
    // Each change turns its element to the other of its two states, as seen now.
    switch (what) {
      case Change::Label: {
        Element* money = app_.element("txt_mymoney");
        money->set_plain_text(money->displayed_text() == "1250" ? "987" : "1250");
        break;
      }
      case Change::Picture: {
        Element* square = app_.element("imgs[3]");
        if (pictures_.empty()) pictures_ = {square->picture(), app_.element("imgs[5]")->picture()};
        square->set_picture(square->picture() == pictures_[0] ? pictures_[1] : pictures_[0]);
        break;
      }
      case Change::Shown: {
        Element* mark = app_.element("lbls[2]");
        mark->set_shown(!mark->shown());
        break;
      }
      case Change::Tint: {
        Element* mark = app_.element("lbls[4]");
        mark->show();  // owner marks start hidden
        const bool red = mark->tint().r == 200;
        mark->set_tint(red ? Rgba{30, 90, 200, 255} : Rgba{200, 30, 30, 255});
        break;
      }
    }
  }

  void empty_frame() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  // What is on screen, for the report.
  std::string describe() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    char text[256];
    std::snprintf(text, sizeof text,
                  "renderer %s, %dx%d (%s layouts), video driver %s; city dialog %s, toast %s, "
                  "banner %s, %zu tokens gliding",
                  info.name ? info.name : "?", w, h, app_.app().shape().c_str(),
                  SDL_GetCurrentVideoDriver(),
                  shown("CountryDialogPanel") ? "open" : "CLOSED",
                  shown("taostpanel") ? "up" : "DOWN", ads_.view().banner ? "up" : "DOWN",
                  glides_.size());
    return text;
  }

  ~BusyScreen() { window_->attach_ads(nullptr); }

 private:
  struct Glide {
    int seat;
    Element* token;
    std::size_t next = 0;  // index into kGlideSquares
    bool started = false;
    Vec2 target;
    bool arrived() const {
      const Token& t = *token->token();
      return !t.pending_move && t.position.x == target.x && t.position.y == target.y;
    }
  };

  explicit BusyScreen(std::unique_ptr<sdl::Window> window)
      : window_(std::move(window)),
        ads_(ad_log_, [w = window_.get()] { w->wake(); }, sdl::AdTiming{0, 0, 5'000'000}) {
    window_->attach_ads(&ads_);
    // As the windowed game wires every new screen to its window.
    app_.app().on_tree_created = [w = window_.get()](ElementTree& tree) {
      tree.set_observer(&w->observer());
      w->screen_created(tree);
    };
  }

  bool shown(const char* name) {
    const Element* e = app_.element(name);
    return e && e->shown_in_hierarchy();
  }

  static bool failed(std::string& error, const char* why) {
    error = why;
    return false;
  }

  bool make_busy(std::string& error) {
    if (!app_.start_match()) return failed(error, "the match did not start");
    app_.settle();
    app_.random.queue(kHumanDie);
    if (!app_.press("btn_play")) return failed(error, "btn_play could not be pressed");
    for (int i = 0; i < 2000 && !shown("CountryDialogPanel"); ++i) {
      app_.frames(1, window_->frame_period());
      window_->draw_if_changed(tree());
    }
    if (!shown("CountryDialogPanel")) return failed(error, "the roll did not open the city dialog");
    app_.scene()->toast("You Pay 22 to Owner Player 2", kToastSeconds);
    ads_.create_banner("bench-banner");
    ads_.load_banner();
    ads_.settle();
    if (!ads_.view().banner) return failed(error, "the banner did not load");
    for (int seat = 0; seat < kSeats; ++seat) {
      Element* token = app_.element("Players[" + std::to_string(seat) + "]");
      if (token && token->token() && token->shown_in_hierarchy())
        glides_.push_back(Glide{seat, token, 0, false, Vec2{}});
    }
    if (glides_.empty()) return failed(error, "no token on the board");
    keep_gliding();
    // The first frames make every texture the busy screen needs.
    for (int i = 0; i < 10; ++i) {
      game_frame();
      touch();
      window_->draw_if_changed(tree());
    }
    if (!shown("CountryDialogPanel") || !shown("taostpanel"))
      return failed(error, "the city dialog or the toast went away");
    return true;
  }

  void keep_gliding() {
    for (Glide& g : glides_) {
      if (g.started && !g.arrived()) continue;
      const int square = kGlideSquares[g.next];
      g.target = square_place(g.seat, square)->at;
      g.next = (g.next + 1) % kGlideSquares.size();
      g.started = true;
      app_.scene()->move(g.seat, square);
    }
  }

  // The window outlives the game that draws into it.
  std::unique_ptr<sdl::Window> window_;
  CapturedLog ad_log_;
  sdl::LocalAdNetwork ads_;
  BenchApp app_;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<Glide> glides_;
  std::optional<Rgba> dialog_dim_;
  std::vector<std::string> pictures_;
};

BusyScreen* busy = nullptr;

// Every iteration's time, by benchmark name, over all repetitions.
std::map<std::string, std::vector<double>> samples;

// Times busy frames, each after `before` (not timed) and followed by an empty one; `name` keeps
// the samples for the summary (null: not kept).
template <typename Before>
void timed_frames(benchmark::State& state, const std::string& name, Before before) {
  std::vector<double> frames, empties;
  std::size_t not_drawn = 0;
  for (auto _ : state) {
    before();
    const auto t0 = SteadyClock::now();
    const bool drawn = busy->window().draw_if_changed(busy->tree());
    const auto t1 = SteadyClock::now();
    busy->empty_frame();
    const auto t2 = SteadyClock::now();
    if (!drawn) ++not_drawn;
    frames.push_back(seconds_between(t0, t1));
    empties.push_back(seconds_between(t1, t2));
    state.SetIterationTime(frames.back());
  }
  if (not_drawn) {
    state.SkipWithError("a frame of the busy screen drew nothing: the change was not drawn");
    return;
  }
  const double frame = median(frames), empty = median(empties);
  state.counters["frame_us"] = frame * 1e6;
  state.counters["empty_us"] = empty * 1e6;
  state.counters["x_empty"] = empty > 0 ? frame / empty : 0;
  if (name.empty()) return;
  auto& f = samples[name];
  f.insert(f.end(), frames.begin(), frames.end());
  auto& e = samples[name + "/empty"];
  e.insert(e.end(), empties.begin(), empties.end());
}

void busy_frame(benchmark::State& state, const char* name, bool whole_tree) {
  timed_frames(state, name ? name : "", [whole_tree] {
    busy->game_frame();
    if (whole_tree) busy->touch();
  });
}

void BM_GlideFrame(benchmark::State& state) { busy_frame(state, "BM_GlideFrame", false); }
BENCHMARK(BM_GlideFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FullFrame(benchmark::State& state) { busy_frame(state, "BM_FullFrame", true); }
BENCHMARK(BM_FullFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr std::array<const char*, 4> kChangeNames{"label", "picture", "shown", "tint"};

void BM_ChangeFrame(benchmark::State& state) {
  const auto what = static_cast<BusyScreen::Change>(state.range(0));
  const std::string name = std::string("BM_ChangeFrame/") + kChangeNames[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kChangeNames[static_cast<std::size_t>(state.range(0))]);
  timed_frames(state, name, [what] { busy->change(what); });
}
BENCHMARK(BM_ChangeFrame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of a dialog's fade-in: the city dialog over the busy screen, shown again whenever its
// fade has ended (that frame not timed), the fade moved on to the real time of each frame.
void BM_FadeFrame(benchmark::State& state) {
  timed_frames(state, "BM_FadeFrame", [] {
    if (!busy->window().animating()) busy->open_dialog_again();
    busy->fade_frame();
  });
}
BENCHMARK(BM_FadeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Where a glide frame's time goes: the same frame with one part of the busy screen left out.
void BM_GlideFrameWithout(benchmark::State& state) {
  using LeaveOut = BusyScreen::LeaveOut;
  static constexpr std::array<const char*, 6> kNames{
      "nothing", "the city dialog's dimming fill", "the city dialog", "the toast", "the banner",
      "dialog, toast and banner: only the tokens"};
  const auto part = static_cast<LeaveOut>(state.range(0));
  busy->leave_out(part);
  state.SetLabel(kNames[static_cast<std::size_t>(state.range(0))]);
  busy_frame(state, nullptr, false);
  busy->leave_out(LeaveOut::Nothing);
}
BENCHMARK(BM_GlideFrameWithout)->DenseRange(1, 5)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  std::vector<double> empties;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    busy->empty_frame();
    const auto t1 = SteadyClock::now();
    empties.push_back(seconds_between(t0, t1));
    state.SetIterationTime(empties.back());
  }
  auto& e = samples["BM_EmptyFrame"];
  e.insert(e.end(), empties.begin(), empties.end());
}
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void print_summary() {
  bool header = false;
  struct Row {
    std::string name;
    double goal;  // 0: none
  };
  std::vector<Row> rows{{"BM_GlideFrame", kGlideGoal}, {"BM_FullFrame", 0}};
  for (const char* change : kChangeNames)
    rows.push_back({std::string("BM_ChangeFrame/") + change, kChangeGoal});
  rows.push_back({"BM_FadeFrame", 0});  // set against BM_FullFrame, the whole repaint it was
  for (const Row& row : rows) {
    const std::string& name = row.name;
    const auto frames = samples.find(name);
    const auto empties = samples.find(name + "/empty");
    if (frames == samples.end() || empties == samples.end() || frames->second.empty()) continue;
    if (!header) {
      std::printf("\n%-24s %10s %12s %9s %s\n", "busy frame", "median", "empty frame", "ratio",
                  "goal");
      header = true;
    }
    const double frame = median(frames->second), empty = median(empties->second);
    const double ratio = empty > 0 ? frame / empty : 0;
    std::printf("%-24s %8.1fus %10.1fus %8.2fx", name.c_str(), frame * 1e6, empty * 1e6, ratio);
    if (row.goal > 0)
      std::printf(" <= %.1fx %s", row.goal, ratio <= row.goal ? "met" : "NOT MET");
    std::printf(" (%zu frames)\n", frames->second.size());
  }
}

}  // namespace

}  // namespace souk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string error;
  // SOUK_BENCH_WINDOW=WxH: the window at that size (1920x1080: the landscape layouts).
  std::optional<souk::sdl::Placement> size;
  if (const char* wanted = std::getenv("SOUK_BENCH_WINDOW")) {
    int w = 0, h = 0;
    if (std::sscanf(wanted, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
      std::printf("souk_window_bench: SOUK_BENCH_WINDOW is WIDTHxHEIGHT, not %s\n", wanted);
      return 1;
    }
    size = souk::sdl::Placement{0, 0, w, h};
  }
  std::unique_ptr<souk::bench::BusyScreen> screen = souk::bench::BusyScreen::open(size, error);
  if (!screen) {
    std::printf("souk_window_bench: skipped: %s\n", error.c_str());
    return souk::bench::kSkipped;
  }
  std::printf("busy screen: %s\n", screen->describe().c_str());
  souk::bench::busy = screen.get();
  benchmark::RunSpecifiedBenchmarks();
  souk::bench::print_summary();
  benchmark::Shutdown();
  souk::bench::busy = nullptr;
  return 0;
}
