#include "backends/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "backends/sdl/ad_painter.h"
#include "backends/sdl/local_ads.h"

namespace souk::sdl {

namespace {

// How long a pressed control stays dark after the button or finger is lifted.
constexpr Micros kPressShowing = 120'000;
// The focus ring: a light band round the control inside a dark one, in canvas pixels, so that it
// shows on light and dark ground alike.
constexpr float kRingGap = 3, kRingLight = 3, kRingDark = 2;

bool environment_says(const char* name, std::initializer_list<const char*> values) {
  const char* v = std::getenv(name);
  if (!v) return false;
  for (const char* value : values)
    if (std::strcmp(v, value) == 0) return true;
  return false;
}

// Whether an OpenGL renderer is really drawn by the CPU (Mesa's llvmpipe and friends).
bool runs_on_cpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* text = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (!text) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(text, cpu)) return true;
  return false;
}

// Whether the machine may have a graphics processor at all. On Linux a GPU shows as a DRM device;
// without one, OpenGL could only run on the CPU, and even trying it loads Mesa for good (about
// 30 threads and 70 MB that stay after the renderer is gone).
bool may_have_gpu() {
#ifdef __linux__
  return std::filesystem::exists("/dev/dri");
#else
  return true;
#endif
}

SDL_Renderer* create_renderer(SDL_Window* window) {
  if (std::getenv("SDL_RENDER_DRIVER"))
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (may_have_gpu() && !environment_says("SDL_FRAMEBUFFER_ACCELERATION", {"0", "false"})) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      if (!runs_on_cpu(r)) return r;
      SDL_DestroyRenderer(r);
    }
  }
  // Read when the software renderer asks for the window's surface: keep that surface off OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when no display answers; the
// game takes those only when asked for by name through SDL_VIDEODRIVER.
bool shows_on_a_screen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::strstr(asked, driver);
}

// The displays' bounds, for checking a kept placement.
std::vector<DisplayArea> display_areas() {
  std::vector<DisplayArea> areas;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) == 0) areas.push_back(DisplayArea{r.x, r.y, r.w, r.h});
  }
  return areas;
}

// The canvas at 1:1 where the screen has room, else as large as the usable area allows.
void initial_size(Vec2 canvas, int& w, int& h) {
  w = static_cast<int>(canvas.x);
  h = static_cast<int>(canvas.y);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const float fit = std::min(
      {1.0f, static_cast<float>(usable.w) / canvas.x, static_cast<float>(usable.h) / canvas.y});
  w = std::max(1, static_cast<int>(canvas.x * fit));
  h = std::max(1, static_cast<int>(canvas.y * fit));
}

// Why there is no display to open a window on, before SDL is asked; empty when there may be one.
std::string missing_display() {
#ifdef __linux__
  if (std::getenv("SDL_VIDEODRIVER")) return {};
  // Without either variable SDL would only probe its way to a driver that shows nothing, and the
  // Wayland library would complain on standard error on the way.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  // With only an X display named, trying Wayland after a failed X connection just adds noise.
  if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  return {};
}

}  // namespace

namespace {
bool video_started_early = false;
}  // namespace

void Window::start_video_early() {
  if (video_started_early || !missing_display().empty()) return;
  video_started_early = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Window::Opened Window::open(const std::string& title, Vec2 canvas, std::optional<Placement> kept) {
  Opened out;
  out.error = missing_display();
  if (!out.error.empty()) return out;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    out.error = std::string("cannot open a window (no display?): ") + SDL_GetError();
    return out;
  }
  if (video_started_early) {
    // The early start's share: from here the window's own start stands for both.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_early = false;
  }
  if (!shows_on_a_screen()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    out.error = "cannot open a window: no display answers";
    return out;
  }
  const int min_w = static_cast<int>(canvas.x / 4), min_h = static_cast<int>(canvas.y / 4);
  int w = 0, h = 0;
  initial_size(canvas, w, h);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (const std::optional<Fitted> fitted =
          kept ? fit_placement(*kept, display_areas(), min_w, min_h) : std::nullopt) {
    w = fitted->w;
    h = fitted->h;
    if (fitted->x) x = *fitted->x;
    if (fitted->y) y = *fitted->y;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    out.error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return out;
  }
  SDL_Renderer* renderer = create_renderer(window);
  if (!renderer) {
    out.error = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return out;
  }
  SDL_SetWindowMinimumSize(window, min_w, min_h);
  std::unique_ptr<Window> made(new Window(window, renderer, canvas));
  if (!made->fonts_->ok()) {
    out.error = made->fonts_->error();
    return out;  // the window closes with `made`
  }
  out.window = std::move(made);
  return out;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas)
    : window_(window), renderer_(renderer), canvas_(canvas) {
  // Motion is not input here; ignoring it keeps an idle window asleep while the pointer moves.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0)
    frame_period_ = 1'000'000 / mode.refresh_rate;
  SDL_RendererInfo info{};
  keeps_back_buffer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                       std::strcmp(info.name, "software") == 0;
  fonts_ = std::make_unique<FontBook>();
  text_ = std::make_unique<LabelText>(renderer_, *fonts_);
  painter_ = std::make_unique<TreePainter>(renderer_, *text_);
  painter_->set_appearing(&appearing_);
  ad_painter_ = std::make_unique<AdPainter>(renderer_, *fonts_);
  wake_event_ = SDL_RegisterEvents(1);
  log_focus_ = environment_says("SOUK_LOG_FOCUS", {"1"});
  update_letterbox();
}

Window::~Window() {
  if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
  ad_painter_.reset();
  painter_.reset();
  text_.reset();
  fonts_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Micros Window::now() const {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 ticks = SDL_GetPerformanceCounter();
  return static_cast<Micros>(ticks / frequency * 1'000'000 +
                             ticks % frequency * 1'000'000 / frequency);
}

void Window::update_letterbox() {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  const Letterbox next(canvas_, out_w, out_h, win_w, win_h);
  output_w_ = out_w;
  output_h_ = out_h;
  if (next.scale() != letterbox_.scale()) {
    painter_->forget_all();
    text_->forget_all();
    ad_painter_->forget_all();
  }
  letterbox_ = next;
  repaint_all_ = true;
}

void Window::Observer::on_shown_changed(const Element& e, bool shown) {
  // Dialogs and panels fade in: the modal elements, and the filled panels laid straight on the
  // screen (the waiting panel, the toast, cards). They can be pressed from the first frame.
  const bool panel = e.parent() && !e.parent()->parent() && e.style.fill.has_value();
  if (e.modal() || panel) {
    if (shown) window_.appearing_.start(e, window_.now());
    else window_.appearing_.stop(e);
  }
  window_.redraw(e, true);
}

void Window::Observer::on_text(const Element& e, const std::string&, bool) {
  // Rewriting a label with what it shows already (some labels are refreshed every frame) is no
  // change on the screen.
  if (!window_.text_->is_current(e)) window_.redraw(e);
}

void Window::redraw(const Element& e, bool with_descendants) {
  painter_->changed(e, with_descendants);
}

void Window::screen_created(const ElementTree& tree) {
  appearing_.clear();
  text_->forget_labels();
  drawn_tokens_.clear();
  pressed_.clear();
  held_ = false;
  focus_.reset();
  canvas_ = tree.canvas_size();
  update_letterbox();
  painter_->start(tree);
  tree_ = &tree;
  preload_due_ = true;
  repaint_all_ = true;
}

void Window::set_whole_repaints(bool on) {
  whole_repaints_ = on;
  if (on) repaint_all_ = true;
}

const Element* Window::control_under(const ElementTree* tree, Vec2 window_point) const {
  if (!tree) return nullptr;
  const auto canvas = letterbox_.window_to_canvas(window_point);
  return canvas ? tree->control_at(*canvas) : nullptr;
}

// The press darkens or stops darkening the control named `control`.
void Window::note_press(const ElementTree* tree, const std::string& control) {
  if (control.empty() || !tree) return;
  if (const Element* e = tree->find(control)) redraw(*e);
}

void Window::press_down(const ElementTree* tree, Vec2 window_point) {
  focus_.hide();
  const Element* control = control_under(tree, window_point);
  if (!control) return;
  note_press(tree, pressed_);
  pressed_ = control->name();
  held_ = true;
  note_press(tree, pressed_);
}

void Window::press_up(const ElementTree* tree, Vec2 window_point, WindowInput& input) {
  if (!held_) return;
  held_ = false;
  pressed_until_ = now() + kPressShowing;
  const Element* control = control_under(tree, window_point);
  if (control && control->name() == pressed_) input.presses.push_back(pressed_);
}

WindowInput Window::take_events(const ElementTree* tree) {
  // The fades move on once a frame, here at its start, so that every drawing of one frame shows
  // the same step of them.
  for (const Element* e : appearing_.advance(now())) redraw(*e, true);
  WindowInput input;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        input.quit = true;
        break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if ((ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
             ev.key.keysym.sym == SDLK_AC_BACK) &&
            !ads_take_back())
          input.back = true;
        else
          key_down(tree, ev.key.keysym, input);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touches come as finger events; SDL's mouse copies of them would press twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
        if (ev.type == SDL_MOUSEBUTTONDOWN) {
          if (!ads_take_down(p)) press_down(tree, p);
        } else if (!ads_take_up(p)) {
          press_up(tree, p, input);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const Vec2 p{ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h)};
        if (ev.type == SDL_FINGERDOWN) {
          if (!ads_take_down(p)) press_down(tree, p);
        } else if (!ads_take_up(p)) {
          press_up(tree, p, input);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          update_letterbox();
        else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                 ev.window.event == SDL_WINDOWEVENT_RESTORED)
          present_again_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The renderer lost its textures, the canvas among them.
        painter_->forget_all();
        text_->forget_all();
        ad_painter_->forget_all();
        if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
        canvas_texture_ = nullptr;
        repaint_all_ = true;
        break;
      default:
        break;
    }
  }
  return input;
}

void Window::key_down(const ElementTree* tree, const SDL_Keysym& key, WindowInput& input) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_F11:
      toggle_full_screen();
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // A covering advert has one control: its close control.
      if (ads_take_back()) return;
      if (!tree) return;
      if (const Element* control = focus_.activate(*tree)) press_by_key(tree, *control, input);
      break;
    case SDLK_TAB:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT: {
      if (!tree || (ads_ && ads_->covers_screen())) return;
      FocusMove how = shift ? FocusMove::Previous : FocusMove::Next;
      if (key.sym == SDLK_UP) how = FocusMove::Up;
      if (key.sym == SDLK_DOWN) how = FocusMove::Down;
      if (key.sym == SDLK_LEFT) how = FocusMove::Left;
      if (key.sym == SDLK_RIGHT) how = FocusMove::Right;
      focus_.move(*tree, how);
      break;
    }
    default:
      return;
  }
}

// A key press looks like a click: the control darkens for a moment.
void Window::press_by_key(const ElementTree* tree, const Element& control, WindowInput& input) {
  note_press(tree, pressed_);
  pressed_ = control.name();
  held_ = false;
  pressed_until_ = now() + kPressShowing;
  note_press(tree, pressed_);
  input.presses.push_back(control.name());
}

void Window::toggle_full_screen() {
  if (!full_screen_) windowed_ = placement();
  if (SDL_SetWindowFullscreen(window_, full_screen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return;
  full_screen_ = !full_screen_;
  update_letterbox();
}

Placement Window::placement() const {
  if (full_screen_) return windowed_;
  Placement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.w, &p.h);
  return p;
}

PixelRect Window::ring_rect(const ElementTree& tree) const {
  const Element* focused = focus_.current(tree);
  if (!focused || (ads_ && ads_->covers_screen())) return PixelRect{};
  const float grow = kRingGap + kRingLight + kRingDark;
  const Rect& r = focused->rect;
  return letterbox_.to_output(Rect{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow});
}

// The ring's share of the damage: where it was and where it goes, when it moves.
void Window::note_focus(const ElementTree& tree, Damage& damage) {
  focus_.refresh(tree);
  if (log_focus_) {
    // While an advert covers the screen, Enter and Space are its close control's.
    const Element* focused = focus_.current(tree);
    const std::string name = !focus_.visible() ? std::string()
                             : ads_ && ads_->covers_screen() ? std::string("advert")
                             : focused ? focused->name() : std::string();
    if (name != focus_logged_ && !name.empty())
      std::fprintf(stderr, "souk: focus %s\n", name.c_str());
    focus_logged_ = name;
  }
  const PixelRect now = ring_rect(tree);
  if (now.x == ring_drawn_.x && now.y == ring_drawn_.y && now.w == ring_drawn_.w &&
      now.h == ring_drawn_.h)
    return;
  const PixelRect area = letterbox_.canvas_area();
  damage.add(ring_drawn_, area);
  damage.add(now, area);
  ring_drawn_ = now;
}

// Opaque bands, so that drawing the ring again over itself changes nothing.
void Window::draw_ring() {
  if (is_empty(ring_drawn_)) return;
  const int dark = letterbox_.length(kRingDark), light = letterbox_.length(kRingLight);
  auto frame = [this](PixelRect r, int band) {
    const SDL_Rect sides[4] = {{r.x, r.y, r.w, band},
                               {r.x, r.y + r.h - band, r.w, band},
                               {r.x, r.y, band, r.h},
                               {r.x + r.w - band, r.y, band, r.h}};
    SDL_RenderFillRects(renderer_, sides, 4);
  };
  // Only the canvas is ever drawn again: the ring must not reach into the bars beside it.
  const PixelRect area = letterbox_.canvas_area();
  const SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 24, 16, 10, 255);
  frame(ring_drawn_, dark);
  SDL_SetRenderDrawColor(renderer_, 255, 214, 92, 255);
  frame(PixelRect{ring_drawn_.x + dark, ring_drawn_.y + dark, ring_drawn_.w - 2 * dark,
                  ring_drawn_.h - 2 * dark},
        light);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Window::wait_for_event(Micros timeout) {
  if (timeout <= 0) return;
  const Micros ms = (timeout + 999) / 1000;  // never wake before the deadline
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<Micros>(ms, 1'000'000)));
}

void Window::wake() {
  if (wake_event_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event ev{};
  ev.type = wake_event_;
  SDL_PushEvent(&ev);
}

void Window::attach_ads(LocalAdNetwork* ads) {
  ads_ = ads;
  ad_close_held_ = false;
  if (ads_) ads_drawn_ = ads_->view().version;
  // Whatever the adverts covered is drawn again, with or without them.
  repaint_all_ = true;
}

bool Window::animating() const { return (ads_ && ads_->needs_frames()) || appearing_.any(); }

bool Window::ads_take_back() {
  if (!ads_ || !ads_->covers_screen()) return false;
  ads_->close_pressed();
  return true;
}

bool Window::ads_take_down(Vec2 window_point) {
  if (!ads_) return false;
  const std::optional<Vec2> at = letterbox_.window_to_canvas(window_point);
  if (ads_->covers_screen()) {
    // A press of the game that the advert came over is dropped with it.
    held_ = false;
    note_press(tree_, pressed_);
    pressed_.clear();
    ad_close_held_ = at && ad_close_control(canvas_).contains(*at);
    ad_close_changed_ = true;
    return true;
  }
  return at && ads_->view().banner && ad_banner_strip(canvas_).contains(*at);
}

bool Window::ads_take_up(Vec2 window_point) {
  if (!ads_) return false;
  const bool was_held = ad_close_held_;
  if (was_held) {
    ad_close_held_ = false;
    ad_close_changed_ = true;
  }
  if (!ads_->covers_screen()) return false;
  const std::optional<Vec2> at = letterbox_.window_to_canvas(window_point);
  if (was_held && at && ad_close_control(canvas_).contains(*at)) ads_->close_pressed();
  held_ = false;
  return true;
}

bool Window::ads_need_drawing() const {
  return ads_ && (ads_->view().version != ads_drawn_ || ads_->needs_frames() || ad_close_changed_);
}

std::optional<Micros> Window::effect_deadline() const {
  if (pressed_.empty() || held_) return std::nullopt;
  return pressed_until_;
}

void Window::note_token_moves(const ElementTree& tree) {
  std::size_t i = 0;
  for (const auto& owned : tree.elements()) {
    const Token* t = owned->token();
    if (!t) continue;
    const TokenPose pose{owned.get(), t->position, t->facing};
    if (i >= drawn_tokens_.size()) {
      drawn_tokens_.push_back(pose);
      redraw(*owned);
    } else {
      TokenPose& was = drawn_tokens_[i];
      if (was.element != pose.element || was.position.x != pose.position.x ||
          was.position.y != pose.position.y || was.facing != pose.facing) {
        was = pose;
        redraw(*owned);
      }
    }
    ++i;
  }
}

// The adverts' share of the damage: what they covered when last drawn and what they cover now.
void Window::note_ads(Damage& damage) {
  const PixelRect area = letterbox_.canvas_area();
  if (!ads_) {
    damage.add(ads_covered_, area);
    ads_covered_ = PixelRect{};
    return;
  }
  if (!ads_need_drawing()) return;
  const AdView view = ads_->view();
  const PixelRect now = AdPainter::covers(view, letterbox_, canvas_);
  damage.add(ads_covered_, area);
  damage.add(now, area);
  ads_covered_ = now;
  ads_drawn_ = view.version;
  ad_close_changed_ = false;
}

bool Window::begin_drawing() {
  if (keeps_back_buffer_) return true;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (canvas_texture_ && (w != canvas_w_ || h != canvas_h_)) {
    SDL_DestroyTexture(canvas_texture_);
    canvas_texture_ = nullptr;
  }
  bool kept = canvas_texture_ != nullptr;
  if (!canvas_texture_) {
    canvas_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    canvas_w_ = w;
    canvas_h_ = h;
    if (canvas_texture_) SDL_SetTextureBlendMode(canvas_texture_, SDL_BLENDMODE_NONE);
  }
  if (canvas_texture_ && SDL_SetRenderTarget(renderer_, canvas_texture_) == 0) return kept;
  // No texture to draw into: the back buffer is drawn whole every time.
  if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
  canvas_texture_ = nullptr;
  return false;
}

void Window::end_drawing() {
  if (!canvas_texture_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, canvas_texture_, nullptr, nullptr);
}

void Window::repaint(const ElementTree& tree, const Damage& damage, bool whole) {
  const std::optional<AdView> view = ads_ ? std::optional<AdView>(ads_->view()) : std::nullopt;
  // A covering advert hides the whole tree beneath it.
  const bool tree_covered = view && view->cover != AdView::Cover::None;
  const PixelRect area = letterbox_.canvas_area();
  if (whole) {
    painter_->paint_all(tree, letterbox_, tree_covered ? std::string() : pressed_);
    if (view) ad_painter_->paint(*view, letterbox_, canvas_, ad_close_held_, area);
    return;
  }
  for (const PixelRect& r : damage.rects()) {
    if (!tree_covered) painter_->paint_clipped(tree, letterbox_, pressed_, r);
    if (view) ad_painter_->paint(*view, letterbox_, canvas_, ad_close_held_, r);
  }
}

bool Window::draw_if_changed(const ElementTree& tree) {
  if (tree_ != &tree) {
    // Drawn without screen_created (a test's own tree): start on it.
    painter_->start(tree);
    tree_ = &tree;
    repaint_all_ = true;
  }
  // A new size may reach the renderer before its event reaches the window.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (out_w != output_w_ || out_h != output_h_) update_letterbox();
  if (!pressed_.empty() && !held_ && now() >= pressed_until_) {
    note_press(&tree, pressed_);
    pressed_.clear();
  }
  note_token_moves(tree);
  Damage damage;
  note_ads(damage);
  note_focus(tree, damage);
  painter_->mark_damage(tree, letterbox_, damage);
  if (!repaint_all_ && !present_again_ && damage.empty()) return false;
  const bool kept = begin_drawing();
  const bool whole = repaint_all_ || whole_repaints_ || !kept ||
                     damage.worth_whole_repaint(letterbox_.canvas_area());
  if (whole || !damage.empty()) repaint(tree, damage, whole);
  draw_ring();
  end_drawing();
  SDL_RenderPresent(renderer_);
  repaint_all_ = false;
  present_again_ = false;
  if (preload_due_) {
    // The first present is out: the pictures of what this screen shows later are made now,
    // off the path to its first frame.
    preload_due_ = false;
    painter_->preload(tree, letterbox_);
  }
  return true;
}

std::vector<std::uint32_t> Window::read_pixels(int& w, int& h) {
  w = h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
  if (canvas_texture_) SDL_SetRenderTarget(renderer_, canvas_texture_);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const int status =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  if (canvas_texture_) SDL_SetRenderTarget(renderer_, nullptr);
  if (status != 0) px.clear();
  return px;
}

}  // namespace souk::sdl
