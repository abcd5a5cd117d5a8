// The game's rules as functions of the match state and the random source: the roll and the move
// with its start bonus, rent, purchase, sale, the luck and tax draws, the prison fine and stay,
// a liquidation step, dropping out and the match result. Each one that changes the match reports
// what it changed to `events`, after the change, in the order the state changed.
//
// The rules know no screen: they write no label, show no panel and start no routine. The
// controllers call them and then show what changed. Seats are 0 (the human) to 5 and squares 0 to
// 25; a seat or square outside that range is a programming error here (the callers check what
// comes from outside, such as a saved match, before they call). Money sums are held at the
// 32-bit limits (amount_plus), whatever a damaged store put into the match.
#pragma once

#include <cstdint>
#include <vector>
#include <optional>

#include "match/game_manager.h"
#include "match/match_events.h"
#include "platform/random.h"

namespace souk::rules {

// A die of 1..6 (one draw); reports Rolled.
int roll(Random& random, int seat, MatchEvents& events);

// The seat goes `face` squares on from its square. Passing the start square pays its assets and
// the bonus points. Reports Moved, then StartBonus when it was paid.
struct Landing {
  int square;
  bool passed_start;
};
Landing advance(GameManager& gm, int seat, int face, MatchEvents& events);

// The owner the seat pays rent to on `square`: a sold city whose owner is another seat of the
// board. Nothing otherwise (an owner entry that names no seat comes from a damaged save).
std::optional<int> rent_owner(const GameManager& gm, int seat, int square);
// A quarter of the square's price, from the seat to the owner. Reports RentPaid; returns it.
std::int32_t pay_rent(GameManager& gm, int payer, int owner, int square, MatchEvents& events);

// Whether the person at `seat` may buy `square` now: it leaves at least 1 of money.
bool person_can_buy(const GameManager& gm, int seat, int square);
// Whether a computer seat buys the free city it landed on: it keeps more than its reserve.
bool computer_buys(const GameManager& gm, int seat, int square);
// The seat pays the full price; the square is sold to it. Reports Bought; returns the price.
std::int32_t buy_city(GameManager& gm, int seat, int square, MatchEvents& events);
// The seat sells `square` back to the bank for three quarters of its price; the sold flag is
// cleared and the owner entry stays. Reports Sold; returns the sale price.
std::int32_t sell_city(GameManager& gm, int seat, int square, MatchEvents& events);
// The lowest square from `from` on that the seat owns, or -1; the search never wraps.
int lowest_city_of(const GameManager& gm, int seat, int from = 0);

// Draws of 0..20 (one draw each).
int draw_luck(Random& random);
int draw_tax(Random& random);
// The seat wins, or pays, a drawn amount on `square`. Report LuckDrawn and TaxDrawn.
void win_luck(GameManager& gm, int seat, int square, std::int32_t amount, MatchEvents& events);
void pay_tax(GameManager& gm, int seat, int square, std::int32_t amount, MatchEvents& events);

// The prison fine, paid even into debt. Reports FinePaid.
void pay_fine(GameManager& gm, int seat, MatchEvents& events);
// A person is held: each of their turns then begins in the prison dialog. Reports SentToPrison.
void send_to_prison(GameManager& gm, int seat, MatchEvents& events);
// The person at `seat` pays the fine and is free. Reports FinePaid.
void leave_prison(GameManager& gm, int seat, MatchEvents& events);

// A computer seat in debt sells its lowest city. False when it owns none.
bool liquidation_step(GameManager& gm, int seat, MatchEvents& events);
// The computer seat drops out of the match (its prison flag marks it). False, with nothing
// changed, when it is out already: a seat counts once. Reports DroppedOut.
bool drop_out(GameManager& gm, int seat, MatchEvents& events);

// A rewarded advert watched to the end pays the person at `seat`. Reports RewardPaid.
void pay_reward(GameManager& gm, int seat, std::int32_t amount, MatchEvents& events);

// The match result as far as the match state tells it: won once every computer seat is out.
// The human's loss is the human's own choice (giving up), not a state.
bool human_has_won(const GameManager& gm);
// Every seat of the match, best first: the seats still in by money (then by seat number), then
// the seats that dropped out, the last out first.
std::vector<int> standings(const GameManager& gm);
// The count of dropped-out computer seats, from their flags.
std::int32_t dropped_out_count(const GameManager& gm);

}  // namespace souk::rules
