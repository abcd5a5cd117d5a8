// The turn: whose it is, where in it the match stands, and the decision it waits for.
//
// The game's controllers keep it as play goes (a roll, a landing, a dialog, a debt, the
// rotation through the computer seats, the end), so that everyone who needs to know what the
// match waits for (the panels, the autoplay policy, the invariant checks, the saved match) reads
// it here instead of guessing from what is on screen. A decision is a plain value: the driver
// can print it and read it back, and a decider of another kind can make one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace souk {

enum class Phase : std::uint8_t {
  Rolling,   // the seat on turn is to roll
  Deciding,  // a landing asks the seat something (the city dialog, the luck panel)
  Paying,    // the seat is in debt and must pay, sell or give up
  InPrison,  // the seat is held: pay the fine or stay and lose
  Passing,   // the rotation: the computer seats play in seat order
  Over,      // the match has a result
};

// What the match waits for from the seat on turn.
enum class DecisionKind : std::uint8_t {
  None,
  Roll,          // press play
  BuyOrPass,     // the city dialog on `square`: buy (when free), sell (when own), or pass
  CloseLuck,     // the luck or tax panel on `square`, drawn `amount`: close it to pass
  PayDebtOrSell, // the forced payment: pay once covered, watch an advert, sell, or give up
  PayFineOrStay, // the prison dialog: pay the fine and leave, or stay and lose
};

struct Pending {
  DecisionKind kind = DecisionKind::None;
  int square = 0;           // BuyOrPass, CloseLuck
  std::int32_t amount = 0;  // CloseLuck: the draw, 0..20
  bool tax = false;         // CloseLuck: a tax square
  friend bool operator==(const Pending&, const Pending&) = default;
};

struct Turn {
  int seat = 0;  // whose turn it is (a checked seat number)
  // Where the turn of `seat` stands, debts aside: Rolling, Deciding, InPrison, Passing or Over.
  Phase phase = Phase::Rolling;
  // The decision the phase waits for (Roll, BuyOrPass, CloseLuck, PayFineOrStay; None while
  // Passing or Over).
  Pending pending{DecisionKind::Roll};
  // Passing: the next seat to play (the seat playing, until its turn is done).
  int next_seat = 1;
  // The person is in debt: the forced payment waits above whatever the phase waits for, which
  // is taken up again once the debt is paid.
  bool debt = false;
  // How many rotations have begun in this match.
  int rotation = 0;

  // What the match waits for first: the forced payment while in debt, else `pending`.
  Pending waiting_for() const { return debt ? Pending{DecisionKind::PayDebtOrSell} : pending; }
  // Paying while in debt, else `phase`.
  Phase current_phase() const { return debt && phase != Phase::Over ? Phase::Paying : phase; }
  friend bool operator==(const Turn&, const Turn&) = default;
};

// --- how a turn goes on; each leaves the debt as it is unless it says otherwise, and none
// changes a match that is over (a seat's turn still running when the result came changes
// nothing) ---
// `seat` is to roll.
void await_roll(Turn& turn, int seat);
// A landing of `seat` asks it `pending` (BuyOrPass or CloseLuck).
void await_decision(Turn& turn, int seat, Pending pending);
// The seat on turn is in debt / has paid it.
void await_debt(Turn& turn);
void debt_paid(Turn& turn);
// A person's turn is over: the turn passes on from `next_seat` (seat 1 in a match of one
// person); `opens_rotation` when this person's turn is the one each rotation begins with.
void begin_passing(Turn& turn, int next_seat = 1, bool opens_rotation = true);
// Passing: `seat` plays now; then the one after it is next.
void seat_plays(Turn& turn, int seat);
void seat_played(Turn& turn, int seat);
// `seat` is held in prison: pay the fine or stay and lose.
void await_fine(Turn& turn, int seat);
// The match has a result; nothing is pending any more, the debt included.
void end_match(Turn& turn);

// The turn as one line of text for the saved match ("1 Deciding 0 1 BuyOrPass 7 0 0 0 12"), and
// back. Nothing for a text that is not one: another version, a seat or square off the board, a
// phase that does not wait for its pending kind, or a match that is over (a finished match is
// never continued).
std::string turn_to_text(const Turn& turn);
std::optional<Turn> turn_from_text(std::string_view text);

// One decision of a seat, as a plain value.
enum class Choice : std::uint8_t {
  Roll,        // Roll
  Buy,         // BuyOrPass
  Sell,        // BuyOrPass: sell the city the seat stands on
  Pass,        // BuyOrPass, CloseLuck
  Pay,         // PayDebtOrSell: pay once covered; PayFineOrStay: pay the fine and leave
  WatchAdvert, // PayDebtOrSell
  SellCity,    // PayDebtOrSell: sell the city `square` (one of the seat's own)
  GiveUp,      // PayDebtOrSell, PayFineOrStay
};

struct Decision {
  int seat = 0;
  DecisionKind kind = DecisionKind::None;
  Choice choice = Choice::Pass;
  int square = 0;  // the city of BuyOrPass, the luck square of CloseLuck, the city of SellCity
  friend bool operator==(const Decision&, const Decision&) = default;
};

std::string_view phase_name(Phase phase);
std::string_view decision_kind_name(DecisionKind kind);
std::string_view choice_name(Choice choice);
std::optional<Phase> phase_named(std::string_view name);
std::optional<DecisionKind> decision_kind_named(std::string_view name);
std::optional<Choice> choice_named(std::string_view name);

// "seat kind choice square", e.g. "0 BuyOrPass Buy 0"; the reverse of to_text, or nothing for a
// text that is not one (a seat outside 0..5, an unknown word, a choice the kind does not offer).
std::string to_text(const Decision& decision);
std::optional<Decision> decision_from_text(std::string_view text);
// Whether `kind` offers `choice`.
bool offers(DecisionKind kind, Choice choice);

}  // namespace souk
