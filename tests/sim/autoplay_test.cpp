// Simulation runs: whole matches played by the policy, checked, reproducible by their seed.
#include "sim/autoplay.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>

namespace souk {
namespace {

// Common starting point for the runs below: checking is on and the shipped layouts are used. Seats
// and the rotation bound keep their defaults unless a test sets them.
AutoplayOptions options(int matches, std::uint32_t seed) {
  AutoplayOptions o;
  o.matches = matches;
  o.seed = seed;
  o.check = true;
  o.layout_dir = std::string(SOUK_ASSET_DIR) + "/layout";
  return o;
}

// What a run played, without the wall clock's figures.
nlohmann::ordered_json played(const AutoplayResult& r) {
  nlohmann::ordered_json out = autoplay_report(r, true);
  // Wall-clock figures differ between two runs of the same seed, so they must go before reports
  // are compared.
  for (const char* timing : {"wall_seconds", "matches_per_second", "rotations_per_second"}) out.erase(timing);
  // The report only summarises rotations; the list per match also catches runs whose mean, median
  // and p95 happen to agree.
  out["each_match"] = r.tally.rotations;
  return out;
}

TEST(Autoplay, ShortCheckedRunEndsWithoutBreachAndReportsEveryField) {
  std::ostringstream out, err;
  // Zero is the exit code of a run without a breach; the error stream is printed on failure
  // because that is where the reason would be.
  ASSERT_EQ(run_autoplay(options(20, 3), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  const nlohmann::json report = nlohmann::json::parse(out.str());
  for (const char* field : {"matches", "won", "lost", "unfinished", "rotations_per_match", "purchases", "drop_outs",
                            "rewards_paid", "wall_seconds", "matches_per_second", "rotations_per_second",
                            "checked_frames", "breaches"})
    EXPECT_TRUE(report.contains(field)) << field;
  for (const char* field : {"mean", "median", "p95"}) EXPECT_TRUE(report["rotations_per_match"].contains(field));
  for (const char* field : {"human", "computer"}) EXPECT_TRUE(report["purchases"].contains(field));
  EXPECT_EQ(report["matches"], 20);
  EXPECT_EQ(report["breaches"], 0);
  // Every match must land in exactly one of the three outcomes, so they add up to the 20
  // requested.
  EXPECT_EQ(report["won"].get<int>() + report["lost"].get<int>() + report["unfinished"].get<int>(), 20);
  EXPECT_GT(report["checked_frames"].get<long>(), 0);
  // Twenty matches of six seats see the human buy, the computers buy and drop out.
  EXPECT_GT(report["purchases"]["human"].get<int>(), 0);
  EXPECT_GT(report["purchases"]["computer"].get<int>(), 0);
  EXPECT_GT(report["drop_outs"].get<int>(), 0);
  EXPECT_LE(report["rotations_per_match"]["median"].get<double>(), report["rotations_per_match"]["p95"].get<double>());
}

TEST(Autoplay, TheSameSeedPlaysTheSameMatchesAndAnotherSeedOthers) {
  const AutoplayResult first = play_matches(options(8, 5));
  const AutoplayResult again = play_matches(options(8, 5));
  const AutoplayResult other = play_matches(options(8, 6));
  ASSERT_FALSE(first.breach);
  EXPECT_EQ(played(first), played(again));
  // Equal seeds must agree on every remaining figure, while a different seed needs to change just
  // one of them.
  EXPECT_NE(played(first), played(other));
}

TEST(Autoplay, OneSeatAloneNeverFinishesAndLeavesEachMatchForTheNext) {
  AutoplayOptions o = options(3, 2);
  o.seats = 1;
  // The bound is what ends these matches, so a small one keeps the run short and gives an exact
  // rotation count to expect.
  o.rotation_bound = 15;
  const AutoplayResult r = play_matches(o);
  ASSERT_FALSE(r.breach) << r.breach->message();
  // Nobody to drop out, so nobody to win against: every match runs to its bound.
  EXPECT_EQ(r.tally.matches, 3);
  EXPECT_EQ(r.tally.unfinished, 3);
  EXPECT_EQ(r.tally.computer_purchases, 0);
  EXPECT_EQ(r.tally.drop_outs, 0);
  // Three full counts of 15 show that a match cut off at its bound doesn't shorten the ones after
  // it.
  EXPECT_EQ(r.tally.rotations, (std::vector<int>{15, 15, 15}));
}

TEST(Autoplay, TwoSeatsEndInWinsAndLosses) {
  AutoplayOptions o = options(10, 4);
  o.seats = 2;
  const AutoplayResult r = play_matches(o);
  ASSERT_FALSE(r.breach) << r.breach->message();
  // One computer seat: each win is exactly one drop-out.
  EXPECT_EQ(r.tally.won, r.tally.drop_outs);
  // Without this, a run in which all ten matches hit the bound would pass the check above with 0
  // equal to 0.
  EXPECT_GT(r.tally.won + r.tally.lost, 0);
}

TEST(Autoplay, RefusesOptionsOutsideTheirRange) {
  struct Case {
    const char* option;
    const char* value;
    bool accepted;
  };
  // 4294967295 is the largest 32-bit unsigned value, so the seed one above it must be refused
  // instead of wrapping to 0. "2x" must fail as a whole rather than be read as 2, and seats are
  // accepted at 6 but refused at 0 and 7.
  for (const Case& c : {Case{"--autoplay", "200", true}, Case{"--autoplay", "-1", false},
                        Case{"--autoplay", "2x", false}, Case{"--seed", "4294967295", true},
                        Case{"--seed", "4294967296", false},
                        Case{"--seed", "7", true}, Case{"--seats", "6", true}, Case{"--seats", "0", false},
                        Case{"--seats", "7", false}, Case{"--check", "1", false}}) {
    // New options for each case, so an accepted value can't influence the next one.
    AutoplayOptions o;
    EXPECT_EQ(set_autoplay_option(o, c.option, c.value), c.accepted) << c.option << " " << c.value;
  }
  AutoplayOptions o;
  // The table checks only the return value; this checks that an accepted value is actually stored.
  ASSERT_TRUE(set_autoplay_option(o, "--seats", "3"));
  EXPECT_EQ(o.seats, 3);

  AutoplayOptions bad = options(1, 1);
  bad.layout_dir = "/nonexistent";
  std::ostringstream out, err;
  // A layout directory that can't be used gives exit code 2 and a message on the error stream. The
  // output stream stays empty, so a reader of the report never gets a partial one.
  EXPECT_EQ(run_autoplay(bad, out, err), 2);
  EXPECT_NE(err.str(), "");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace souk
