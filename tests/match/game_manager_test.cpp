/*
 * Checks the match state that GameManager holds: its starting values, who owns a city, when the
 * computer seats are all out, what clearing resets, and how the board mode is stored. The tests
 * set the public fields directly and then call one method, so they pin down how fields combine,
 * such as a sold flag with an owner entry.
 */
#include "match/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless.h"

namespace souk {
namespace {

TEST(GameManager, ProcessStartDefaults) {
  const GameManager gm;
  EXPECT_FALSE(gm.is_arab_mode);
  EXPECT_EQ(gm.Oil, 0);
  EXPECT_EQ(gm.number_of_players_1_6, 6);
  EXPECT_EQ(gm.seats[0].kind, SeatKind::Person);
  for (int s = 0; s < kSeats; ++s) {
    EXPECT_FALSE(gm.seats[s].out);
    EXPECT_FALSE(gm.seats[s].in_prison);
    if (s > 0) {
      EXPECT_EQ(gm.seats[s].kind, SeatKind::Computer) << s;
    }
    // Joined with bitwise or, the five values give 0 only if all of them are 0, so one check
    // covers the seat.
    EXPECT_EQ(gm.PlayerMoney[s] | gm.PlayerAssets[s] | gm.PlayerScore[s] | gm.player_pos[s] |
                  gm.PlayerRotation[s],
              0);
  }
  // Owner entry 0 is also the human's seat number, so the cleared sold flag is what marks a city
  // as free.
  for (int k = 0; k < kSquares; ++k) EXPECT_FALSE(gm.is_country_sold[k] || gm.CountryOwner[k]);
}

TEST(GameManager, OwnershipNeedsTheSoldFlagAndTheOwner) {
  GameManager gm;
  EXPECT_FALSE(gm.owns(0, 5));  // owner entry 0 alone is not the human's city
  gm.is_country_sold[5] = true;
  gm.CountryOwner[5] = 3;
  EXPECT_TRUE(gm.owns(3, 5));
  EXPECT_FALSE(gm.owns(0, 5));
  gm.is_country_sold[5] = false;  // a sale keeps the former owner's entry
  EXPECT_FALSE(gm.owns(3, 5));
}

// The human's own prison flag never counts: it means prison, not a drop-out.
TEST(GameManager, EveryComputerSeatOutOnlyWhenEachOfTheMatchsSeatsIs) {
  struct Case {
    const char* what;
    int seats;
    std::vector<int> out;
    bool won;
  } cases[] = {
      {"none out", 6, {}, false},
      {"all but one out", 6, {1, 2, 3, 4}, false},
      {"all five out", 6, {1, 2, 3, 4, 5}, true},
      {"all out, the human in prison too", 6, {0, 1, 2, 3, 4, 5}, true},
      {"three seats: both computers out", 3, {1, 2}, true},
      {"three seats: a seat beyond the match does not count", 3, {1, 5}, false},
      {"a match of the human alone", 1, {}, false},
      {"a damaged seat count", 9, {1, 2, 3, 4, 5}, false},
  };
  // Seat 0 is left out of the count and so are seats from the match's number upwards. A match of
  // one has no computer seats, and that must not pass as all of them being out; a count of 9,
  // above the six seats, gives false too.
  for (const Case& c : cases) {
    GameManager gm;
    gm.number_of_players_1_6 = c.seats;
    for (int s : c.out) gm.seats[static_cast<std::size_t>(s)].out = true;
    EXPECT_EQ(gm.every_computer_seat_out(), c.won) << c.what;
  }
}

TEST(GameManager, ClearingListsKeepsBoardModeSeatsAndOil) {
  GameManager gm;
  gm.is_arab_mode = true;
  gm.number_of_players_1_6 = 3;
  gm.Oil = 4;
  gm.PlayerMoney[2] = 77;
  gm.is_country_sold[9] = true;
  gm.seats[0].in_prison = true;
  // Money, sold flags and seat flags go back to their defaults, while the settings checked first
  // below must survive.
  gm.clear_lists();
  EXPECT_TRUE(gm.is_arab_mode);
  EXPECT_EQ(gm.number_of_players_1_6, 3);
  EXPECT_EQ(gm.Oil, 4);
  EXPECT_EQ(gm.PlayerMoney[2], 0);
  EXPECT_FALSE(gm.is_country_sold[9]);
  EXPECT_FALSE(gm.seats[0].in_prison);
}

TEST(GameManager, ModeArabIntraStoresTheBoardModeAsOneOrZero) {
  MemoryStore store;
  GameManager gm;
  gm.Mode_Arab_Intra(store);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.get_int("is_arab_mode", -1), 0);
  gm.is_arab_mode = true;
  gm.Mode_Arab_Intra(store);
  EXPECT_EQ(store.get_int("is_arab_mode", -1), 1);
}

}  // namespace
}  // namespace souk
