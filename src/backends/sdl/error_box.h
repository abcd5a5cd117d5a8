// A message box for a game that cannot start: a person who opened the game from a desktop menu
// has no terminal, and a line on standard error alone would leave them looking at nothing.
#pragma once

#include <string>

namespace souk::sdl {

// Shows `message` in a modal box titled `title`, with one OK button (Return presses it), and
// waits until the person has closed it. Needs no open window and no SDL initialisation. Does
// nothing, and returns false, when no display can show a box (a terminal without X).
bool show_error_box(const std::string& title, const std::string& message);

}  // namespace souk::sdl
