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
  std::int32_t amount = 0;  // CloseLuck: what the draw won (or, for a tax, what it cost)
  bool tax = false;         // CloseLuck: a tax square
  friend bool operator==(const Pending&, const Pending&) = default;
};

struct Turn {
  int seat = 0;  // whose turn it is (a checked seat number)
  Phase phase = Phase::Rolling;
  Pending pending{DecisionKind::Roll};
  // Under a debt: the decision that was waiting when the debt arose (the city dialog or the
  // luck panel stays open beneath the forced payment), taken up again once it is paid.
  Pending beneath;
  // Passing: the next computer seat to play.
  int next_seat = 1;
  friend bool operator==(const Turn&, const Turn&) = default;
};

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
  int square = 0;  // SellCity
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
