#include "match/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"

namespace souk {
namespace {

SeatOutcome person(bool won, std::int32_t score) { return {SeatKind::Person, won, score, 0}; }
SeatOutcome computer(bool won) { return {SeatKind::Computer, won, 0, 0}; }

MatchSummary match(std::vector<SeatOutcome> seats, std::int64_t rotations, bool left = false) {
  MatchSummary m;
  for (const SeatOutcome& s : seats) m.table += s.kind == SeatKind::Person ? 'p' : 'c';
  m.seats = std::move(seats);
  m.rotations = rotations;
  m.left = left;
  return m;
}

// A won, a lost and a left match, one after another: each counts once as played; only the won
// one as won; the left one neither moves the score figures nor counts as finished, but its
// length counts; a match left before its first roll and a match without a person count nothing.
TEST(Statistics, EachEndCountsWhatItShould) {
  const struct {
    const char* what;
    MatchSummary match;
    Statistics after;
  } steps[] = {
      {"won", match({person(true, 900), computer(false), computer(false)}, 12), {1, 1, 1, 900, 900, 12}},
      {"lost", match({person(false, 300), computer(true)}, 30), {2, 1, 2, 900, 1200, 30}},
      {"left", match({person(false, 5000), computer(false)}, 41, true), {3, 1, 2, 900, 1200, 41}},
      {"left before a roll", match({person(false, 0), computer(false)}, 0, true), {3, 1, 2, 900, 1200, 41}},
      {"no person", match({computer(true), computer(false)}, 99), {3, 1, 2, 900, 1200, 41}},
      {"a better score", match({person(true, 1500), computer(false)}, 5), {4, 2, 3, 1500, 2700, 41}},
  };
  Statistics s;
  for (const auto& step : steps) {
    s = counted(s, step.match);
    EXPECT_EQ(s, step.after) << step.what;
  }
}

// Several people at one device: the match is won when one of them won, and the best-scoring
// person's score is the one counted.
TEST(Statistics, SeveralPeopleCountOnceWithTheBestPersonsScore) {
  const Statistics s = counted({}, match({person(false, 200), computer(false), person(true, 700)}, 8));
  EXPECT_EQ(s, (Statistics{1, 1, 1, 700, 700, 8}));
}

TEST(Statistics, TheAverageIsOverTheFinishedMatchesRoundedToTheNearest) {
  const struct {
    Statistics s;
    std::int64_t average;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0},   {{3, 0, 0, 0, 0, 40}, 0},  {{3, 1, 2, 900, 1200, 41}, 600},
      {{3, 0, 3, 10, 10, 1}, 3}, {{3, 0, 3, 10, 11, 1}, 4}, {{2, 2, 2, 5, 5, 1}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.s.average_score(), c.average) << encode_statistics(c.s);
}

// The stored text reads back whole; anything else reads as nothing, with why.
TEST(Statistics, StoredTextReadsBackAndDamageIsRefused) {
  const Statistics s{17, 5, 15, 4200, 31000, 88};
  EXPECT_EQ(encode_statistics(s), "stats 1 17 5 15 4200 31000 88");
  std::string problem;
  EXPECT_EQ(decode_statistics(encode_statistics(s), problem), s);
  for (const char* bad : {"", "stats 2 1 1 1 1 1 1", "stats 1 1 1 1 1 1", "stats 1 1 1 1 1 1 1 1",
                          "stats 1 1 1 1 1 1 x", "stats 1 1 -1 1 1 1 1", "stats 1  1 1 1 1 1 1",
                          "stats 1 1 2 2 1 1 1", "stats 1 1 1 2 1 1 1", "stats 1 1 1 1 3000000000 1 1",
                          "stats 1 99999999999999999999 1 1 1 1 1", "stats 1 1 1 1 1 1 1\n"}) {
    problem.clear();
    EXPECT_FALSE(decode_statistics(bad, problem).has_value()) << bad;
    EXPECT_FALSE(problem.empty()) << bad;
  }
}

// Damaged stored figures are read as none, with a log line, and the next match counted writes
// whole figures over them.
TEST(Statistics, DamagedStoredFiguresReadAsNoneWithALogLine) {
  const struct {
    const char* what;
    StoreValue value;
    const char* log;
  } cases[] = {
      {"garbage", std::string("\x01\xff"), "the stored statistics are damaged (not statistics of this version): counting from none"},
      {"a number", std::int32_t{7}, "the stored statistics are damaged (stored as a number): counting from none"},
      {"cut short", std::string("stats 1 3 1"), "the stored statistics are damaged (a figure is missing or not a whole number): counting from none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessParts parts;
    parts.store.write_group({StoreWrite{std::string(kStatisticsKey), c.value}});
    EXPECT_EQ(stored_statistics(parts.store, parts.log), Statistics{});
    ASSERT_EQ(parts.log.lines().size(), 1u);
    EXPECT_EQ(parts.log.lines().back().text, c.log);
    const auto w = statistics_write(parts.store, parts.log, match({person(true, 10), computer(false)}, 3));
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->key, kStatisticsKey);
    EXPECT_EQ(std::get<std::string>(w->value), "stats 1 1 1 1 10 10 3");
  }
  HeadlessParts none;
  EXPECT_EQ(stored_statistics(none.store, none.log), Statistics{});
  EXPECT_TRUE(none.log.lines().empty()) << "no figures yet is no damage";
  EXPECT_FALSE(statistics_write(none.store, none.log, match({person(false, 0), computer(false)}, 0, true)))
      << "a match left before a roll writes nothing";
}

// The summary of a match as its end event closes it: the seats in the match, seat 0 first, with
// their scores and money; the person wins or loses as the event says, and the computer seats
// still in win a loss of the person's; the rotations are the record's.
TEST(Statistics, TheSummaryComesFromTheMatchAndItsEnd) {
  GameManager game;
  game.number_of_players_1_6 = 3;
  game.PlayerScore = {400, 10, 20, 30, 40, 50};
  game.PlayerMoney = {150, -20, 600, 0, 0, 0};
  game.seats[1].out = true;
  MatchRecord record;
  record.rotations_left_out = 4;
  record.events = {TurnBegan{0}, Rolled{0, 3}, Moved{0, 0, 3}, Rolled{1, 2}, Rolled{0, 1}};
  const MatchSummary lost = summarize_match(game, record, MatchEnded{MatchResult::Lost});
  EXPECT_EQ(lost.table, "pcc");
  EXPECT_EQ(lost.rotations, 6);
  EXPECT_FALSE(lost.left);
  ASSERT_EQ(lost.seats.size(), 3u);
  EXPECT_EQ(lost.seats[0], (SeatOutcome{SeatKind::Person, false, 400, 150}));
  EXPECT_EQ(lost.seats[1], (SeatOutcome{SeatKind::Computer, false, 10, -20})) << "out: it did not win";
  EXPECT_EQ(lost.seats[2], (SeatOutcome{SeatKind::Computer, true, 20, 600}));

  const MatchSummary won = summarize_match(game, record, MatchEnded{MatchResult::Won});
  EXPECT_TRUE(won.seats[0].won);
  EXPECT_FALSE(won.seats[2].won);
  const MatchSummary left = summarize_left_match(game, record);
  EXPECT_TRUE(left.left);
  for (const SeatOutcome& s : left.seats) EXPECT_FALSE(s.won);
}

}  // namespace
}  // namespace souk
