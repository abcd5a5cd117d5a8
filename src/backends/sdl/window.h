// The game's window: an SDL2 window with its renderer, drawing the current screen's element tree
// into the 540 x 960 portrait canvas, scaled and letter-boxed at the renderer's output size (sharp
// on high-density screens), and turning mouse, touch and keys into the frame's input.
//
// Renderer: an accelerated one where the machine has a graphics processor (with vsync); the
// software renderer otherwise, with framebuffer acceleration switched off, because OpenGL on the
// CPU (llvmpipe) costs several times more per frame and 100 MB of memory. An OpenGL renderer that
// turns out to run on the CPU is given up for the software one. SDL_RENDER_DRIVER, and
// SDL_FRAMEBUFFER_ACCELERATION=0 (straight to the software renderer), in the environment choose
// for themselves.
//
// Input: a press is a button (or finger) going down and up on the same control, found by the
// tree's own hit test (ElementTree::control_at), so modal panels block exactly as they do for the
// headless driver. The control is drawn darker while held and shortly after. Escape, Backspace
// and the phone's back key are the back key. Closing the window (and SIGTERM) asks to quit.
//
// Redrawing: the window watches the tree as its ScreenObserver and draws only after something
// that shows has changed (an element shown or hidden, a text, a picture, a tint, a token's place
// or facing, a press, the window uncovered or resized, an advert).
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
#include "backends/sdl/label_text.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/tree_painter.h"
#include "screen/element.h"

struct SDL_Window;
struct SDL_Renderer;

namespace souk::sdl {

class AdPainter;
class LocalAdNetwork;

// What the person did since the last call.
struct WindowInput {
  bool quit = false;
  bool back = false;
  std::vector<std::string> presses;  // control names, in the order pressed
};

class Window {
 public:
  struct Opened {
    std::unique_ptr<Window> window;
    std::string error;  // one line, when `window` is null
  };
  // Starts SDL video and opens the window, its renderer and the fonts. Without a display (or a
  // font) it returns the reason instead.
  static Opened open(const std::string& title, Vec2 canvas);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The observer to set on every element tree the window draws.
  ScreenObserver& observer() { return observer_; }
  // A new screen: forgets the old one's labels and press, makes its pictures, draws it anew.
  void screen_created(const ElementTree& tree);

  // Takes every event waiting now, without blocking. Presses are resolved against `tree`, the
  // screen on display (null before the first screen).
  WindowInput take_events(const ElementTree* tree);
  // Sleeps until an event arrives or `timeout` has passed; returns at once for 0 or less.
  void wait_for_event(Micros timeout);
  // Ends a `wait_for_event` in progress, or the next one; safe from any thread.
  void wake();

  // The ad network whose adverts the window draws and passes presses to; null for none. It must
  // stay alive while it is attached.
  void attach_ads(LocalAdNetwork* ads);
  // Something on screen moves by itself (an advert's countdown): frames should keep flowing.
  bool animating() const;

  // Draws and presents `tree` when something has changed since the last present. Returns
  // whether it presented.
  bool draw_if_changed(const ElementTree& tree);
  // The real time by which the window must draw again for an effect of its own (the end of a
  // press's darkening), when one is running.
  std::optional<Micros> effect_deadline() const;

  // Monotonic real time.
  Micros now() const;
  // One refresh of the display (a 60 Hz display when it cannot tell).
  Micros frame_period() const { return frame_period_; }

 private:
  class Observer : public ScreenObserver {
   public:
    explicit Observer(Window& w) : window_(w) {}
    void on_shown_changed(const Element&, bool) override { window_.dirty_ = true; }
    void on_text(const Element& e, const std::string&, bool) override;
    void on_picture(const Element&, const std::string&) override { window_.dirty_ = true; }
    void on_tint(const Element&, Rgba) override { window_.dirty_ = true; }

   private:
    Window& window_;
  };
  struct TokenPose {
    const Element* element;
    Vec2 position;
    float facing;
  };

  Window(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas);
  void update_letterbox();
  void press_down(const ElementTree* tree, Vec2 window_point);
  void press_up(const ElementTree* tree, Vec2 window_point, WindowInput& input);
  const Element* control_under(const ElementTree* tree, Vec2 window_point) const;
  bool tokens_moved(const ElementTree& tree);
  // The ad network's share of input; each returns whether the adverts took it.
  bool ads_take_back();
  bool ads_take_down(Vec2 window_point);
  bool ads_take_up(Vec2 window_point);
  bool ads_need_drawing() const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Vec2 canvas_;
  Micros frame_period_ = 16'667;
  std::unique_ptr<LabelText> text_;
  std::unique_ptr<TreePainter> painter_;
  Letterbox letterbox_;
  Observer observer_{*this};
  bool dirty_ = true;
  std::vector<TokenPose> drawn_tokens_;
  // The press in progress or just ended.
  std::string pressed_;
  bool held_ = false;
  Micros pressed_until_ = 0;
  // The adverts.
  LocalAdNetwork* ads_ = nullptr;
  std::unique_ptr<AdPainter> ad_painter_;
  std::uint64_t ads_drawn_ = 0;  // the network's version last drawn
  bool ad_close_held_ = false;
  std::uint32_t wake_event_ = 0;
};

}  // namespace souk::sdl
