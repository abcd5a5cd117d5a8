// Each seat's money over a match, rotation by rotation, as the match's events tell it: what the
// end-of-match chart draws.
//
// The series are worked back from the money the seats hold now through the money each event
// moved (money_changes), so that their last point is the money on the table whatever the record
// left out of a very long match; their first point is the money as the oldest rotation the
// record keeps began (the deal, for a record that left nothing out).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "match/game_manager.h"
#include "match/match_record.h"

namespace souk {

struct MoneySeries {
  // The rotation the first point stands before: 0 for the deal, more when the record left out
  // the oldest rotations.
  std::int64_t first_rotation = 0;
  // by_seat[s][k]: seat s's money after k of the record's rotations (k = 0: before the first),
  // one series for each seat in the match, all of one length.
  std::vector<std::vector<std::int64_t>> by_seat;
};

// The series of the first `seats` seats (clamped to 0..kSeats) for the events of `record`,
// ending at `money_now`.
MoneySeries money_series(const MatchRecord& record, const std::array<std::int32_t, kSeats>& money_now, int seats);

// At most `most` points of every series (at least 2), first and last kept and the ones between
// taken evenly, so that a long match still draws in a small chart.
MoneySeries thinned(const MoneySeries& series, std::size_t most);

}  // namespace souk
