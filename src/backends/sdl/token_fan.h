// Tokens that stand on the same square are fanned out when drawn, so that each stays visible
// instead of hiding under the last one drawn. Purely a matter of drawing: the tokens' positions
// (and the glides that move them) are the game's and stay as they are.
#pragma once

#include <vector>

#include "screen/element.h"

namespace souk::sdl {

// Board units within which a token counts as standing on its square's place (its lane target);
// a gliding token between squares stands on none and is drawn where it is.
inline constexpr float kOnItsPlace = 0.02f;
// Canvas pixels between the centres of fanned tokens, across and down.
inline constexpr float kFanAcross = 24;
inline constexpr float kFanDown = 26;

// The square a token of `seat` stands on at board position `at`, or -1 while it is between
// squares.
int square_stood_on(int seat, Vec2 at);

// The drawing offset, in canvas pixels, of each token whose centre is at `centres` (canvas
// pixels, in drawing order) standing on `squares` (-1: on none). A token alone on its square, or
// on none, is drawn where it stands. Two to six on one square are placed round the middle of
// their centres, in a row (up to three) or in two rows, given out in drawing order; beyond six
// the places repeat.
std::vector<Vec2> fan_offsets(const std::vector<Vec2>& centres, const std::vector<int>& squares);

}  // namespace souk::sdl
