// The floors of the turn benchmarks: a human roll and a rotation of the computer seats through
// the game's own rules module (match/rules.h), with nobody listening to their events. They make
// the same random draws in the same order and leave the same match state as the game's turns,
// without the screen, the labels, the glides or the routines, so that the game's turns can be
// measured against them.
#pragma once

#include "match/game_manager.h"
#include "platform/random.h"

namespace souk::bench {

// The human's roll: die, walk, start bonus, rent to an owner, a luck or tax draw, prison.
void human_roll_arithmetic(GameManager& gm, Random& random);

// One computer seat's turn: die, walk, start bonus, rent, prison fine, luck or tax draw, and the
// purchase of a free city when the seat keeps its reserve.
void computer_turn_arithmetic(GameManager& gm, Random& random, int seat);

// Every computer seat still in the match, in seat order.
void rotation_arithmetic(GameManager& gm, Random& random);

// Whether two match states agree on everything a turn changes.
bool same_turn_state(const GameManager& a, const GameManager& b);

}  // namespace souk::bench
