// The rules on a bare match state: what each one changes, what it reports, and that the two
// agree (every money change is told by the event that made it).
#include "match/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "match/board.h"

namespace souk {
namespace {

// Keeps every event it is told, in order.
struct Recorder : MatchEventListener {
  // Holds copies of the events, so a test can look at them after the rule has returned.
  std::vector<MatchEvent> seen;
  void on_match_event(const MatchEvent& event) override { seen.push_back(event); }
};

// A dealt match of six seats at the starting values, and its event recorder.
struct Table {
  // All kSeats entries are filled, whatever the number of players, so a test may use any seat
  // without setting it up. The recorder listens from here on, and whatever a rule emits lands in
  // `seen`.
  Table() {
    for (int s = 0; s < kSeats; ++s) {
      gm.PlayerMoney[s] = neo_Money;
      gm.PlayerAssets[s] = neo_Assets;
    }
    events.add_listener(recorder);
  }
  // Every seat's money changed by exactly what the recorded events report.
  void expect_money_told(const GameManager& before) const {
    // Sums the whole recording, so `before` must be taken while the recorder is empty; a test that
    // takes a second `before` has to clear `seen` first. Each seat is compared alone: money that
    // reached the wrong seat fails even when the totals match.
    std::array<std::int64_t, kSeats> told{};
    for (const MatchEvent& e : recorder.seen) {
      const auto moved = money_changes(e);
      for (int s = 0; s < kSeats; ++s) told[s] += moved[s];
    }
    for (int s = 0; s < kSeats; ++s)
      EXPECT_EQ(std::int64_t{gm.PlayerMoney[s]} - before.PlayerMoney[s], told[s]) << "seat " << s;
  }
  // Hands over a city without payment and without an event, so the recording still starts empty.
  // The seat is not checked, which lets a test enter an owner that does not exist.
  void own(int seat, int square) {
    gm.is_country_sold[square] = true;
    gm.CountryOwner[square] = seat;
  }
  GameManager gm;
  MatchEvents events;
  Recorder recorder;
};

// The squares run from 0 to 25 and wrap round: 24 + 3 is 27, less 26 gives square 1. Landing on
// square 0 already counts as passing the start.
TEST(Rules, AdvancePaysTheStartBonusOnlyWhenTheStartIsPassed) {
  const struct {
    int from, face, to;
    bool bonus;
  } cases[] = {
      {0, 6, 6, false}, {19, 6, 25, false},  // to the last square: no bonus
      {25, 1, 0, true},                      // onto the start square
      {24, 3, 1, true},                      // across 25 -> 0
      {22, 6, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.face));
    Table t;
    t.gm.player_pos[3] = c.from;
    // The bonus is the seat's own PlayerAssets, so with 140 here a passed start must leave
    // neo_Money + 140.
    t.gm.PlayerAssets[3] = 140;
    const GameManager before = t.gm;
    const rules::Landing landing = rules::advance(t.gm, 3, c.face, t.events);
    EXPECT_EQ(landing.square, c.to);
    EXPECT_EQ(landing.passed_start, c.bonus);
    EXPECT_EQ(t.gm.player_pos[3], c.to);
    EXPECT_EQ(t.gm.PlayerMoney[3], neo_Money + (c.bonus ? 140 : 0));
    EXPECT_EQ(t.gm.PlayerScore[3], c.bonus ? start_bonus_score : 0);
    // The move is told first and the bonus, when there is one, second. The check must stop the
    // test on a wrong count, because seen[0] is read next.
    ASSERT_EQ(t.recorder.seen.size(), c.bonus ? 2u : 1u);
    const auto* moved = std::get_if<Moved>(&t.recorder.seen[0]);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->from, c.from);
    EXPECT_EQ(moved->to, c.to);
    t.expect_money_told(before);
  }
}

// One price gives different results by board, so each row names its board. Whole-number division
// drops the fraction, and the payer loses exactly the amount the owner gains: 37 for a price of
// 150, never 37 against 38.
TEST(Rules, RentIsAQuarterOfThePriceFromThePayerToTheOwner) {
  const struct {
    bool arab_board;
    int square;
    std::int32_t rent;
  } cases[] = {
      {false, 1, 37},   // 150 / 4, truncated
      {false, 7, 22},   // 90 / 4, truncated
      {false, 25, 150},
      {true, 1, 37},
      {true, 24, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.square) + (c.arab_board ? " arab" : " world"));
    Table t;
    t.gm.is_arab_mode = c.arab_board;
    t.own(2, c.square);
    // rent_owner only answers who is owed and moves nothing; pay_rent is then given that seat. The
    // order matters to a caller, since an empty answer means there is nobody to pay.
    ASSERT_EQ(rules::rent_owner(t.gm, 0, c.square), 2);
    EXPECT_EQ(rules::rent_owner(t.gm, 2, c.square), std::nullopt) << "no rent on one's own city";
    const GameManager before = t.gm;
    EXPECT_EQ(rules::pay_rent(t.gm, 0, 2, c.square, t.events), c.rent);
    EXPECT_EQ(t.gm.PlayerMoney[0], neo_Money - c.rent);
    EXPECT_EQ(t.gm.PlayerMoney[2], neo_Money + c.rent);
    t.expect_money_told(before);
  }
  // A fresh table, on which no city is sold: the first question must be stopped by the sold flag,
  // the second by the range of the owner entry.
  Table t;
  EXPECT_EQ(rules::rent_owner(t.gm, 0, 1), std::nullopt) << "an unsold city takes no rent";
  t.own(9, 1);  // an owner entry naming no seat: a damaged save
  EXPECT_EQ(rules::rent_owner(t.gm, 0, 1), std::nullopt);
}

// Three quarters of 150 is 112.5 and brings 112; of 90 it is 67.5 and brings 67. The owner entry
// goes stale after a sale, so code that reads CountryOwner must look at is_country_sold first.
TEST(Rules, ASaleBringsBackThreeQuartersAndLeavesTheOwnerEntry) {
  Table t;
  const struct {
    int square;
    std::int32_t sale;
  } cases[] = {{1, 112}, {5, 225}, {7, 67}, {25, 450}};  // three quarters, truncated
  for (const auto& [square, expected_sale] : cases) {
    t.own(4, square);
    const GameManager before = t.gm;
    // The earlier sales are already part of the new `before`; left in the recording, they would be
    // counted a second time.
    t.recorder.seen.clear();
    const std::int32_t sale = rules::sell_city(t.gm, 4, square, t.events);
    EXPECT_EQ(sale, expected_sale) << square;
    EXPECT_FALSE(t.gm.is_country_sold[square]);
    EXPECT_EQ(t.gm.CountryOwner[square], 4) << "the flag alone says the square is the bank's";
    t.expect_money_told(before);
  }
}

// Both limits are strict. The person needs more than the price, the computer more than the price
// plus minimum_ai_money, so each must have at least 1 left above its limit.
TEST(Rules, PurchasesKeepTheirMoneyRules) {
  const int square = 5;
  const std::int32_t price = countryprices_inter[square];
  const struct {
    std::int32_t money;
    bool human_buys, computer_buys;
  } cases[] = {
      {price, false, false},                        // nothing left
      {price + 1, true, false},                     // 1 left: the human may
      {price + minimum_ai_money, true, false},      // the reserve exactly: the computer keeps it
      {price + minimum_ai_money + 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    Table t;
    // Both seats get the same money, so one row shows the two rules side by side.
    t.gm.PlayerMoney[0] = t.gm.PlayerMoney[1] = c.money;
    EXPECT_EQ(rules::person_can_buy(t.gm, 0, square), c.human_buys);
    EXPECT_EQ(rules::computer_buys(t.gm, 1, square), c.computer_buys);
  }
  Table t;
  const GameManager before = t.gm;
  // buy_city returns the price it took, and the expected figure comes from countryprices_inter
  // because the board choice is left at its default.
  EXPECT_EQ(rules::buy_city(t.gm, 3, square, t.events), price);
  EXPECT_TRUE(t.gm.owns(3, square));
  t.expect_money_told(before);
}

// The range is checked on each draw, the two ends over the whole run. With 21 equally likely
// values, 2000 draws would bring each about 95 times, so a missing end points to a wrong range and
// not to bad luck.
TEST(Rules, LuckAndTaxDrawsStayWithin0To20AndReachBothEnds) {
  ScriptedRandom random(5);
  bool luck_low = false, luck_high = false, tax_low = false, tax_high = false;
  for (int i = 0; i < 2000; ++i) {
    const int luck = rules::draw_luck(random), tax = rules::draw_tax(random);
    ASSERT_GE(luck, 0);
    ASSERT_LE(luck, 20);
    ASSERT_GE(tax, 0);
    ASSERT_LE(tax, 20);
    // Once set, a flag stays set: one hit in the run is enough.
    luck_low |= luck == 0;
    luck_high |= luck == 20;
    tax_low |= tax == 0;
    tax_high |= tax == 20;
  }
  EXPECT_TRUE(luck_low && luck_high && tax_low && tax_high);
  Table t;
  const GameManager before = t.gm;
  rules::win_luck(t.gm, 2, 3, 20, t.events);
  rules::pay_tax(t.gm, 2, 8, 7, t.events);
  // The drawn number is the amount of money itself: 20 won and 7 paid leave the seat 13 up.
  EXPECT_EQ(t.gm.PlayerMoney[2], neo_Money + 20 - 7);
  t.expect_money_told(before);
}

// Going to prison costs nothing; the fine falls due on leaving. It is taken in full with no floor
// at zero, and a debt is left for the caller to deal with.
TEST(Rules, ThePrisonFineIsPaidEvenIntoDebt) {
  Table t;
  t.gm.PlayerMoney[0] = 50;
  const GameManager before = t.gm;
  rules::send_to_prison(t.gm, 0, t.events);
  EXPECT_TRUE(t.gm.seats[0].in_prison);
  rules::leave_prison(t.gm, 0, t.events);
  EXPECT_FALSE(t.gm.seats[0].in_prison);
  EXPECT_EQ(t.gm.PlayerMoney[0], 50 - prison_fine);
  ASSERT_EQ(t.recorder.seen.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<SentToPrison>(t.recorder.seen[0]));
  EXPECT_TRUE(std::holds_alternative<FinePaid>(t.recorder.seen[1]));
  t.expect_money_told(before);
}

// The cities are given as 14, 2, 21 and must go as 2, 14, 21: the square number decides, not the
// order in which they were acquired.
TEST(Rules, LiquidationSellsTheLowestCityFirstUntilNoneIsLeft) {
  Table t;
  for (int square : {14, 2, 21}) t.own(5, square);
  t.own(1, 1);  // another seat's city is not sold
  // Each step sells one city and returns true, or returns false when the seat has none left, which
  // ends the loop. Sold must be the last event of a step, since std::get throws on any other kind.
  std::vector<int> sold;
  while (rules::liquidation_step(t.gm, 5, t.events)) sold.push_back(std::get<Sold>(t.recorder.seen.back()).square);
  EXPECT_EQ(sold, (std::vector<int>{2, 14, 21}));
  EXPECT_TRUE(t.gm.owns(1, 1));
}

// Seat 0 is the person, so the loop starts at seat 1. The win depends on number_of_players_1_6:
// with two seats one drop-out is enough, with six it takes five.
TEST(Rules, TheHumanWinsOnceEveryComputerSeatIsOut) {
  for (int seats : {2, 6}) {
    SCOPED_TRACE(seats);
    Table t;
    t.gm.number_of_players_1_6 = seats;
    for (int s = 1; s < seats; ++s) {
      EXPECT_FALSE(rules::human_has_won(t.gm)) << "before seat " << s << " is out";
      EXPECT_TRUE(rules::drop_out(t.gm, s, t.events));
      EXPECT_FALSE(rules::drop_out(t.gm, s, t.events)) << "a seat counts once";
      EXPECT_EQ(rules::dropped_out_count(t.gm), s);
    }
    EXPECT_TRUE(rules::human_has_won(t.gm));
    EXPECT_EQ(t.recorder.seen.size(), static_cast<std::size_t>(seats - 1)) << "one DroppedOut a seat";
  }
}

// All three listeners write to one shared list, so the list shows their order relative to each
// other and not just that each was told.
TEST(MatchEvents, ListenersAreToldInOrderAndTheObserverFirst) {
  MatchEvents events;
  std::vector<std::string> told;
  struct Named : MatchEventListener {
    Named(std::vector<std::string>& to, std::string name) : to(to), name(std::move(name)) {}
    void on_match_event(const MatchEvent&) override { to.push_back(name); }
    std::vector<std::string>& to;
    std::string name;
  } first(told, "first"), second(told, "second"), observer(told, "observer");
  events.add_listener(first);
  events.add_listener(second);
  events.add_listener(first);  // twice: still once
  // Set after both listeners and still told first: the observer has a place of its own, not one in
  // the order of adding.
  events.set_observer(&observer);
  events.emit(TurnBegan{1});
  EXPECT_EQ(told, (std::vector<std::string>{"observer", "first", "second"}));
  told.clear();
  // One removal is enough although the listener was added twice.
  events.remove_listener(first);
  events.emit(TurnBegan{2});
  EXPECT_EQ(told, (std::vector<std::string>{"observer", "second"}));
  EXPECT_EQ(event_name(RentPaid{1, 2, 3, 4}), "RentPaid");
  EXPECT_EQ(event_fields(RentPaid{1, 2, 3, 4}).size(), 4u);
}

}  // namespace
}  // namespace souk
