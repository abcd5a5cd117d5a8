// Tokens that stand on the same square are fanned out when drawn, so that each stays visible
// instead of hiding under the last one drawn. Purely a matter of drawing: the tokens' positions
// (and the glides that move them) are the game's and stay as they are.
#pragma once

#include <vector>

#include "screen/element.h"

namespace souk::sdl {

// Canvas pixels within which tokens count as sharing a square: less than a tile, more than the
// lanes that keep the human's token beside the others on one square.
inline constexpr float kSameSquare = 40;
// Canvas pixels between the centres of fanned tokens, across and down.
inline constexpr float kFanAcross = 24;
inline constexpr float kFanDown = 26;

// The drawing offset, in canvas pixels, of each token whose centre is at `centres` (canvas
// pixels, in drawing order). A token with no other within kSameSquare of it is drawn where it
// stands. Two to six close together are placed round the middle of the group, in a row (up to
// three) or in two rows, given out in drawing order; beyond six in one group the places repeat.
std::vector<Vec2> fan_offsets(const std::vector<Vec2>& centres);

}  // namespace souk::sdl
