// Who decides for a seat. A seat's decisions come from its decider: the person at this device
// decides through the game screen's panels (each deciding control makes a Decision, turn.h, and
// hands it to Scene::decide); a computer seat's come from the policy below, computed from the
// match alone. A decider of another kind (a person on another device, a replay) makes the same
// plain values and needs nothing of the rules or the panels.
#pragma once

#include "match/game_manager.h"
#include "match/turn.h"

namespace souk {

// The computer seats' policy: a free city is bought when the seat keeps more than its reserve;
// a debt is paid by selling the lowest city the seat owns, and given up when it owns none; the
// prison's fine is paid as the seat lands. `seat` is a seat of the board; a kind it is not asked
// (None, Roll, CloseLuck) is answered with that kind's only choice, or Pass.
Decision computer_decision(const GameManager& gm, int seat, const Pending& pending);

}  // namespace souk
