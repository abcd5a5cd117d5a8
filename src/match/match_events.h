// What happened in the match, as the rules report it: one typed event for each change the rules
// make (rules.h), delivered at once, in the order the match state changed, to every listener of
// the game screen's MatchEvents. Whoever reads the match (the cues, the sounds, the invariant
// checker, the autoplay statistics, the driver's trace) listens here instead of reading the texts
// the game writes, so a reworded toast or another language changes nothing for them.
//
// Seats are 0 (the human) to 5, squares 0 to 25; amounts are what moved, always as a positive
// number for a payment (the payer's money went down by it) and for a gain. Two events are equal
// when they are of one kind with the same fields.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "match/game_manager.h"

namespace souk {

struct TurnBegan {  // the rotation reached the seat (the human's turn: seat 0)
  int seat;
  bool operator==(const TurnBegan&) const = default;
};
struct Rolled {
  int seat;
  int face;  // 1..6
  bool operator==(const Rolled&) const = default;
};
struct Moved {
  int seat;
  int from;
  int to;
  bool operator==(const Moved&) const = default;
};
struct StartBonus {  // passing the start square pays the seat's assets and the bonus points
  int seat;
  std::int32_t amount;
  std::int32_t points;
  bool operator==(const StartBonus&) const = default;
};
struct RentPaid {
  int payer;
  int owner;
  int square;
  std::int32_t amount;
  bool operator==(const RentPaid&) const = default;
};
struct Bought {
  int seat;
  int square;
  std::int32_t price;
  bool operator==(const Bought&) const = default;
};
struct Sold {  // back to the bank
  int seat;
  int square;
  std::int32_t price;
  bool operator==(const Sold&) const = default;
};
struct LuckDrawn {  // won
  int seat;
  int square;
  std::int32_t amount;
  bool operator==(const LuckDrawn&) const = default;
};
struct TaxDrawn {  // paid
  int seat;
  int square;
  std::int32_t amount;
  bool operator==(const TaxDrawn&) const = default;
};
struct FinePaid {  // the prison fine: a computer seat's on landing, the human's to leave
  int seat;
  std::int32_t amount;
  bool operator==(const FinePaid&) const = default;
};
struct SentToPrison {
  int seat;
  bool operator==(const SentToPrison&) const = default;
};
struct DroppedOut {
  int seat;
  bool operator==(const DroppedOut&) const = default;
};
struct RewardPaid {  // a rewarded advert watched to the end
  int seat;
  std::int32_t amount;
  bool operator==(const RewardPaid&) const = default;
};
enum class MatchResult { Won, Lost };
struct MatchEnded {
  MatchResult result;
  bool operator==(const MatchEnded&) const = default;
};

using MatchEvent = std::variant<TurnBegan, Rolled, Moved, StartBonus, RentPaid, Bought, Sold,
                                LuckDrawn, TaxDrawn, FinePaid, SentToPrison, DroppedOut,
                                RewardPaid, MatchEnded>;

// The event's name as the trace writes it ("RentPaid").
std::string_view event_name(const MatchEvent& event);
// The event's fields by name, in declaration order (the result as 1 for a win, 0 for a loss).
std::vector<std::pair<std::string_view, std::int64_t>> event_fields(const MatchEvent& event);
// How the event moved each seat's money (zero for seats it did not touch).
std::array<std::int64_t, kSeats> money_changes(const MatchEvent& event);

class MatchEventListener {
 public:
  virtual ~MatchEventListener() = default;
  virtual void on_match_event(const MatchEvent& event) = 0;
};

// The game screen's list of listeners. A listener must outlive its registration (it removes
// itself before it is destroyed); adding one twice, or removing one that is not there, does
// nothing. A listener may add or remove listeners while it is told: the change applies from the
// next event. The observer (the driver's trace), when set, is told of each event before the
// listeners, so that what they do about it follows it in the trace.
class MatchEvents {
 public:
  void set_observer(MatchEventListener* observer) { observer_ = observer; }
  void add_listener(MatchEventListener& listener);
  void remove_listener(MatchEventListener& listener);
  // Tells every listener, in the order they were added.
  void emit(const MatchEvent& event);

 private:
  MatchEventListener* observer_ = nullptr;
  std::vector<MatchEventListener*> listeners_;
};

}  // namespace souk
