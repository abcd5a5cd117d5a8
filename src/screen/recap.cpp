/*
 * Tells a seat, in short lines of text, what happened since its last turn. recap_lines takes the
 * starting index from since_last_turn, hands each later event to Recap, which gives a line or
 * nothing, and then shortens the list to the caller's limit.
 */
#include "screen/recap.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "screen/texts.h"

namespace souk {

namespace {

// Where the seat's time since its last turn begins in `events`.
std::size_t since_last_turn(std::span<const MatchEvent> events, int seat) {
  const auto began = [](const MatchEvent& e, auto&& which) {
    const auto* t = std::get_if<TurnBegan>(&e);
    return t && which(t->seat);
  };
  // A closing TurnBegan of this seat is the turn now starting; taken as the last one, it would
  // leave nothing to tell.
  std::size_t end = events.size();
  if (end > 0 && began(events[end - 1], [&](int s) { return s == seat; })) --end;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < end; ++i)
    if (began(events[i], [&](int s) { return s == seat; })) last = i;
  if (!last) return 0;
  // The seat's own turn is skipped too. With TurnBegan of seats 0, 1, 0 at indices 0, 3, 8 and
  // nothing after, seat 0 gets 3.
  for (std::size_t i = *last + 1; i < end; ++i)
    if (began(events[i], [&](int s) { return s != seat; })) return i;
  return end;
}

class Recap {
 public:
  Recap(int seat, const Table& table, bool arabic) : seat_(seat), table_(table), arabic_(arabic) {}

  std::optional<std::string> line(const MatchEvent& event) const {
    return std::visit([this](const auto& e) { return tell(e); }, event);
  }

 private:
  std::string name(int seat) const { return seat_name(table_, seat, arabic_); }
  std::optional<std::string> tell(const RentPaid& e) const {
    if (e.payer == seat_)
      return text(TextId::RecapPaidRent, arabic_, {name(e.payer), std::to_string(e.amount), name(e.owner)});
    if (e.owner == seat_)
      return text(TextId::RecapGotRent, arabic_, {name(e.owner), std::to_string(e.amount), name(e.payer)});
    return std::nullopt;
  }
  std::optional<std::string> tell(const Bought& e) const {
    if (e.seat == seat_) return std::nullopt;
    return text(TextId::RecapBought, arabic_, {name(e.seat), std::to_string(e.price)});
  }
  std::optional<std::string> tell(const DroppedOut& e) const {
    return text(TextId::RecapDropped, arabic_, {name(e.seat)});
  }
  std::optional<std::string> tell(const SentToPrison& e) const {
    return text(TextId::RecapPrison, arabic_, {name(e.seat)});
  }
  // Catches every event type without an overload of its own, so a new one stays out of the recap
  // until it gets a tell.
  template <class Other>
  std::optional<std::string> tell(const Other&) const {
    return std::nullopt;
  }

  int seat_;
  const Table& table_;
  bool arabic_;
};

}  // namespace

std::vector<std::string> recap_lines(std::span<const MatchEvent> events, Seat seat,
                                     const Table& table, bool arabic, std::size_t most_lines) {
  // Keeps most_lines - 1 below from wrapping around at 0.
  most_lines = std::max<std::size_t>(most_lines, 1);
  const Recap recap(seat.number(), table, arabic);
  // Drops the same closing event as since_last_turn, so the start never lies past end.
  std::size_t end = events.size();
  if (end > 0) {
    const auto* t = std::get_if<TurnBegan>(&events[end - 1]);
    if (t && t->seat == seat.number()) --end;
  }
  std::vector<std::string> lines;
  for (std::size_t i = since_last_turn(events, seat.number()); i < end; ++i)
    if (auto l = recap.line(events[i])) lines.push_back(std::move(*l));
  if (lines.empty()) return {text(TextId::RecapNothing, arabic, {seat_name(table, seat.number(), arabic)})};
  if (lines.size() > most_lines) {
    // The closing line takes one place: 8 lines with room for 5 keep the first 4 and report 4 left
    // out.
    const std::size_t left_out = lines.size() - (most_lines - 1);
    lines.resize(most_lines - 1);
    lines.push_back(text(TextId::RecapMore, arabic, {std::to_string(left_out)}));
  }
  return lines;
}

}  // namespace souk
