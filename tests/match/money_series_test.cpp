#include "match/money_series.h"

#include <gtest/gtest.h>

#include <numeric>

namespace souk {
namespace {

// Three seats over three rotations: seat 0 buys and earns rent, seat 1 pays rent and a tax,
// seat 2 passes the start and pays a fine. Money at the deal: 500 each.
MatchRecord three_rotations() {
  MatchRecord r;
  r.events = {
      TurnBegan{0}, Rolled{0, 4}, Moved{0, 0, 4}, Bought{0, 4, 120},
      TurnBegan{1}, Rolled{1, 4}, Moved{1, 0, 4}, RentPaid{1, 0, 4, 30},
      TurnBegan{2}, Rolled{2, 6}, Moved{2, 20, 1}, StartBonus{2, 80, 5},
      TurnBegan{0}, Rolled{0, 2}, Moved{0, 4, 6}, LuckDrawn{0, 6, 15},
      TurnBegan{1}, Rolled{1, 3}, Moved{1, 4, 7}, TaxDrawn{1, 7, 12},
      TurnBegan{0}, Rolled{0, 1}, Moved{0, 6, 7}, TurnBegan{2}, Rolled{2, 5}, FinePaid{2, 200},
  };
  return r;
}

std::array<std::int32_t, kSeats> money_after(const MatchRecord& r, std::array<std::int32_t, kSeats> money) {
  for (const MatchEvent& e : r.events) {
    const auto moved = money_changes(e);
    for (int s = 0; s < kSeats; ++s) money[s] += static_cast<std::int32_t>(moved[s]);
  }
  return money;
}

// Every point is the money the events told up to the start of that rotation, the last the money
// now, whatever the deal was.
TEST(MoneySeries, EachPointIsTheMoneyTheEventsToldByThen) {
  const MatchRecord r = three_rotations();
  const std::array<std::int32_t, kSeats> deal{500, 500, 500, 0, 0, 0};
  const MoneySeries s = money_series(r, money_after(r, deal), 3);
  EXPECT_EQ(s.first_rotation, 0);
  ASSERT_EQ(s.by_seat.size(), 3u);
  EXPECT_EQ(s.by_seat[0], (std::vector<std::int64_t>{500, 410, 425, 425}));
  EXPECT_EQ(s.by_seat[1], (std::vector<std::int64_t>{500, 470, 458, 458}));
  EXPECT_EQ(s.by_seat[2], (std::vector<std::int64_t>{500, 580, 580, 380}));
  EXPECT_EQ(s.by_seat[0].size(), rotations_of(r) + 1);
}

// What came before the first roll of the person is a rotation of its own when it moved
// anything, as the story counts it; turns' beginnings alone are not; no events, one point.
TEST(MoneySeries, ThePointsFollowTheRotationsTheStoryCounts) {
  const struct {
    const char* what;
    std::vector<MatchEvent> events;
    std::vector<std::int64_t> seat0;
  } cases[] = {
      {"nothing yet", {}, {100}},
      {"a turn's beginning only", {TurnBegan{0}}, {100}},
      {"a reward before the first roll", {RewardPaid{0, 40}, Rolled{0, 2}, Bought{0, 2, 10}}, {70, 110, 100}},
      {"a drop-out before the first roll", {DroppedOut{1}, TurnBegan{0}, Rolled{0, 1}}, {100, 100, 100}},
  };
  for (const auto& c : cases) {
    MatchRecord r;
    r.events = c.events;
    r.rotations_left_out = 7;
    const MoneySeries s = money_series(r, {100, 100, 0, 0, 0, 0}, 2);
    EXPECT_EQ(s.by_seat[0], c.seat0) << c.what;
    EXPECT_EQ(s.by_seat[0].size(), rotations_of(r) - 7 + 1) << c.what;
    EXPECT_EQ(s.first_rotation, 7) << c.what;
  }
}

TEST(MoneySeries, SeatsOutsideTheMatchHaveNoSeries) {
  const MatchRecord r = three_rotations();
  EXPECT_EQ(money_series(r, {}, 2).by_seat.size(), 2u);
  EXPECT_EQ(money_series(r, {}, 9).by_seat.size(), static_cast<std::size_t>(kSeats));
  EXPECT_TRUE(money_series(r, {}, -1).by_seat.empty());
}

TEST(MoneySeries, ThinningKeepsTheEndsAndTakesTheRestEvenly) {
  MoneySeries s;
  s.by_seat = {std::vector<std::int64_t>(101), std::vector<std::int64_t>(101)};
  std::iota(s.by_seat[0].begin(), s.by_seat[0].end(), 0);
  std::iota(s.by_seat[1].begin(), s.by_seat[1].end(), 1000);
  const MoneySeries t = thinned(s, 5);
  EXPECT_EQ(t.by_seat[0], (std::vector<std::int64_t>{0, 25, 50, 75, 100}));
  EXPECT_EQ(t.by_seat[1], (std::vector<std::int64_t>{1000, 1025, 1050, 1075, 1100}));
  EXPECT_EQ(thinned(s, 200).by_seat, s.by_seat) << "short enough already";
  EXPECT_EQ(thinned(s, 0).by_seat[0], (std::vector<std::int64_t>{0, 100})) << "at least the two ends";
}

}  // namespace
}  // namespace souk
