// What the game asks of the screen host: load a screen by number, quit, and the back key.
#pragma once

namespace souk {

inline constexpr int kMainMenuScreen = 0;
inline constexpr int kGameScreen = 1;

class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  // Asks for screen `number` to replace the current one at the end of this frame. The current
  // screen, its components and their routines live until then. A later request in the same
  // frame wins. An unknown number is logged and ignored.
  virtual void load_screen(int number) = 0;
  // Ends the app after this frame.
  virtual void quit() = 0;
  // The person asks to close the game (the window's close button, or the retry after such a
  // close could not keep the match): the app ends once the store has kept what the screen hands
  // it, and stays on, telling why, when it cannot (Application::request_close).
  virtual void request_close() = 0;
  // Whether the back key went down in this frame.
  virtual bool back_pressed() const = 0;
  // The screen loaded now.
  virtual int current_screen() const = 0;
};

}  // namespace souk
