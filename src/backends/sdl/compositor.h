// What the window shows: the current screen's element tree drawn into its layout's canvas (the
// 540 x 960 portrait one, or another shape's), letter-boxed at the renderer's output size, with the local ad network's adverts over
// it and the keyboard's focus ring over both. The compositor decides nothing about input; the
// window's input (input_router.h) tells it which control is pressed, whether the advert's close
// control is held and where the focus is, and it keeps them drawn.
//
// Redrawing: the compositor watches the tree as its ScreenObserver and draws only after
// something that shows has changed (an element shown or hidden, a text, a picture, a tint, a
// token's place or facing, a press, an advert, the ring), and then only the rectangles that the
// change touched: each changed element marks what it covered before and what it covers now
// (tree_painter.h), the adverts mark their strip or the whole canvas, the ring where it was and
// where it goes. The picture drawn before is kept between presents: the software renderer keeps
// the window's surface as it is; other renderers draw into a canvas texture of the window's size
// that is copied whole to the screen at each present. The whole tree is drawn again only for a
// new screen, a new window size or a renderer that lost its textures; an uncovered window is
// presented again as it is.
//
// Fades: dialogs and panels (the modal elements, and filled panels laid straight on the screen
// such as the toast) fade in over kAppearTime when shown (appearing.h); frames should flow only
// while a fade runs (`animating`). The fade that covers most is blended from two layers kept
// for it (what lies beneath it, and the same with it drawn over): a step of it copies them
// inside what it covers and draws nothing; others are drawn element by element. A pressed control is drawn darker while held and for
// kPressShowing after it is let go (`effect_deadline`).
//
// Adverts: the banner is drawn in the strip the layout gives it (across the top of the canvas
// unless it says otherwise); a covering advert
// (interstitial, rewarded video) hides the whole tree and the ring, and its close control is
// drawn darker while held.
//
// Everything here is called on the frame loop's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/appearing.h"
#include "backends/sdl/damage.h"
#include "backends/sdl/fonts.h"
#include "backends/sdl/label_text.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/tree_painter.h"
#include "platform/clock.h"
#include "screen/element.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace souk::sdl {

class AdPainter;
class LocalAdNetwork;

// How long a pressed control stays dark after the button or finger is lifted, or after a key
// pressed it.
inline constexpr Micros kPressShowing = 120'000;

class Compositor {
 public:
  // Draws into `window` with `renderer`, which it takes over (it is destroyed with the
  // compositor; `window` must outlive both). `canvas`: the layouts' canvas size, until a screen
  // says otherwise. Opens the fonts; `fonts().ok()` says whether they opened.
  Compositor(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  const FontBook& fonts() const { return *fonts_; }
  // The observer to set on every element tree drawn here.
  ScreenObserver& observer() { return observer_; }

  // A new screen: forgets the old one's labels, fades and press and draws `tree` anew at its
  // canvas size at the next draw; the pictures it does not show yet are made after its first
  // present.
  void screen_created(const ElementTree& tree);
  // Marks `e` (and, with `with_descendants`, everything beneath it) for drawing again at the
  // next draw, for a change of how it looks that the tree does not report (an effect of the
  // window's own). `e` must belong to the tree on display; others are ignored.
  void redraw(const Element& e, bool with_descendants = false);
  // Moves the fades on to the real time now and marks what they changed. Once a frame, at its
  // start, so that every drawing of one frame shows the same step of them.
  void advance_fades();

  // --- what happened to the window (input_router.h passes SDL's window events on) ---
  // The window's or the renderer's output size may have changed: the letter-box follows it, and
  // the next draw draws everything (at a new scale, every texture is made again).
  void window_resized();
  // The window was uncovered or shown again: the next draw presents what was drawn, even when
  // nothing changed.
  void exposed();
  // The renderer lost its textures (the canvas texture among them): they are made again and the
  // next draw draws everything.
  void renderer_reset();

  // --- the press, as input decides it ---
  // `control`, a control of `tree`, is held down: it is drawn darker until it is let go, and the
  // control drawn pressed before is drawn as it is.
  void hold_press(const ElementTree& tree, const Element& control);
  // The button or finger came up: the held control stays dark for kPressShowing more and its
  // name is returned; nothing when no press was held (then nothing changes).
  std::optional<std::string> release_press();
  // `control`, a control of `tree`, was pressed by a key: it is drawn darker for kPressShowing,
  // as a click would leave it, and the control drawn pressed before is drawn as it is.
  void flash_press(const ElementTree& tree, const Element& control);
  // A covering advert came over the press: the press is forgotten, its control drawn as it is.
  void drop_press();
  // The button came up over a covering advert: the press is no longer held, and its darkening
  // ends at its last deadline (at once unless a key pressed it within kPressShowing).
  void release_press_under_advert();

  // --- the adverts ---
  // The ad network whose adverts are drawn over the tree; null for none. It must stay alive
  // while it is attached. Whatever the adverts covered is drawn again at the next draw.
  void attach_ads(LocalAdNetwork* ads);
  // The covering advert's close control is held down (drawn darker) or not. Every call marks the
  // adverts for drawing again.
  void hold_ad_close(bool held);
  bool ad_close_held() const { return ad_close_held_; }

  // Something on screen moves by itself (a fade, an advert's countdown): frames should keep
  // flowing.
  bool animating() const;
  // The real time by which the compositor must draw again for an effect of its own (the end of
  // a press's darkening), when one is running.
  std::optional<Micros> effect_deadline() const;

  // Draws and presents `tree` when something has changed since the last present, with the focus
  // ring around `focused` (null for no ring; it must be an element of `tree`). A tree other than
  // the one of the last `screen_created` (a test's own) is drawn whole, as a new screen would
  // be. Returns whether it presented. Ends a press's darkening whose time is up.
  bool draw_if_changed(const ElementTree& tree, const Element* focused);
  // With `on`, every present draws the whole tree, as before damage tracking: for comparing
  // the two, and as a way round a renderer that does not keep what it drew.
  void set_whole_repaints(bool on);
  // With `on`, the pictures a screen does not show yet are not made right after its first
  // present but one at a time by `make_next_picture`: where the present reaches the screen only
  // once the caller's task ends (a browser page), so that making them does not hold it back.
  void set_pictures_later(bool on) { pictures_later_ = on; }
  // Makes one of the pictures `tree`, the screen on display, has waiting since its first
  // present (with set_pictures_later). Returns whether one was made; false once none waits, and
  // for any other tree.
  bool make_next_picture(const ElementTree& tree);
  bool pictures_waiting() const { return pictures_waiting_; }
  // What the window shows now, as 0xAARRGGBB pixels of the renderer's output, row by row;
  // empty when the renderer cannot read them back.
  std::vector<std::uint32_t> read_pixels(int& w, int& h);

  // Where the canvas lies in the renderer's output and the window, as drawn now; the size of the
  // canvas of the screen on display.
  const Letterbox& letterbox() const { return letterbox_; }
  Vec2 canvas() const { return canvas_; }
  // Where the advert banner lies on that canvas: the layout's strip, else across the top.
  Rect banner_strip() const;

  // Monotonic real time: the clock of the fades and the press's darkening.
  static Micros now();

 private:
  class Observer : public ScreenObserver {
   public:
    explicit Observer(Compositor& c) : compositor_(c) {}
    void on_shown_changed(const Element& e, bool shown) override;
    void on_text(const Element& e, const std::string&, bool) override;
    void on_picture(const Element& e, const std::string&) override { compositor_.redraw(e); }
    void on_tint(const Element& e, Rgba) override { compositor_.redraw(e); }
    void on_reshaped(const ElementTree& tree) override;

   private:
    Compositor& compositor_;
  };
  struct TokenPose {
    const Element* element;
    Vec2 position;
    float facing;
  };

  void update_letterbox();
  void reshaped(const ElementTree& tree);
  void note_token_moves(const ElementTree& tree);
  // The press darkens or stops darkening the control named `control`.
  void note_press(const ElementTree* tree, const std::string& control);
  void note_ads(Damage& damage);
  bool ads_need_drawing() const;
  // The focus ring: where it is drawn around `focused` (empty for none), its share of the
  // damage, and drawing it.
  PixelRect ring_rect(const Element* focused) const;
  void note_focus(const Element* focused, Damage& damage);
  void draw_ring();
  // Where this frame draws: the canvas texture, when the renderer does not keep its back buffer
  // (null when it keeps it, or when there is no texture to draw into). `begin_drawing` returns
  // whether what was drawn before is still there to draw over.
  bool begin_drawing();
  void end_drawing();
  void repaint(const ElementTree& tree, const Damage& damage, const Damage& compose, bool whole);
  void blend_fade_of(const Element& e);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Vec2 canvas_;
  std::unique_ptr<FontBook> fonts_;  // before the painters that write with them
  std::unique_ptr<LabelText> text_;
  std::unique_ptr<TreePainter> painter_;
  std::unique_ptr<AdPainter> ad_painter_;
  Letterbox letterbox_;
  int output_w_ = 0, output_h_ = 0;  // the renderer's output size the letter-box was made for
  Observer observer_{*this};
  const ElementTree* tree_ = nullptr;  // the tree the painter was started on
  bool repaint_all_ = true;    // a new screen, size or renderer state: nothing drawn is kept
  bool present_again_ = false;  // uncovered: what was drawn is still right, show it again
  bool whole_repaints_ = false;
  bool preload_due_ = false;   // the screen's other pictures, after its first present
  bool pictures_later_ = false;
  bool pictures_waiting_ = false;  // presented, its other pictures to make (pictures_later_)
  bool keeps_back_buffer_ = false;  // the software renderer: the window surface stays as drawn
  SDL_Texture* canvas_texture_ = nullptr;
  int canvas_w_ = 0, canvas_h_ = 0;
  std::vector<TokenPose> drawn_tokens_;
  // Modal panels fading in after they were shown; the blended one's fade has reached full
  // opacity, and it is let go after the draw that shows that.
  Appearing appearing_;
  bool blend_ended_ = false;
  // The press in progress or just ended.
  std::string pressed_;
  bool held_ = false;
  Micros pressed_until_ = 0;
  // The adverts.
  LocalAdNetwork* ads_ = nullptr;
  std::uint64_t ads_drawn_ = 0;  // the network's version last drawn
  PixelRect ads_covered_{};      // what the adverts covered when last drawn
  bool ad_close_held_ = false;
  bool ad_close_changed_ = false;
  PixelRect ring_drawn_{};  // where the ring was last drawn
};

}  // namespace souk::sdl
