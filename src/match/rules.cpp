/*
 * Turns each rule into a direct change of the shared GameManager, followed by an event that tells
 * what happened. Money goes through amount_plus and amount_minus, so sums stop at the 32-bit
 * limits while a balance may still fall below zero. Functions that ask, such as rent_owner,
 * person_can_buy and computer_buys, change nothing; those that act, such as pay_rent and buy_city,
 * take the answer for granted and do not ask again. Selling, dropping out and ranking rest on two
 * marks kept apart from money: the sold flag of a square and the out flag of a seat.
 */
#include "match/rules.h"

#include <algorithm>

#include "match/board.h"

namespace souk::rules {

namespace {


// Hands back a reference, so the same call serves to read a balance and to assign it; the seat
// indexes the array unchecked.
std::int32_t& money(GameManager& gm, int seat) { return gm.PlayerMoney[static_cast<std::size_t>(seat)]; }

}  // namespace

int roll(Random& random, int seat, MatchEvents& events) {
  // The upper bound of range is left out, so 7 gives faces up to 6.
  const int face = random.range(1, 7);
  events.emit(Rolled{seat, face});
  return face;
}

Landing advance(GameManager& gm, int seat, int face, MatchEvents& events) {
  const auto s = static_cast<std::size_t>(seat);
  const int from = gm.player_pos[s];
  int square = from + face;
  // Landing exactly on the start square counts as passing it: with Last_Country at 25, square 20
  // and face 6 give 26, which wraps to 0. From 23 a 5 gives 28 and wraps to 2. One subtraction is
  // enough because a face is far smaller than the board.
  const bool passed_start = square > Last_Country;
  if (passed_start) {
    square -= Last_Country + 1;
    money(gm, seat) = amount_plus(money(gm, seat), gm.PlayerAssets[s]);
    gm.PlayerScore[s] = amount_plus(gm.PlayerScore[s], start_bonus_score);
  }
  gm.player_pos[s] = square;
  events.emit(Moved{seat, from, square});
  if (passed_start) events.emit(StartBonus{seat, gm.PlayerAssets[s], start_bonus_score});
  return Landing{square, passed_start};
}

std::optional<int> rent_owner(const GameManager& gm, int seat, int square) {
  const auto q = static_cast<std::size_t>(square);
  const int owner = gm.CountryOwner[q];
  // The sold flag has to be tested along with the owner, because sell_city leaves the old owner
  // entry behind and a returned square would otherwise still charge rent.
  if (gm.is_country_sold[q] && owner != seat && is_seat(owner)) return owner;
  return std::nullopt;
}

// The owner receives the whole rent even when the payer cannot cover it; the payer's balance
// simply goes negative.
std::int32_t pay_rent(GameManager& gm, int payer, int owner, int square, MatchEvents& events) {
  const std::int32_t rent = rent_of(square_price(square, gm.is_arab_mode));
  money(gm, payer) = amount_minus(money(gm, payer), rent);
  money(gm, owner) = amount_plus(money(gm, owner), rent);
  events.emit(RentPaid{payer, owner, square, rent});
  return rent;
}

bool person_can_buy(const GameManager& gm, int seat, int square) {
  // Widened to 64 bits so that a balance deep in debt cannot overflow in the subtraction. For a
  // price of 100, a balance of 100 is refused and 101 is enough.
  return std::int64_t{gm.PlayerMoney[static_cast<std::size_t>(seat)]} - square_price(square, gm.is_arab_mode) >= 1;
}

// The comparison is strict: a purchase that would leave exactly minimum_ai_money is declined.
bool computer_buys(const GameManager& gm, int seat, int square) {
  return std::int64_t{gm.PlayerMoney[static_cast<std::size_t>(seat)]} -
             square_price(square, gm.is_arab_mode) >
         minimum_ai_money;
}

// Takes the price whatever the balance is and overwrites the owner entry, so person_can_buy or
// computer_buys has to be asked first.
std::int32_t buy_city(GameManager& gm, int seat, int square, MatchEvents& events) {
  const std::int32_t price = square_price(square, gm.is_arab_mode);
  money(gm, seat) = amount_minus(money(gm, seat), price);
  gm.is_country_sold[static_cast<std::size_t>(square)] = true;
  gm.CountryOwner[static_cast<std::size_t>(square)] = seat;
  events.emit(Bought{seat, square, price});
  return price;
}

std::int32_t sell_city(GameManager& gm, int seat, int square, MatchEvents& events) {
  const std::int32_t sale = sale_price_of(square_price(square, gm.is_arab_mode));
  money(gm, seat) = amount_plus(money(gm, seat), sale);
  // The owner entry stays; the flag alone says the square is the bank's again.
  gm.is_country_sold[static_cast<std::size_t>(square)] = false;
  events.emit(Sold{seat, square, sale});
  return sale;
}

// To go on after a city found at k, pass k + 1; a negative start counts as 0, and one past the
// last square gives -1 at once.
int lowest_city_of(const GameManager& gm, int seat, int from) {
  for (int k = from < 0 ? 0 : from; k < kSquares; ++k)
    if (gm.owns(seat, k)) return k;
  return -1;
}

// The upper bound is left out here too, so a draw is at most one less than the size.
int draw_luck(Random& random) { return random.range(0, luck_arr_size); }
int draw_tax(Random& random) { return random.range(0, tax_arr_size); }

void win_luck(GameManager& gm, int seat, int square, std::int32_t amount, MatchEvents& events) {
  money(gm, seat) = amount_plus(money(gm, seat), amount);
  events.emit(LuckDrawn{seat, square, amount});
}

void pay_tax(GameManager& gm, int seat, int square, std::int32_t amount, MatchEvents& events) {
  money(gm, seat) = amount_minus(money(gm, seat), amount);
  events.emit(TaxDrawn{seat, square, amount});
}

void pay_fine(GameManager& gm, int seat, MatchEvents& events) {
  money(gm, seat) = amount_minus(money(gm, seat), prison_fine);
  events.emit(FinePaid{seat, prison_fine});
}

void send_to_prison(GameManager& gm, int seat, MatchEvents& events) {
  gm.seats[static_cast<std::size_t>(seat)].in_prison = true;
  events.emit(SentToPrison{seat});
}

// The seat is freed whatever its balance, since pay_fine may take it into debt.
void leave_prison(GameManager& gm, int seat, MatchEvents& events) {
  gm.seats[static_cast<std::size_t>(seat)].in_prison = false;
  pay_fine(gm, seat, events);
}

// Sells one city per call and does not look at the balance, so the caller decides whether the debt
// calls for another step.
bool liquidation_step(GameManager& gm, int seat, MatchEvents& events) {
  const int square = lowest_city_of(gm, seat);
  if (square < 0) return false;
  sell_city(gm, seat, square, events);
  return true;
}

bool drop_out(GameManager& gm, int seat, MatchEvents& events) {
  auto& out = gm.seats[static_cast<std::size_t>(seat)].out;
  if (out) return false;
  out = true;
  std::int32_t before = 0;
  // An order of 0 means the seat has not dropped out. With orders 1 and 2 already given, this seat
  // gets 3, so a higher number means it lasted longer.
  for (std::int32_t order : gm.out_order) before += order > 0 ? 1 : 0;
  gm.out_order[static_cast<std::size_t>(seat)] = before + 1;
  events.emit(DroppedOut{seat});
  return true;
}

void pay_reward(GameManager& gm, int seat, std::int32_t amount, MatchEvents& events) {
  money(gm, seat) = amount_plus(money(gm, seat), amount);
  events.emit(RewardPaid{seat, amount});
}

bool human_has_won(const GameManager& gm) { return gm.every_computer_seat_out(); }

std::vector<int> standings(const GameManager& gm) {
  std::vector<int> order;
  for (int s = 0; s < gm.number_of_players_1_6 && s < kSeats; ++s) order.push_back(s);
  const auto at = [](int s) { return static_cast<std::size_t>(s); };
  // The sort is stable and the list starts in seat order, so equal money keeps the lower seat
  // first. With seat 0 on 50, seat 2 on 80, and seats 1 and 3 out with orders 2 and 1, the result
  // is 2, 0, 1, 3.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const bool a_in = !gm.is_out(a), b_in = !gm.is_out(b);
    if (a_in != b_in) return a_in;
    if (a_in) return gm.PlayerMoney[at(a)] > gm.PlayerMoney[at(b)];
    return gm.out_order[at(a)] > gm.out_order[at(b)];
  });
  return order;
}

std::int32_t dropped_out_count(const GameManager& gm) {
  std::int32_t out = 0;
  // Starts at seat 1, so seat 0 never enters the count.
  for (int s = 1; s < gm.number_of_players_1_6 && s < kSeats; ++s)
    out += gm.seats[static_cast<std::size_t>(s)].out ? 1 : 0;
  return out;
}

}  // namespace souk::rules
