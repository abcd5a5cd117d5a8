/*
 * Reduces a match to a MatchSummary, adds it to the running figures and converts those figures to
 * and from one line of text. At a match's end, summarize_match or summarize_left_match builds the
 * summary; statistics_write then reads the stored text, applies counted and returns the new text
 * as a write. Nothing is stored here: the caller has to commit that write. Text that cannot be
 * decoded is treated as empty figures, so damage never stops the counting.
 */
#include "match/statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/log.h"

namespace souk {

namespace {

constexpr std::string_view kHeader = "stats 1";

// The clamp keeps the seat loop inside the kSeats-sized arrays whatever count the match holds.
int seats_in_match(const GameManager& game) {
  return std::clamp(static_cast<int>(game.number_of_players_1_6), 0, kSeats);
}

// Leaves every seat's won flag and the left flag at false; the two public functions set what
// differs between a finished match and an abandoned one.
MatchSummary summary_of(const GameManager& game, const MatchRecord& record) {
  MatchSummary s;
  s.rotations = static_cast<std::int64_t>(rotations_of(record));
  for (int i = 0; i < seats_in_match(game); ++i) {
    const auto at = static_cast<std::size_t>(i);
    SeatOutcome seat;
    seat.kind = game.seats[at].kind;
    seat.score = game.PlayerScore[at];
    seat.money = game.PlayerMoney[at];
    s.table += seat.kind == SeatKind::Person ? 'p' : 'c';
    s.seats.push_back(seat);
  }
  return s;
}

// Takes one space and one number off the front of the text. from_chars accepts a minus sign, hence
// the test for negatives, and reports a number too large for 64 bits as an error. After a failure
// the text may already be shortened, so the caller has to give up on it.
bool read_count(std::string_view& text, std::int64_t& value) {
  if (text.empty() || text.front() != ' ') return false;
  text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || value < 0) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

MatchSummary summarize_match(const GameManager& game, const MatchRecord& record, const MatchEnded& end) {
  MatchSummary s = summary_of(game, record);
  const bool person_won = end.result == MatchResult::Won;
  for (std::size_t i = 0; i < s.seats.size(); ++i) {
    SeatOutcome& seat = s.seats[i];
    // A win goes to every person's seat alike; after a loss, the computer seats that have not
    // dropped out win instead.
    seat.won = seat.kind == SeatKind::Person ? person_won : !person_won && !game.seats[i].out;
  }
  return s;
}

MatchSummary summarize_left_match(const GameManager& game, const MatchRecord& record) {
  MatchSummary s = summary_of(game, record);
  s.left = true;
  return s;
}

std::int64_t Statistics::average_score() const {
  if (finished <= 0) return 0;
  // Adding half the divisor rounds to nearest: a sum of 7 over 2 matches gives (7 + 1) / 2 = 4.
  // Division truncates toward zero, so a negative sum needs the half subtracted.
  const std::int64_t half = finished / 2;
  return score_sum >= 0 ? (score_sum + half) / finished : (score_sum - half) / finished;
}

Statistics counted(Statistics before, const MatchSummary& match) {
  const auto person = [](const SeatOutcome& s) { return s.kind == SeatKind::Person; };
  if (std::none_of(match.seats.begin(), match.seats.end(), person)) return before;
  // Opened and left before a roll: no match was played.
  if (match.left && match.rotations == 0) return before;
  ++before.played;
  before.longest = std::max(before.longest, match.rotations);
  // A match left midway has by now raised played and perhaps longest, but must not touch the
  // figures the average is built on.
  if (match.left) return before;
  ++before.finished;
  std::int32_t score = std::numeric_limits<std::int32_t>::min();
  bool won = false;
  for (const SeatOutcome& s : match.seats) {
    if (!person(s)) continue;
    score = std::max(score, s.score);
    won = won || s.won;
  }
  // Counts one win per match, however many persons' seats won.
  if (won) ++before.won;
  // The stored text holds no sign: a score below zero counts as none.
  score = std::max(score, 0);
  before.score_sum += score;
  before.best = std::max(before.best, score);
  return before;
}

std::string encode_statistics(const Statistics& s) {
  std::string out(kHeader);
  // The order has to match the indexes decode_statistics reads. Best is widened because a braced
  // list needs a single type. Figures of 3, 1, 2, 40, 70 and 12 give "stats 1 3 1 2 40 70 12".
  for (const std::int64_t v : {s.played, s.won, s.finished, static_cast<std::int64_t>(s.best), s.score_sum, s.longest})
    out += " " + std::to_string(v);
  return out;
}

std::optional<Statistics> decode_statistics(std::string_view text, std::string& problem) {
  // A prefix test is enough: "stats 10" also passes here, but read_count then finds a digit where
  // it needs a space.
  if (!text.starts_with(kHeader)) {
    problem = "not statistics of this version";
    return std::nullopt;
  }
  text.remove_prefix(kHeader.size());
  std::int64_t v[6];
  for (std::int64_t& field : v) {
    if (!read_count(text, field)) {
      problem = "a figure is missing or not a whole number";
      return std::nullopt;
    }
  }
  if (!text.empty()) {
    problem = "something follows the figures";
    return std::nullopt;
  }
  // Best stays 0 until the check below has shown that the 64-bit figure fits in 32 bits.
  Statistics s{v[0], v[1], v[2], 0, v[4], v[5]};
  if (v[3] > std::numeric_limits<std::int32_t>::max() || s.won > s.finished || s.finished > s.played) {
    problem = "the figures disagree with each other";
    return std::nullopt;
  }
  s.best = static_cast<std::int32_t>(v[3]);
  return s;
}

Statistics stored_statistics(SettingsStore& store, Log& log) {
  const std::optional<StoreValue> value = store.find(kStatisticsKey);
  if (!value) return {};
  // This reason stands only if the value holds no string; decode_statistics replaces it when it
  // rejects a text.
  std::string problem = "stored as a number";
  if (const auto* text = std::get_if<std::string>(&*value))
    if (auto stats = decode_statistics(*text, problem)) return *stats;
  log.warning("the stored statistics are damaged (" + problem + "): counting from none");
  return {};
}

std::optional<StoreWrite> statistics_write(SettingsStore& store, Log& log, const MatchSummary& match) {
  const Statistics before = stored_statistics(store, log);
  const Statistics after = counted(before, match);
  // A counted match always raises played, so equal figures mean the match was not counted.
  if (after == before) return std::nullopt;
  return StoreWrite{std::string(kStatisticsKey), encode_statistics(after)};
}

}  // namespace souk
