// The person's statistics: how many matches were played and won, the best and the average score,
// the longest match. They are counted from a plain summary of each match as it ends, so that
// whoever ends a match (one person against the computer today, several people at one device
// later) hands over the same value.
//
// A match is counted once, when it is over for this device: won, lost, or left without being
// saved. The figures are kept as one versioned text under kStatisticsKey, written in the same
// group as the store's note that the match is over (the saved-match flag cleared), so that a run
// killed at any instant neither counts the match twice (a saved match continued and ended again)
// nor loses it:
//
//   stats 1 <played> <won> <finished> <best> <score sum> <longest>
//
// <finished> counts the matches that reached a result (won or lost); the average score is over
// those, since a match left early says little of a score. <longest> is in rotations: a rotation
// begins with the first person's roll (match_record.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/game_manager.h"
#include "match/match_events.h"
#include "match/match_record.h"
#include "platform/settings_store.h"

namespace souk {

class Log;

inline constexpr std::string_view kStatisticsKey = "souk_stats";

// How one seat came out of the match.
struct SeatOutcome {
  SeatKind kind = SeatKind::Computer;
  bool won = false;
  std::int32_t score = 0;
  std::int32_t money = 0;
  bool operator==(const SeatOutcome&) const = default;
};

// One match as it ended. `seats` holds the seats that took part, seat 0 first; `left` is a match
// given up without a result (the person went back to the menu without saving it).
struct MatchSummary {
  std::string table;  // one letter a seat: 'p' a person, 'c' the computer
  std::vector<SeatOutcome> seats;
  std::int64_t rotations = 0;
  bool left = false;
  bool operator==(const MatchSummary&) const = default;
};

// The summary of the match in `game` with the past in `record`, as `end` closes it: for a single
// person, "won" is the person's win that MatchEnded reports, and each computer seat still in the
// match wins when the person lost. Seats beyond the match's count take no part.
MatchSummary summarize_match(const GameManager& game, const MatchRecord& record, const MatchEnded& end);
// The same match given up before its result: nobody won.
MatchSummary summarize_left_match(const GameManager& game, const MatchRecord& record);

struct Statistics {
  std::int64_t played = 0;
  std::int64_t won = 0;
  std::int64_t finished = 0;  // won or lost: the matches the average is over
  std::int32_t best = 0;
  std::int64_t score_sum = 0;
  std::int64_t longest = 0;  // rotations
  bool operator==(const Statistics&) const = default;

  // Rounded to the nearest whole point; 0 before any match finished.
  std::int64_t average_score() const;
};

// The figures after `match`: one more played; won when a person's seat won; a match with a
// result adds the best-scoring person's score to the sum and may raise the best; the longest
// keeps the most rotations. A summary with no person's seat, or a match left before its first
// rotation, changes nothing.
Statistics counted(Statistics before, const MatchSummary& match);

std::string encode_statistics(const Statistics& stats);
// The figures the text holds, or nothing with why in `problem`: another version, a missing or
// extra field, a number that is not a whole non-negative number, more won or finished than
// played.
std::optional<Statistics> decode_statistics(std::string_view text, std::string& problem);

// The stored figures: none yet when the key is missing; a damaged value reads as none, with a
// log line that says why (the next match counted writes whole figures over it).
Statistics stored_statistics(SettingsStore& store, Log& log);
// The write that keeps the stored figures with `match` counted, to go in the match's end group;
// nothing when counting it changes nothing (a match left before its first roll).
std::optional<StoreWrite> statistics_write(SettingsStore& store, Log& log, const MatchSummary& match);

}  // namespace souk
