// The window's input: turns SDL's events into what the person did this frame (WindowInput), and
// keeps the keyboard's focus. It draws nothing itself; what a press, the advert's close control
// and the focus look like it hands to the compositor (compositor.h), and the window's own events
// (a new size, uncovered, lost textures) it passes on to it.
//
// Pointer: a press is a button (or finger) going down and up on the same control, found by the
// tree's own hit test (ElementTree::control_at) at the canvas point under it, so modal panels
// block exactly as they do for the headless driver. Only the left button counts, and SDL's mouse
// copies of touches are dropped (the finger events press once). Motion is ignored. Escape,
// Backspace and the phone's back key are the back key. Closing the window (and SIGTERM) asks to
// quit.
//
// Keyboard (focus.h): Tab, Shift+Tab and the arrow keys move the focus through the controls that
// can be pressed now, Enter or Space presses the focused one (the layout's default control, the
// play control, takes the focus when it comes up), F11 switches full screen (the desktop's size,
// no mode change) and back. A key held down does not repeat. With SOUK_LOG_FOCUS=1 in the
// environment every move of the focus is written to standard error ("souk: focus NAME",
// "souk: focus advert" while an advert covers the screen), for tests that follow it; with
// SOUK_LOG_PRESSES=1 every control pressed, by the pointer or a key ("souk: press NAME"), for
// tests that check that each control is pressed where it is drawn.
//
// Typing: while the tree has a field taking text (ElementTree::text_entry) SDL's text input is
// on and what it gives goes to that field; Backspace erases a character there instead of being
// the back key, Space is a character rather than a press, and Enter, unless the ring shows on a
// control, presses the field itself (which ends the typing) rather than the default control.
//
// Adverts: while one covers the screen, every press and the back key are its own (Enter and
// Space too): its close control closes it, and the game sees nothing; a press of the game that
// the advert came over is dropped. The banner strip takes the presses it covers.
//
// Everything here is called on the frame loop's thread, but `wake`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/focus.h"
#include "backends/sdl/window_placement.h"
#include "platform/clock.h"
#include "screen/element.h"

struct SDL_Window;
struct SDL_Keysym;

namespace souk::sdl {

class Compositor;
class LocalAdNetwork;

// What the person did since the last call.
struct WindowInput {
  bool quit = false;
  bool back = false;
  std::vector<std::string> presses;  // control names, in the order pressed
  // While a field takes text (ElementTree::text_entry): the characters erased from its end
  // (Backspace), then the text typed (what Backspace erased of this frame's own typing is taken
  // off `typed` instead).
  int erased = 0;
  std::string typed;
};

class InputRouter {
 public:
  // Reads the events of `window`, drawn by `compositor`; both must outlive it. Stops SDL from
  // queueing pointer and finger motion, which is no input here (an idle window stays asleep
  // while the pointer moves).
  InputRouter(SDL_Window* window, Compositor& compositor);
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // Takes every event waiting now, without blocking. Presses are resolved against `tree`, the
  // screen on display (null before the first screen: then only quit, the back key, full screen
  // and the adverts' presses come through).
  WindowInput take_events(const ElementTree* tree);
  // Sleeps until an event arrives or `timeout` has passed (rounded up to whole milliseconds, at
  // most 1000 s); returns at once for 0 or less.
  void wait_for_event(Micros timeout);
  // Ends a `wait_for_event` in progress, or the next one; safe from any thread. Does nothing when
  // SDL had no event number to spare.
  void wake();

  // The ad network whose adverts take the presses they cover; null for none. It must stay alive
  // while it is attached.
  void attach_ads(LocalAdNetwork* ads);
  // A new screen: no focus on it yet; the ring keeps showing if it showed.
  void screen_created() { focus_.reset(); }
  // Before each draw of `tree`: keeps the focus on a control that can be pressed (focus.h) and
  // logs where it went. Returns the control the ring is to be drawn around: null while the ring
  // does not show or nothing has the focus.
  const Element* refresh_focus(const ElementTree& tree);

  // The size and place to keep for the next run: the window's own, not the full screen's.
  Placement placement() const;

 private:
  const Element* control_under(const ElementTree* tree, Vec2 window_point) const;
  void press_down(const ElementTree* tree, Vec2 window_point);
  void press_up(const ElementTree* tree, Vec2 window_point, WindowInput& input);
  // The ad network's share of input; each returns whether the adverts took it.
  bool ads_take_back();
  bool ads_take_down(Vec2 window_point);
  bool ads_take_up(Vec2 window_point);
  // The keyboard's share of input.
  void key_down(const ElementTree* tree, const SDL_Keysym& key, WindowInput& input);
  void toggle_full_screen();
  // SDL's text input on while `tree` has a field taking text, off otherwise.
  void follow_text_entry(const ElementTree* tree);
  // Backspace while typing: the last character of this frame's typing, else one of the field's.
  static void erase_one(WindowInput& input);

  SDL_Window* window_;
  Compositor& compositor_;
  LocalAdNetwork* ads_ = nullptr;
  std::uint32_t wake_event_ = 0;
  Focus focus_;
  bool log_focus_ = false;
  bool log_presses_ = false;
  std::string focus_logged_;
  Placement windowed_{};  // the window's own size and place while it fills the screen
  bool full_screen_ = false;
  bool typing_ = false;
};

}  // namespace souk::sdl
