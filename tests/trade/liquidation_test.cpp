// A computer seat in debt sells its cities, lowest square first, and drops out when it cannot pay.
#include "screen/scene.h"

#include <cstdio>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Puts a computer seat at or below zero, starts its liquidation, and checks what was sold, when,
// and whether the seat dropped out. The first sale happens inside start_liquidation itself, before
// any frame; later sales and the loss wait on pauses that wait() has to play through. Timing is
// checked through the recorder, whose lines carry the frame clock's time. A liquidation ends when
// the seat has at least 1 again or is counted as lost, and one seat can have just one running at a
// time.
constexpr int kSeat = 3;
constexpr double kFrame = 0.01;  // divides every pause of the liquidation

// Times are relative, so the table does not depend on how long reaching the match took.
struct Timed {
  double after;  // seconds after the liquidation started
  const char* what;
};

// The recorder lines expected for `events` of `kind` ("text txttoast") after `t0`.
std::vector<std::string> expected(double t0, const std::string& kind,
                                  const std::vector<Timed>& events) {
  std::vector<std::string> out;
  for (const Timed& e : events) {
    char time[32];
    // Three decimals, as the recorder writes them, since whole lines are compared. A start of 2.0
    // and an offset of 0.1 give "2.100 text txttoast Player 3 Lost".
    std::snprintf(time, sizeof time, "%.3f", t0 + e.after);
    out.push_back(std::string(time) + " " + kind + " " + e.what);
  }
  return out;
}

class Liquidation : public ::testing::Test {
 protected:
  void SetUp() override {
    h.start_match();
    h.take_log();
  }
  // Sets ownership and the mark together. Without the mark, a check that a sale hides it would
  // pass even if nothing had been hidden.
  void give(int seat, int square) {
    h.game().is_country_sold[square] = true;
    h.game().CountryOwner[square] = seat;
    h.scene().show_sold_label(square, seat);
  }
  Harness h;
};

// Sales stop as soon as the money is above zero: -30 + 37 = 7 after one, -200 + 37 + 225 = 62
// after two. Zero itself is not enough, so a seat at 0 sells a city if it has one and drops out if
// it has none.
TEST(LiquidationOrder, SellsLowestSquareFirstUntilTheDebtIsCovered) {
  const struct {
    const char* what;
    std::int32_t money;
    std::vector<int> squares;
    std::vector<Timed> toasts, money_texts;
    std::int32_t money_after;
    bool drops_out;
  } cases[] = {
      {"-30: one sale covers it",
       -30,
       {5, 2},
       {{0, "Player 3 Sold City number 2 for 37"}},
       {{0, "7"}},
       7,
       false},
      {"-200: a second sale after the first pause",
       -200,
       {5, 2},
       {{0, "Player 3 Sold City number 2 for 37"}, {0.1, "Player 3 Sold City number 5 for 225"}},
       {{0, "-163"}, {0.1, "62"}},
       62,
       false},
      {"-100: sold out, then 26 empty attempts",
       -100,
       {2},
       {{0, "Player 3 Sold City number 2 for 37"}, {1.4, "Player 3 Lost"}},
       {{0, "-63"}},
       -63,
       true},
      {"0 without a city: out after the first pause", 0, {}, {{0.1, "Player 3 Lost"}}, {}, 0, true},
      {"0 with a city: sells it and stays",
       0,
       {2},
       {{0, "Player 3 Sold City number 2 for 37"}},
       {{0, "37"}},
       37,
       false},
  };
  for (const auto& c : cases) {
    Harness t;
    t.start_match();
    // The squares are listed as 5, 2 in two cases, yet 2 is expected to go first, so the order
    // must come from the square numbers.
    for (int square : c.squares) {
      t.game().is_country_sold[square] = true;
      t.game().CountryOwner[square] = kSeat;
    }
    t.game().PlayerMoney[kSeat] = c.money;
    t.take_log();
    // Start-up has its own recorder lines; clearing them lets the comparisons below demand an
    // exact list, with no extra sale or toast.
    t.recorder->events.clear();
    // Read before the start, because the first sale is stamped with this same time.
    const double t0 = t.now();
    t.scene().start_liquidation(kSeat);
    // Longer than the slowest case, which drops out 1.4 seconds after the start.
    t.wait(2.0, kFrame);

    EXPECT_EQ(t.recorder->matching("text txttoast"), expected(t0, "text txttoast", c.toasts))
        << c.what;
    // The money labels of the computer seats start at index 0 for seat 1, so seat 3 is at index 2.
    EXPECT_EQ(t.recorder->matching("text txt_playersMoney[2]"),
              expected(t0, "text txt_playersMoney[2]", c.money_texts))
        << c.what;
    EXPECT_EQ(t.game().PlayerMoney[kSeat], c.money_after) << c.what;
    EXPECT_EQ(t.game().seats[kSeat].out, c.drops_out) << c.what;
    EXPECT_EQ(t.scene().Lost_players_nu, c.drops_out ? 1 : 0) << c.what;
    // The routine must have ended in both outcomes; one left running would block the seat's next
    // liquidation.
    EXPECT_FALSE(t.scene().liquidation_running(kSeat)) << c.what;
  }
}

TEST_F(Liquidation, SaleFreesTheSquareAndLogsAWarning) {
  give(kSeat, 5);
  give(kSeat, 2);
  h.game().PlayerMoney[kSeat] = -30;
  // No frame runs after this, so the checks below cover the immediate sale alone. It lifts -30 to
  // 7, which is why square 5 is kept.
  h.scene().start_liquidation(kSeat);
  EXPECT_FALSE(h.game().is_country_sold[2]);
  EXPECT_EQ(h.game().CountryOwner[2], kSeat) << "the former owner's entry stays";
  EXPECT_FALSE(h.shown("lbls[2]"));
  EXPECT_TRUE(h.game().owns(kSeat, 5));
  EXPECT_TRUE(h.shown("lbls[5]"));
  // An assertion rather than an expectation, because the next lines index into the list. The
  // logged text lacks the amount that the toast gives.
  ASSERT_EQ(h.log.lines().size(), 1u);
  EXPECT_EQ(h.log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(h.log.lines()[0].text, "Player 3 Sold City number 2");
}

// The attempt returns false when no square belongs to the seat. A sold square of seat 2 is present
// to show that the search checks the owner and not just the sold flag.
TEST_F(Liquidation, TryingToSellWithNothingOwnedChangesNothing) {
  h.game().is_country_sold[7] = true;  // another seat's city
  h.game().CountryOwner[7] = 2;
  h.game().PlayerMoney[kSeat] = -40;
  EXPECT_FALSE(h.scene().Ai_try_sell_country(kSeat));
  EXPECT_TRUE(h.game().owns(2, 7));
  EXPECT_EQ(h.game().PlayerMoney[kSeat], -40);
  EXPECT_FALSE(h.shown("taostpanel"));
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(Liquidation, ASecondBankruptcyWhileSellingStartsNothing) {
  give(kSeat, 2);
  give(kSeat, 5);
  h.game().PlayerMoney[kSeat] = -500;
  const double t0 = h.now();
  h.scene().start_liquidation(kSeat);
  // Half of the first 0.1 second pause: square 2 is sold and square 5 is not, which is when a
  // second start would do harm.
  h.wait(0.05, kFrame);
  ASSERT_TRUE(h.scene().liquidation_running(kSeat));

  h.scene().start_liquidation(kSeat);
  // The routine is also started directly, past start_liquidation, so both ways in must notice the
  // one already running. The money stays at -500 + 37 = -463.
  h.scene().routines().start(h.scene().Ai_player_bankrupted(kSeat));
  EXPECT_TRUE(h.game().owns(kSeat, 5)) << "a second liquidation would sell square 5 at once";
  EXPECT_EQ(h.game().PlayerMoney[kSeat], -463);

  h.wait(2.0, kFrame);
  EXPECT_EQ(h.take_log(), (std::vector<std::string>{"Player 3 Sold City number 2",
                                                    "Player 3 Sold City number 5"}));
  // Selling both cities still leaves -463 + 225 = -238, so the seat is lost. That comes at 1.4
  // seconds, as it does after a single sale.
  EXPECT_EQ(h.recorder->matching("text txttoast Player 3 Lost"),
            expected(t0, "text txttoast", {{1.4, "Player 3 Lost"}}));
  EXPECT_EQ(h.scene().Lost_players_nu, 1);

  // Once it has ended, a new bankruptcy of the seat that is out counts nothing again.
  h.scene().start_liquidation(kSeat);
  // A seat with no cities drops out 0.1 seconds after a start, so a second count or toast would
  // have appeared by now.
  h.wait(0.2, kFrame);
  EXPECT_EQ(h.scene().Lost_players_nu, 1);
  EXPECT_EQ(h.recorder->matching("text txttoast Player 3 Lost").size(), 1u);
}

// The guard against a second start is kept for each seat, so seat 2 does not hold up seat 4. Both
// sell at once, without a frame: -10 + 37 = 27 and -10 + 225 = 215.
TEST_F(Liquidation, OtherSeatsLiquidateSideBySide) {
  give(2, 2);
  give(4, 5);
  h.game().PlayerMoney[2] = -10;
  h.game().PlayerMoney[4] = -10;
  h.scene().start_liquidation(2);
  h.scene().start_liquidation(4);
  EXPECT_EQ(h.game().PlayerMoney[2], 27);
  EXPECT_EQ(h.game().PlayerMoney[4], 215);
  EXPECT_EQ(h.text("txt_playersMoney[1]"), "27");
  EXPECT_EQ(h.text("txt_playersMoney[3]"), "215");
}

}  // namespace
}  // namespace souk
