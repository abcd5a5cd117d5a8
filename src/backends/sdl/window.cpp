#include "backends/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace souk::sdl {

namespace {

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
  if (!made->compositor_->fonts().ok()) {
    out.error = made->compositor_->fonts().error();
    return out;  // the window closes with `made`
  }
  out.window = std::move(made);
  return out;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas) : window_(window) {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0)
    frame_period_ = 1'000'000 / mode.refresh_rate;
  compositor_ = std::make_unique<Compositor>(window_, renderer, canvas);
  input_ = std::make_unique<InputRouter>(window_, *compositor_);
}

Window::~Window() {
  input_.reset();
  compositor_.reset();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::screen_created(const ElementTree& tree) {
  compositor_->screen_created(tree);
  input_->screen_created();
}

WindowInput Window::take_events(const ElementTree* tree) {
  compositor_->advance_fades();
  return input_->take_events(tree);
}

void Window::attach_ads(LocalAdNetwork* ads) {
  compositor_->attach_ads(ads);
  input_->attach_ads(ads);
}

bool Window::draw_if_changed(const ElementTree& tree) {
  // The focus settles first, so that the ring is drawn where it is now.
  const Element* focused = input_->refresh_focus(tree);
  return compositor_->draw_if_changed(tree, focused);
}

}  // namespace souk::sdl
