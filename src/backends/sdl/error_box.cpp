#include "backends/sdl/error_box.h"

#include <SDL.h>

namespace souk::sdl {

namespace {

// The program's open window, if any. SDL's X11 box, shown without a parent once a window
// exists, waits for an event that never comes; over the game's window it comes up.
SDL_Window* open_window() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  constexpr Uint32 kFirstIds = 64;  // the game opens one window, and early
  for (Uint32 id = 1; id <= kFirstIds; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

}  // namespace

bool show_error_box(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                  open_window()) == 0;
}

}  // namespace souk::sdl
