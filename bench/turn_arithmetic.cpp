#include "turn_arithmetic.h"

#include <algorithm>

#include "match/board.h"

namespace souk::bench {

namespace {

bool is_luck_square(int square) {
  return std::ranges::find(indexesof_luck_countries, square) != indexesof_luck_countries.end();
}

bool is_tax_square(int square) {
  return std::ranges::find(indexesof_tax_countries, square) != indexesof_tax_countries.end();
}

// The facing code a token takes on a square's side of the ring.
int facing_code(int square) {
  if (square <= 8) return 0;
  if (square <= 12) return 1;
  if (square <= 21) return 2;
  return 3;
}

// Walks `seat` on by `die` squares, paying the start bonus when it passes the start.
int walk(GameManager& gm, int seat, int die) {
  int square = gm.player_pos[seat] + die;
  if (square > Last_Country) {
    square -= Last_Country + 1;
    gm.PlayerMoney[seat] += gm.PlayerAssets[seat];
    gm.PlayerScore[seat] += start_bonus_score;
  }
  gm.player_pos[seat] = square;
  gm.PlayerRotation[seat] = facing_code(square);
  return square;
}

bool is_seat(int seat) { return seat >= 0 && seat < kSeats; }

}  // namespace

void human_roll_arithmetic(GameManager& gm, Random& random) {
  const int square = walk(gm, 0, random.range(1, 7));
  if (square <= 0 || square > Last_Country) return;
  const int owner = gm.CountryOwner[square];
  if (gm.is_country_sold[square] && owner != 0 && is_seat(owner)) {
    const std::int32_t rent = rent_of(square_price(square, gm.is_arab_mode));
    gm.PlayerMoney[0] -= rent;
    gm.PlayerMoney[owner] += rent;
  } else if (square == prison_index) {
    gm.player_in_prison[0] = true;
  } else if (is_luck_square(square) || is_tax_square(square)) {
    const int r = random.range(0, luck_arr_size);
    gm.PlayerMoney[0] += is_tax_square(square) ? -r : r;
  }
}

void computer_turn_arithmetic(GameManager& gm, Random& random, int seat) {
  const int square = walk(gm, seat, random.range(1, 7));
  const bool on_board = square > 0 && square <= Last_Country;
  bool drew = false;
  if (on_board) {
    const int owner = gm.CountryOwner[square];
    if (gm.is_country_sold[square] && owner != seat && is_seat(owner)) {
      const std::int32_t rent = rent_of(square_price(square, gm.is_arab_mode));
      gm.PlayerMoney[seat] -= rent;
      gm.PlayerMoney[owner] += rent;
    } else if (square == prison_index) {
      gm.PlayerMoney[seat] -= prison_fine;
    } else if (is_luck_square(square)) {
      gm.PlayerMoney[seat] += random.range(0, luck_arr_size);
      drew = true;
    } else if (is_tax_square(square)) {
      gm.PlayerMoney[seat] -= random.range(0, tax_arr_size);
      drew = true;
    }
  }
  if (on_board && !gm.is_country_sold[square] && square != prison_index && !drew) {
    const std::int32_t price = square_price(square, gm.is_arab_mode);
    if (gm.PlayerMoney[seat] - price > minimum_ai_money) {
      gm.PlayerMoney[seat] -= price;
      gm.is_country_sold[square] = true;
      gm.CountryOwner[square] = seat;
    }
  }
}

void rotation_arithmetic(GameManager& gm, Random& random) {
  for (int seat = 1; seat < gm.number_of_players_1_6 && seat < kSeats; ++seat)
    if (!gm.player_in_prison[seat]) computer_turn_arithmetic(gm, random, seat);
}

bool same_turn_state(const GameManager& a, const GameManager& b) {
  return a.player_pos == b.player_pos && a.PlayerMoney == b.PlayerMoney &&
         a.PlayerScore == b.PlayerScore && a.PlayerAssets == b.PlayerAssets &&
         a.PlayerRotation == b.PlayerRotation && a.player_in_prison == b.player_in_prison &&
         a.is_country_sold == b.is_country_sold && a.CountryOwner == b.CountryOwner && a.Oil == b.Oil;
}

}  // namespace souk::bench
