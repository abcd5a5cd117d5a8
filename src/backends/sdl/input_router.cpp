/*
 * Drains SDL's queue into one WindowInput per call of `take_events`. Pointer events are offered to
 * the adverts first and reach the game's controls only when the adverts leave them. A press spans
 * two events, perhaps in different calls, so between down and up the compositor keeps what is
 * held, for a control and for the advert's close control alike. `typing_`, brought up to date
 * before the queue is read, decides whether Backspace, Space and Enter belong to the text field or
 * to navigation.
 */
#include "backends/sdl/input_router.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "backends/sdl/compositor.h"
#include "backends/local_ads/local_ads.h"

namespace souk::sdl {

InputRouter::InputRouter(SDL_Window* window, Compositor& compositor)
    : window_(window), compositor_(compositor) {
  // Motion is not input here; ignoring it keeps an idle window asleep while the pointer moves.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
  // Yields (Uint32)-1 when SDL has no number left, which `wake` checks for before pushing.
  wake_event_ = SDL_RegisterEvents(1);
  // A desktop SDL starts with text input on; here it is on only while a field takes text.
  SDL_StopTextInput();
  const char* log_focus = std::getenv("SOUK_LOG_FOCUS");
  log_focus_ = log_focus && std::strcmp(log_focus, "1") == 0;
  const char* log_presses = std::getenv("SOUK_LOG_PRESSES");
  log_presses_ = log_presses && std::strcmp(log_presses, "1") == 0;
}

// Null without a tree, for a point that maps to no canvas position, and where the hit test finds
// no control.
const Element* InputRouter::control_under(const ElementTree* tree, Vec2 window_point) const {
  if (!tree) return nullptr;
  const auto canvas = compositor_.letterbox().window_to_canvas(window_point);
  return canvas ? tree->control_at(*canvas) : nullptr;
}

// The ring hides even when the press lands on no control.
void InputRouter::press_down(const ElementTree* tree, Vec2 window_point) {
  focus_.hide();
  const Element* control = control_under(tree, window_point);
  if (!control) return;
  compositor_.hold_press(*tree, *control);
}

// The hold ends first, wherever the pointer came up, so a press let go outside its control is
// spent. Controls are compared by name, not by pointer, so nothing from the tree has to be kept
// between down and up: down on A and up on B presses neither.
void InputRouter::press_up(const ElementTree* tree, Vec2 window_point, WindowInput& input) {
  const std::optional<std::string> held = compositor_.release_press();
  if (!held) return;
  const Element* control = control_under(tree, window_point);
  if (control && control->name() == *held) input.presses.push_back(*held);
}

// SDL is told only when the state changes, so calling this for each batch of events costs nothing
// while it stays the same.
void InputRouter::follow_text_entry(const ElementTree* tree) {
  const bool typing = tree && tree->text_entry();
  if (typing == typing_) return;
  typing_ = typing;
  if (typing)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void InputRouter::erase_one(WindowInput& input) {
  if (input.typed.empty()) {
    ++input.erased;
    return;
  }
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the character's lead byte. For "é",
  // bytes C3 A9, it starts at A9, moves to C3 and both go; erasing one byte would leave broken
  // text.
  std::size_t start = input.typed.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(input.typed[start]) & 0xC0) == 0x80) --start;
  input.typed.erase(start);
}

WindowInput InputRouter::take_events(const ElementTree* tree) {
  WindowInput input;
  follow_text_entry(tree);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        input.quit = true;
        break;
      case SDL_TEXTINPUT:
        // Text typed while an advert covers the screen is dropped, not saved for the field.
        if (typing_ && !(ads_ && ads_->covers_screen())) input.typed += ev.text.text;
        break;
      case SDL_KEYDOWN:
        // Backspace erases, and held down goes on erasing, as a text field's does.
        if (typing_ && ev.key.keysym.sym == SDLK_BACKSPACE && !(ads_ && ads_->covers_screen())) {
          erase_one(input);
          break;
        }
        // Stands after the Backspace case above, so that erasing repeats while other held keys act
        // once.
        if (ev.key.repeat) break;
        // The advert is asked only for these three keys, as && stops early for others. When it
        // takes the key, control falls to `key_down`, which ignores all three, so `back` stays
        // false.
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
        // SDL gives finger positions as fractions of the window: 0.25 across a window 800 wide is
        // 200, the same units as the mouse's.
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
          compositor_.window_resized();
        else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                 ev.window.event == SDL_WINDOWEVENT_RESTORED)
          compositor_.exposed();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        compositor_.renderer_reset();
        break;
      default:
        break;
    }
  }
  if (log_presses_)
    for (const std::string& name : input.presses) std::fprintf(stderr, "souk: press %s\n", name.c_str());
  return input;
}

void InputRouter::key_down(const ElementTree* tree, const SDL_Keysym& key, WindowInput& input) {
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
      if (typing_ && key.sym == SDLK_SPACE) return;  // a character of the name, not a press
      if (typing_ && !focus_.visible()) {
        // Enter ends the name typed; it must not start what the default control starts.
        if (const Element* field = tree->text_entry(); field && tree->can_press(*field))
          input.presses.push_back(field->name());
        return;
      }
      // Null means the key only brought up the ring or found nothing to press, so no press is
      // reported.
      if (const Element* control = focus_.activate(*tree)) {
        // A key press looks like a click: the control darkens for a moment.
        compositor_.flash_press(*tree, *control);
        input.presses.push_back(control->name());
      }
      break;
    case SDLK_TAB:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT: {
      if (!tree || (ads_ && ads_->covers_screen())) return;
      // Shift matters for Tab alone; the arrow lines below overwrite this choice.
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

void InputRouter::toggle_full_screen() {
  // Must run before the switch, while `placement` still reads the window itself. If the switch
  // then fails, `full_screen_` stays false and this copy goes unused.
  if (!full_screen_) windowed_ = placement();
  if (SDL_SetWindowFullscreen(window_, full_screen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return;
  full_screen_ = !full_screen_;
  compositor_.window_resized();
}

Placement InputRouter::placement() const {
  if (full_screen_) return windowed_;
  Placement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.w, &p.h);
  return p;
}

// The refresh comes first because it may move the focus off a control that can no longer be
// pressed, and `current` would give null for that one.
const Element* InputRouter::refresh_focus(const ElementTree& tree) {
  focus_.refresh(tree);
  const Element* focused = focus_.current(tree);
  if (log_focus_) {
    // While an advert covers the screen, Enter and Space are its close control's.
    const std::string name = !focus_.visible() ? std::string()
                             : ads_ && ads_->covers_screen() ? std::string("advert")
                             : focused ? focused->name() : std::string();
    if (name != focus_logged_ && !name.empty())
      std::fprintf(stderr, "souk: focus %s\n", name.c_str());
    // Empty names are remembered too, so a ring that hides and returns to the same control is
    // logged again.
    focus_logged_ = name;
  }
  return focused;
}

void InputRouter::wait_for_event(Micros timeout) {
  if (timeout <= 0) return;
  // 1500 microseconds become 2 ms; plain division would give 1 and wake early.
  const Micros ms = (timeout + 999) / 1000;  // never wake before the deadline
  // The null event leaves what arrived in the queue for `take_events`. The cap is applied before
  // the cast, so a huge timeout cannot overflow the int.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<Micros>(ms, 1'000'000)));
}

void InputRouter::wake() {
  if (wake_event_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event ev{};
  ev.type = wake_event_;
  // The event carries nothing and `take_events` passes over it; its arrival alone ends the wait.
  SDL_PushEvent(&ev);
}

void InputRouter::attach_ads(LocalAdNetwork* ads) { ads_ = ads; }

bool InputRouter::ads_take_back() {
  if (!ads_ || !ads_->covers_screen()) return false;
  ads_->close_pressed();
  return true;
}

bool InputRouter::ads_take_down(Vec2 window_point) {
  if (!ads_) return false;
  const Vec2 canvas = compositor_.canvas();
  const std::optional<Vec2> at = compositor_.letterbox().window_to_canvas(window_point);
  if (ads_->covers_screen()) {
    // A press of the game that the advert came over is dropped with it.
    compositor_.drop_press();
    // A press off the close control, or off the canvas, holds nothing but is still taken, so it
    // cannot reach the game beneath.
    compositor_.hold_ad_close(at && ad_close_control(canvas, compositor_.letterbox().canvas_per_point()).contains(*at));
    return true;
  }
  // With no covering advert, only a press on a showing banner's strip is taken; others go on to
  // the game.
  return at && ads_->view().banner && compositor_.banner_strip().contains(*at);
}

bool InputRouter::ads_take_up(Vec2 window_point) {
  if (!ads_) return false;
  const bool was_held = compositor_.ad_close_held();
  // Let go even when the advert has gone since the press, so the close control does not stay held
  // for the next one.
  if (was_held) compositor_.hold_ad_close(false);
  if (!ads_->covers_screen()) return false;
  const std::optional<Vec2> at = compositor_.letterbox().window_to_canvas(window_point);
  // Closing needs both down and up on the close control, as a press of a game control does;
  // sliding off before letting go cancels it.
  if (was_held && at && ad_close_control(compositor_.canvas(), compositor_.letterbox().canvas_per_point()).contains(*at))
    ads_->close_pressed();
  compositor_.release_press_under_advert();
  return true;
}

}  // namespace souk::sdl
