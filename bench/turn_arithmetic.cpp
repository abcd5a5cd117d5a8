/*
 * Plays turns directly on a GameManager by calling the rules functions, with no screen involved. A
 * turn rolls, walks the token, then settles the square through one if/else chain where the first
 * match wins: rent, prison, luck, tax. Computer seats may then buy, while the human path ends with
 * the chain. Events go into a local list that is dropped on return, so the results are the changes
 * left in the GameManager and the draws taken from the Random.
 */
#include "turn_arithmetic.h"

#include <algorithm>

#include "match/board.h"
#include "match/rules.h"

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
  // Each bound is the last square of its side, so 8 gives 0, 9 gives 1 and 22 gives 3.
  if (square <= 8) return 0;
  if (square <= 12) return 1;
  if (square <= 21) return 2;
  return 3;
}

// The move of the rules, with the facing code the token's glide gives it.
int walk(GameManager& gm, int seat, int face, MatchEvents& events) {
  const int square = rules::advance(gm, seat, face, events).square;
  // same_turn_state compares PlayerRotation, so it has to be set here too.
  gm.PlayerRotation[seat] = facing_code(square);
  return square;
}

}  // namespace

void human_roll_arithmetic(GameManager& gm, Random& random) {
  MatchEvents unheard;
  // The die is drawn before any luck or tax amount; ReplayRandom hands values back by position, so
  // an extra or reordered draw would shift all later ones.
  const int square = walk(gm, 0, rules::roll(random, 0, unheard), unheard);
  if (square <= 0 || square > Last_Country) return;
  if (const auto owner = rules::rent_owner(gm, 0, square)) {
    rules::pay_rent(gm, 0, *owner, square, unheard);
  } else if (square == prison_index) {
    rules::send_to_prison(gm, 0, unheard);
  } else if (is_luck_square(square)) {
    rules::win_luck(gm, 0, square, rules::draw_luck(random), unheard);
  } else if (is_tax_square(square)) {
    rules::pay_tax(gm, 0, square, rules::draw_tax(random), unheard);
  }
}

void computer_turn_arithmetic(GameManager& gm, Random& random, int seat) {
  MatchEvents unheard;
  const int square = walk(gm, seat, rules::roll(random, seat, unheard), unheard);
  const bool on_board = square > 0 && square <= Last_Country;
  bool drew = false;
  if (on_board) {
    if (const auto owner = rules::rent_owner(gm, seat, square)) {
      rules::pay_rent(gm, seat, *owner, square, unheard);
    } else if (square == prison_index) {
      rules::pay_fine(gm, seat, unheard);
    } else if (is_luck_square(square)) {
      rules::win_luck(gm, seat, square, rules::draw_luck(random), unheard);
      drew = true;
    } else if (is_tax_square(square)) {
      rules::pay_tax(gm, seat, square, rules::draw_tax(random), unheard);
      drew = true;
    }
  }
  // on_board comes first because it guards the is_country_sold index.
  if (on_board && !gm.is_country_sold[square] && square != prison_index && !drew &&
      rules::computer_buys(gm, seat, square))
    rules::buy_city(gm, seat, square, unheard);
}

// Seats share one GameManager, so each plays on what earlier seats left; a seat that is out takes
// no draws.
void rotation_arithmetic(GameManager& gm, Random& random) {
  for (int seat = 1; seat < gm.number_of_players_1_6 && seat < kSeats; ++seat)
    if (!gm.seats[seat].out) computer_turn_arithmetic(gm, random, seat);
}

bool same_turn_state(const GameManager& a, const GameManager& b) {
  return a.player_pos == b.player_pos && a.PlayerMoney == b.PlayerMoney &&
         a.PlayerScore == b.PlayerScore && a.PlayerAssets == b.PlayerAssets &&
         a.PlayerRotation == b.PlayerRotation && a.seats == b.seats &&
         a.is_country_sold == b.is_country_sold && a.CountryOwner == b.CountryOwner && a.Oil == b.Oil;
}

}  // namespace souk::bench
