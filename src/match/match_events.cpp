/*
 * Names match events, lists their fields, works out their effect on money, and delivers them to
 * listeners. The first three are pure functions that visit the variant with a set of lambdas, one
 * chosen by the event's type. Delivery is synchronous: emit() returns after the observer and the
 * listeners have run, so an event emitted from inside a listener reaches everyone before the outer
 * one goes on to its next listener.
 */
#include "match/match_events.h"

#include <algorithm>
#include <type_traits>

namespace souk {

namespace {

// Inherits from several lambdas and exposes all their call operators as one overload set, which is
// what std::visit needs to pick a handler by event type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas, whose types cannot be written out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

using Fields = std::vector<std::pair<std::string_view, std::int64_t>>;

}  // namespace

std::string_view event_name(const MatchEvent& event) {
  // There is no catch-all handler here, so a new event type added to the variant does not compile
  // until it gets a name.
  return std::visit(Overloaded{
                        [](const TurnBegan&) { return std::string_view("TurnBegan"); },
                        [](const Rolled&) { return std::string_view("Rolled"); },
                        [](const Moved&) { return std::string_view("Moved"); },
                        [](const StartBonus&) { return std::string_view("StartBonus"); },
                        [](const RentPaid&) { return std::string_view("RentPaid"); },
                        [](const Bought&) { return std::string_view("Bought"); },
                        [](const Sold&) { return std::string_view("Sold"); },
                        [](const LuckDrawn&) { return std::string_view("LuckDrawn"); },
                        [](const TaxDrawn&) { return std::string_view("TaxDrawn"); },
                        [](const FinePaid&) { return std::string_view("FinePaid"); },
                        [](const SentToPrison&) { return std::string_view("SentToPrison"); },
                        [](const DroppedOut&) { return std::string_view("DroppedOut"); },
                        [](const RewardPaid&) { return std::string_view("RewardPaid"); },
                        [](const MatchEnded&) { return std::string_view("MatchEnded"); },
                    },
                    event);
}

// Also without a catch-all, so a new event type must list its fields here. The trace writes these
// names as JSON keys, so renaming one changes the trace.
Fields event_fields(const MatchEvent& event) {
  return std::visit(
      Overloaded{
          [](const TurnBegan& e) { return Fields{{"seat", e.seat}}; },
          [](const Rolled& e) { return Fields{{"seat", e.seat}, {"face", e.face}}; },
          [](const Moved& e) { return Fields{{"seat", e.seat}, {"from", e.from}, {"to", e.to}}; },
          [](const StartBonus& e) {
            return Fields{{"seat", e.seat}, {"amount", e.amount}, {"points", e.points}};
          },
          [](const RentPaid& e) {
            return Fields{{"payer", e.payer}, {"owner", e.owner}, {"square", e.square}, {"amount", e.amount}};
          },
          [](const Bought& e) { return Fields{{"seat", e.seat}, {"square", e.square}, {"price", e.price}}; },
          [](const Sold& e) { return Fields{{"seat", e.seat}, {"square", e.square}, {"price", e.price}}; },
          [](const LuckDrawn& e) {
            return Fields{{"seat", e.seat}, {"square", e.square}, {"amount", e.amount}};
          },
          [](const TaxDrawn& e) {
            return Fields{{"seat", e.seat}, {"square", e.square}, {"amount", e.amount}};
          },
          [](const FinePaid& e) { return Fields{{"seat", e.seat}, {"amount", e.amount}}; },
          [](const SentToPrison& e) { return Fields{{"seat", e.seat}}; },
          [](const DroppedOut& e) { return Fields{{"seat", e.seat}}; },
          [](const RewardPaid& e) { return Fields{{"seat", e.seat}, {"amount", e.amount}}; },
          [](const MatchEnded& e) { return Fields{{"won", e.result == MatchResult::Won ? 1 : 0}}; },
      },
      event);
}

std::array<std::int64_t, kSeats> money_changes(const MatchEvent& event) {
  std::array<std::int64_t, kSeats> out{};
  const auto change = [&out](int seat, std::int64_t amount) {
    // A seat outside 0..5 is ignored rather than written past the array. Adding instead of
    // assigning lets several changes to one seat in the same event sum up.
    if (seat >= 0 && seat < kSeats) out[static_cast<std::size_t>(seat)] += amount;
  };
  // Rent of 75 from seat 0 to seat 2 gives -75, 0, 75, 0, 0, 0. Types without their own handler
  // fall to the generic last lambda and change nothing, so a new event that moves money compiles
  // without one and must be added by hand.
  std::visit(Overloaded{
                 [&](const StartBonus& e) { change(e.seat, e.amount); },
                 [&](const RentPaid& e) {
                   // Widened before negating, because the negative of the lowest 32-bit value does
                   // not fit in 32 bits.
                   change(e.payer, -std::int64_t{e.amount});
                   change(e.owner, e.amount);
                 },
                 [&](const Bought& e) { change(e.seat, -std::int64_t{e.price}); },
                 [&](const Sold& e) { change(e.seat, e.price); },
                 [&](const LuckDrawn& e) { change(e.seat, e.amount); },
                 [&](const TaxDrawn& e) { change(e.seat, -std::int64_t{e.amount}); },
                 [&](const FinePaid& e) { change(e.seat, -std::int64_t{e.amount}); },
                 [&](const RewardPaid& e) { change(e.seat, e.amount); },
                 [](const auto&) {},
             },
             event);
  return out;
}

void MatchEvents::add_listener(MatchEventListener& listener) {
  // Listeners are compared by address, so two separate objects of the same class both register.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void MatchEvents::remove_listener(MatchEventListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void MatchEvents::emit(const MatchEvent& event) {
  // A copy: a listener that adds or removes listeners does not disturb this delivery.
  if (observer_) observer_->on_match_event(event);
  const std::vector<MatchEventListener*> told = listeners_;
  // The live list is checked again before each call: if the first listener removes the second, the
  // second is skipped in this same delivery, and its pointer is compared but not followed, as the
  // object may be gone. One added meanwhile is not in the copy and waits for the next event.
  for (MatchEventListener* l : told)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->on_match_event(event);
}

}  // namespace souk
