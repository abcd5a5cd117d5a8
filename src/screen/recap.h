// What happened to a seat since its last turn, told on its hand-off card: the rent it paid and
// was paid, the cities the others bought, who dropped out and who went to prison, with each
// seat's name (never "You": the card is read by whoever holds the device).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "match/match_events.h"
#include "match/seat.h"
#include "match/table.h"

namespace souk {

inline constexpr std::size_t kMostRecapLines = 5;

// The recap of `seat` from `events` (the match's events in order, as MatchRecord keeps them):
// the events after the seat's last turn ended, i.e. after the first turn of another seat that
// follows the seat's last TurnBegan (all of them when the seat has not had a turn; a TurnBegan of
// the seat itself at the very end, its new turn, is not counted as its last). One line per event
// that concerns the seat (its rent either way) or tells of the others (a purchase, a drop, prison),
// oldest first. Never more than `most_lines` lines (0 is taken as 1): when there are more, the
// oldest `most_lines - 1` are kept and a last line counts the rest. With nothing to tell, one
// line says so.
std::vector<std::string> recap_lines(std::span<const MatchEvent> events, Seat seat,
                                     const Table& table, bool arabic,
                                     std::size_t most_lines = kMostRecapLines);

}  // namespace souk
