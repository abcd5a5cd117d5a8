// The colours that every layer may use: the colour type that the layouts, the game, the pictures
// and the window share, and the seats' colours (owner marks, portraits, tokens). Plain data with
// nothing of the project beneath it, so that the pictures and the window can name a colour
// without reaching into the match; match/board.h includes it for the game.
#pragma once

#include <array>
#include <cstdint>

namespace souk {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// player0color .. player5color: the owner-mark tint of each seat.
inline constexpr std::array<Rgba, 6> player_colors{{
    {0, 15, 255, 255},
    {125, 255, 95, 255},
    {255, 169, 96, 255},
    {109, 0, 251, 255},
    {198, 5, 7, 255},
    {255, 210, 14, 255},
}};

}  // namespace souk
