// The window's size and place, kept in the settings store between runs under keys of the
// window's own (souk_window_x, souk_window_y, souk_window_w, souk_window_h: window points, the
// place of its top left corner without the frame), and checked against the displays there are
// at the next start: a display may have gone or shrunk since.
#pragma once

#include <optional>
#include <vector>

#include "platform/settings_store.h"

namespace souk::sdl {

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

// A display's bounds, in the same points.
struct DisplayArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// What the window opens with: a size, and a place unless it is to be centred.
struct Fitted {
  int w = 0, h = 0;
  std::optional<int> x, y;
};

// The kept placement; nothing unless all four keys hold integers and the size is positive.
std::optional<Placement> read_placement(SettingsStore& store);
// Keeps `p`, the four keys together. False when the store could not keep them.
bool write_placement(SettingsStore& store, Placement p);

// The kept placement as far as it still fits: nothing when its size is below `min_w` x `min_h`
// or larger than every display; its size alone (centred) when the window would not lie wholly
// on one display that could hold it; all of it otherwise.
std::optional<Fitted> fit_placement(Placement saved, const std::vector<DisplayArea>& displays,
                                    int min_w, int min_h);

}  // namespace souk::sdl
