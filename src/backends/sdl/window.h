// The game's window: an SDL2 window with its renderer, showing the current screen's element tree
// in its layout's canvas (540 x 960 for the portrait shape), scaled and letter-boxed at the
// renderer's output size (sharp
// on high-density screens), and turning mouse, touch and keys into the frame's input. It is the
// face the program's mains see; the work is done by its two halves: the compositor
// (compositor.h: what is drawn, damage, the canvas, presents, fades) and the input
// (input_router.h: events, keys and the back key, the keyboard's focus, full screen, the
// adverts' share of presses).
//
// Renderer: an accelerated one where the machine has a graphics processor (with vsync); the
// software renderer otherwise, with framebuffer acceleration switched off, because OpenGL on the
// CPU (llvmpipe) costs several times more per frame and 100 MB of memory. An OpenGL renderer that
// turns out to run on the CPU is given up for the software one. SDL_RENDER_DRIVER, and
// SDL_FRAMEBUFFER_ACCELERATION=0 (straight to the software renderer), in the environment choose
// for themselves.
//
// Adverts: the local ad network's banner, interstitial and rewarded video are drawn over every
// screen. While one covers the screen, every press and the back key are its own: its close
// control closes it, and the game sees nothing. The banner strip takes the presses it covers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "backends/sdl/compositor.h"
#include "backends/sdl/input_router.h"
#include "backends/sdl/window_placement.h"
#include "screen/element.h"

struct SDL_Window;
struct SDL_Renderer;

namespace souk::sdl {

class LocalAdNetwork;

class Window {
 public:
  struct Opened {
    std::unique_ptr<Window> window;
    std::string error;  // one line, when `window` is null
  };
  // Starts SDL video and opens the window, its renderer and the fonts. Without a display (or a
  // font) it returns the reason instead. `kept`: the size and place of an earlier run, used as
  // far as the displays still hold it (fit_placement); else the canvas's size, centred.
  // Starts SDL's video ahead of `open`: connecting to the display server is a good part of the
  // start-up, and the caller can do other work meanwhile (open the store). `open` then finds it
  // running. Skipping it changes nothing; without a display it does nothing, and `open` says why.
  static void start_video_early();
  static Opened open(const std::string& title, Vec2 canvas,
                     std::optional<Placement> kept = std::nullopt);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The observer to set on every element tree the window draws.
  ScreenObserver& observer() { return compositor_->observer(); }
  // A new screen: forgets the old one's labels, press and focus, draws it anew; the pictures it
  // does not show yet are made after its first present.
  void screen_created(const ElementTree& tree);
  // Marks `e` (and, with `with_descendants`, everything beneath it) for drawing again at the
  // next draw, for a change of how it looks that the tree does not report (an effect of the
  // window's own). `e` must belong to the tree on display; others are ignored.
  void redraw(const Element& e, bool with_descendants = false) {
    compositor_->redraw(e, with_descendants);
  }

  // Takes every event waiting now, without blocking, after moving the fades on. Presses are
  // resolved against `tree`, the screen on display (null before the first screen).
  WindowInput take_events(const ElementTree* tree);
  // Sleeps until an event arrives or `timeout` has passed; returns at once for 0 or less.
  void wait_for_event(Micros timeout) { input_->wait_for_event(timeout); }
  // Ends a `wait_for_event` in progress, or the next one; safe from any thread.
  void wake() { input_->wake(); }

  // The ad network whose adverts the window draws and passes presses to; null for none. It must
  // stay alive while it is attached.
  void attach_ads(LocalAdNetwork* ads);
  // Something on screen moves by itself (an advert's countdown): frames should keep flowing.
  bool animating() const { return compositor_->animating(); }

  // Draws and presents `tree` when something has changed since the last present. Returns
  // whether it presented.
  bool draw_if_changed(const ElementTree& tree);
  // With `on`, every present draws the whole tree, as before damage tracking: for comparing
  // the two, and as a way round a renderer that does not keep what it drew.
  void set_whole_repaints(bool on) { compositor_->set_whole_repaints(on); }
  // With `on`, the pictures a screen does not show yet wait after its first present for
  // `make_next_picture`, one a call (Compositor::set_pictures_later).
  void set_pictures_later(bool on) { compositor_->set_pictures_later(on); }
  bool make_next_picture(const ElementTree& tree) { return compositor_->make_next_picture(tree); }
  bool pictures_waiting() const { return compositor_->pictures_waiting(); }
  // What the window shows now, as 0xAARRGGBB pixels of the renderer's output, row by row;
  // empty when the renderer cannot read them back.
  std::vector<std::uint32_t> read_pixels(int& w, int& h) { return compositor_->read_pixels(w, h); }
  // The real time by which the window must draw again for an effect of its own (the end of a
  // press's darkening), when one is running.
  std::optional<Micros> effect_deadline() const { return compositor_->effect_deadline(); }

  // The size and place to keep for the next run: the window's own, not the full screen's.
  Placement placement() const { return input_->placement(); }

  // The window's size in points (its shape decides the layouts' shape), the scale its canvas is
  // drawn at (output pixels per canvas pixel) and that canvas's size, as of the last draw.
  Vec2 size() const;
  float scale() const { return compositor_->letterbox().scale(); }
  Vec2 canvas() const { return compositor_->canvas(); }

  // Monotonic real time.
  Micros now() const { return Compositor::now(); }
  // One refresh of the display (a 60 Hz display when it cannot tell).
  Micros frame_period() const { return frame_period_; }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas);

  SDL_Window* window_;
  Micros frame_period_ = 16'667;
  // Both are let go before the window itself closes, the compositor's renderer with it.
  std::unique_ptr<Compositor> compositor_;
  std::unique_ptr<InputRouter> input_;
};

}  // namespace souk::sdl
