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
// Dialogs and panels (the modal elements, and filled panels laid straight on the screen such as
// the toast) fade in over kAppearTime when shown; frames flow only
// while a fade runs, and presses reach them from the first frame.
//
// Keyboard (focus.h): Tab, Shift+Tab and the arrow keys move a focus ring through the controls
// that can be pressed now, Enter or Space presses the focused one (the layout's default control,
// the play control, takes the focus when it comes up), F11 switches full screen. The ring is drawn over everything but a
// covering advert, which takes Enter and Space as its close control. With SOUK_LOG_FOCUS=1 in
// the environment every move of the focus is written to standard error ("souk: focus NAME",
// "souk: focus advert" while an advert covers the screen), for tests that follow it.
//
// Redrawing: the window watches the tree as its ScreenObserver and draws only after something
// that shows has changed (an element shown or hidden, a text, a picture, a tint, a token's place
// or facing, a press, an advert), and then only the rectangles that the change touched: each
// changed element marks what it covered before and what it covers now (tree_painter.h), the
// adverts mark their strip or the whole canvas. The picture drawn before is kept between
// presents: the software renderer keeps the window's surface as it is; other renderers draw into
// a canvas texture of the window's size that is copied whole to the screen at each present. The
// whole tree is drawn again only for a new screen, a new window size or a renderer that lost its
// textures; an uncovered window is presented again as it is.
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
#include "backends/sdl/damage.h"
#include "backends/sdl/appearing.h"
#include "backends/sdl/focus.h"
#include "backends/sdl/label_text.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/tree_painter.h"
#include "backends/sdl/window_placement.h"
#include "screen/element.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Keysym;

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
  ScreenObserver& observer() { return observer_; }
  // A new screen: forgets the old one's labels and press, draws it anew; the pictures it does
  // not show yet are made after its first present.
  void screen_created(const ElementTree& tree);
  // Marks `e` (and, with `with_descendants`, everything beneath it) for drawing again at the
  // next draw, for a change of how it looks that the tree does not report (an effect of the
  // window's own). `e` must belong to the tree on display; others are ignored.
  void redraw(const Element& e, bool with_descendants = false);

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
  // With `on`, every present draws the whole tree, as before damage tracking: for comparing
  // the two, and as a way round a renderer that does not keep what it drew.
  void set_whole_repaints(bool on);
  // What the window shows now, as 0xAARRGGBB pixels of the renderer's output, row by row;
  // empty when the renderer cannot read them back.
  std::vector<std::uint32_t> read_pixels(int& w, int& h);
  // The real time by which the window must draw again for an effect of its own (the end of a
  // press's darkening), when one is running.
  std::optional<Micros> effect_deadline() const;

  // The size and place to keep for the next run: the window's own, not the full screen's.
  Placement placement() const;

  // Monotonic real time.
  Micros now() const;
  // One refresh of the display (a 60 Hz display when it cannot tell).
  Micros frame_period() const { return frame_period_; }

 private:
  class Observer : public ScreenObserver {
   public:
    explicit Observer(Window& w) : window_(w) {}
    void on_shown_changed(const Element& e, bool shown) override;
    void on_text(const Element& e, const std::string&, bool) override;
    void on_picture(const Element& e, const std::string&) override { window_.redraw(e); }
    void on_tint(const Element& e, Rgba) override { window_.redraw(e); }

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
  void note_token_moves(const ElementTree& tree);
  void note_press(const ElementTree* tree, const std::string& control);
  void note_ads(Damage& damage);
  // Where this frame draws: the canvas texture, when the renderer does not keep its back buffer
  // (null when it keeps it, or when there is no texture to draw into). `begin_drawing` returns
  // whether what was drawn before is still there to draw over.
  bool begin_drawing();
  void end_drawing();
  void repaint(const ElementTree& tree, const Damage& damage, bool whole);
  // The ad network's share of input; each returns whether the adverts took it.
  bool ads_take_back();
  bool ads_take_down(Vec2 window_point);
  bool ads_take_up(Vec2 window_point);
  bool ads_need_drawing() const;
  // The keyboard's share of input.
  void key_down(const ElementTree* tree, const SDL_Keysym& key, WindowInput& input);
  void press_by_key(const ElementTree* tree, const Element& control, WindowInput& input);
  void toggle_full_screen();
  // The focus ring: where it is drawn now (empty when it is not), and drawing it.
  PixelRect ring_rect(const ElementTree& tree) const;
  void note_focus(const ElementTree& tree, Damage& damage);
  void draw_ring();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Vec2 canvas_;
  Micros frame_period_ = 16'667;
  std::unique_ptr<FontBook> fonts_;  // before the painters that write with them
  std::unique_ptr<LabelText> text_;
  std::unique_ptr<TreePainter> painter_;
  Letterbox letterbox_;
  int output_w_ = 0, output_h_ = 0;  // the renderer's output size the letter-box was made for
  Observer observer_{*this};
  const ElementTree* tree_ = nullptr;  // the tree the painter was started on
  bool repaint_all_ = true;    // a new screen, size or renderer state: nothing drawn is kept
  bool present_again_ = false;  // uncovered: what was drawn is still right, show it again
  bool whole_repaints_ = false;
  bool preload_due_ = false;   // the screen's other pictures, after its first present
  bool keeps_back_buffer_ = false;  // the software renderer: the window surface stays as drawn
  SDL_Texture* canvas_texture_ = nullptr;
  int canvas_w_ = 0, canvas_h_ = 0;
  std::vector<TokenPose> drawn_tokens_;
  // Modal panels fading in after they were shown.
  Appearing appearing_;
  // The press in progress or just ended.
  std::string pressed_;
  bool held_ = false;
  Micros pressed_until_ = 0;
  // The adverts.
  LocalAdNetwork* ads_ = nullptr;
  std::unique_ptr<AdPainter> ad_painter_;
  std::uint64_t ads_drawn_ = 0;  // the network's version last drawn
  PixelRect ads_covered_{};      // what the adverts covered when last drawn
  bool ad_close_held_ = false;
  bool ad_close_changed_ = false;
  std::uint32_t wake_event_ = 0;
  // The keyboard.
  Focus focus_;
  PixelRect ring_drawn_{};  // where the ring was last drawn
  bool log_focus_ = false;
  std::string focus_logged_;
  Placement windowed_{};  // the window's own size and place while it fills the screen
  bool full_screen_ = false;
};

}  // namespace souk::sdl
