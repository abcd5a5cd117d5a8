// Where the tokens stand on the board: each seat's place on each square of the ring, in board
// units, and the way a token faces there. The board's own geometry, shared by the game (the
// glides) and the window (tokens sharing a square fanned out); it knows no match and no screen.
//
// The ring runs up the left side (0..8), along the top (9..12), down the right side (13..21) and
// back along the bottom (22..25). The person at seat 0 walks the outer lane; the other seats share
// a lane 0.3 units further in, so their tokens overlap when they share a square.
#pragma once

#include <optional>

#include "screen/element.h"

namespace souk {

struct SquarePlace {
  Vec2 at;
  int facing = 0;  // the facing code 0..3: up the left side, along the top, down the right, along the bottom
};

// The place of `seat`'s token on `square`; nothing for a square off the board (0..25).
std::optional<SquarePlace> square_place(int seat, int square);

// The token's angle in degrees for a facing code (0, 270, 180, 90; 0 for a code outside 0..3).
float facing_degrees(int facing);

}  // namespace souk
