/*
 * Moves a Turn from one wait to the next, and writes turns and decisions as lines of text that can
 * be read back. The functions that start a wait set the phase together with the pending decision
 * that belongs to it, and consistent() checks the same pairing when a saved line is read. Debt is
 * a separate flag, so taking on or paying a debt leaves phase and pending where they were. The
 * name tables serve both writing and parsing, which makes their spellings part of the text format.
 */
#include "match/turn.h"

#include <array>
#include <charconv>
#include <utility>

#include "match/board.h"
#include "match/seat.h"

namespace souk {

namespace {

template <class E, std::size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

// A value without a row here is written as "?", and the reader then refuses that line. A new enum
// value therefore needs its row and a larger array size, and renaming a row makes lines saved
// under the old name unreadable.
constexpr Names<Phase, 6> kPhases{{{Phase::Rolling, "Rolling"},
                                   {Phase::Deciding, "Deciding"},
                                   {Phase::Paying, "Paying"},
                                   {Phase::InPrison, "InPrison"},
                                   {Phase::Passing, "Passing"},
                                   {Phase::Over, "Over"}}};
constexpr Names<DecisionKind, 6> kKinds{{{DecisionKind::None, "None"},
                                         {DecisionKind::Roll, "Roll"},
                                         {DecisionKind::BuyOrPass, "BuyOrPass"},
                                         {DecisionKind::CloseLuck, "CloseLuck"},
                                         {DecisionKind::PayDebtOrSell, "PayDebtOrSell"},
                                         {DecisionKind::PayFineOrStay, "PayFineOrStay"}}};
constexpr Names<Choice, 8> kChoices{{{Choice::Roll, "Roll"},
                                     {Choice::Buy, "Buy"},
                                     {Choice::Sell, "Sell"},
                                     {Choice::Pass, "Pass"},
                                     {Choice::Pay, "Pay"},
                                     {Choice::WatchAdvert, "WatchAdvert"},
                                     {Choice::SellCity, "SellCity"},
                                     {Choice::GiveUp, "GiveUp"}}};

template <class E, std::size_t N>
std::string_view name_of(const Names<E, N>& names, E value) {
  for (const auto& [v, n] : names)
    if (v == value) return n;
  return "?";
}

// The match is exact and case-sensitive: "rolling" finds nothing, and neither does the empty word
// that next_word gives once the text has run out.
template <class E, std::size_t N>
std::optional<E> named(const Names<E, N>& names, std::string_view name) {
  for (const auto& [v, n] : names)
    if (n == name) return v;
  return std::nullopt;
}

// The next space-separated word of `text`, taken off its front.
std::string_view next_word(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Without a further space `end` is npos, which substr takes as "to the end" but remove_prefix
  // must not be given, hence the size below. From "Roll 7" the word is "Roll" and " 7" remains;
  // the next call drops the space.
  const std::size_t end = text.find(' ');
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  return word;
}

// The whole word has to be a number that fits an int: "12x", "+5", an empty word and an
// overflowing value give nothing. "-5" is accepted, so callers check the range themselves.
std::optional<int> small_number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view phase_name(Phase phase) { return name_of(kPhases, phase); }
std::string_view decision_kind_name(DecisionKind kind) { return name_of(kKinds, kind); }
std::string_view choice_name(Choice choice) { return name_of(kChoices, choice); }
std::optional<Phase> phase_named(std::string_view name) { return named(kPhases, name); }
std::optional<DecisionKind> decision_kind_named(std::string_view name) { return named(kKinds, name); }
std::optional<Choice> choice_named(std::string_view name) { return named(kChoices, name); }

// decision_from_text uses this to refuse mismatched pairs: "0 CloseLuck Buy 3" has valid words,
// but CloseLuck offers only Pass.
bool offers(DecisionKind kind, Choice choice) {
  switch (kind) {
    case DecisionKind::Roll: return choice == Choice::Roll;
    case DecisionKind::BuyOrPass:
      return choice == Choice::Buy || choice == Choice::Sell || choice == Choice::Pass;
    case DecisionKind::CloseLuck: return choice == Choice::Pass;
    case DecisionKind::PayDebtOrSell:
      return choice == Choice::Pay || choice == Choice::WatchAdvert || choice == Choice::SellCity ||
             choice == Choice::GiveUp;
    case DecisionKind::PayFineOrStay: return choice == Choice::Pay || choice == Choice::GiveUp;
    case DecisionKind::None: return false;
  }
  return false;
}

// The Over check keeps a late call from reopening an ended match. Assigning a fresh Pending also
// clears the square, amount and tax of an earlier landing.
void await_roll(Turn& turn, int seat) {
  if (turn.phase == Phase::Over) return;
  turn.seat = seat;
  turn.phase = Phase::Rolling;
  turn.pending = Pending{DecisionKind::Roll};
}

// The kind is not checked here. A turn saved with a kind other than BuyOrPass or CloseLuck, or
// with a draw out of range, is refused by consistent() on reading.
void await_decision(Turn& turn, int seat, Pending pending) {
  if (turn.phase == Phase::Over) return;
  turn.seat = seat;
  turn.phase = Phase::Deciding;
  turn.pending = pending;
}

// With Deciding and BuyOrPass stored, setting the flag makes current_phase() report Paying and
// waiting_for() report PayDebtOrSell; debt_paid brings the stored pair back into view.
void await_debt(Turn& turn) {
  if (turn.phase != Phase::Over) turn.debt = true;
}
void debt_paid(Turn& turn) { turn.debt = false; }

// `seat` is left alone, so it still names the seat that has just played until seat_plays sets
// another.
void begin_passing(Turn& turn, int next_seat, bool opens_rotation) {
  if (turn.phase == Phase::Over) return;
  if (opens_rotation) ++turn.rotation;
  turn.phase = Phase::Passing;
  turn.pending = Pending{};
  turn.next_seat = next_seat;
}

// While seat 2 plays, next_seat is 2 as well, so a turn saved at that moment resumes with seat 2;
// seat_played then moves it to 3.
void seat_plays(Turn& turn, int seat) {
  if (turn.phase == Phase::Over) return;
  turn.seat = seat;
  turn.next_seat = seat;
}

void seat_played(Turn& turn, int seat) { turn.next_seat = seat + 1; }

void await_fine(Turn& turn, int seat) {
  if (turn.phase == Phase::Over) return;
  turn.seat = seat;
  turn.phase = Phase::InPrison;
  turn.pending = Pending{DecisionKind::PayFineOrStay};
}

// Seat, next_seat and rotation keep their last values and can still be read after the end.
void end_match(Turn& turn) {
  turn.phase = Phase::Over;
  turn.pending = Pending{};
  turn.debt = false;
}

namespace {

// Compared before any other word is read, so a line with another version is refused instead of
// being read with the wrong field order.
constexpr std::string_view kTurnVersion = "1";

// Whether the phase waits for the pending kind (and nothing else could have been saved).
bool consistent(const Turn& t) {
  switch (t.phase) {
    case Phase::Rolling: return t.pending.kind == DecisionKind::Roll;
    case Phase::Deciding:
      // The draw is an index, so the upper bound is exclusive, and the tax flag decides which
      // array's size applies.
      if (t.pending.kind == DecisionKind::CloseLuck)  // the draw picks the panel's words
        return t.pending.amount >= 0 && t.pending.amount < (t.pending.tax ? tax_arr_size : luck_arr_size);
      return t.pending.kind == DecisionKind::BuyOrPass;
    case Phase::InPrison: return t.pending.kind == DecisionKind::PayFineOrStay;
    // The upper bound is inclusive to leave room for the seat + 1 that seat_played stores.
    case Phase::Passing: return t.pending.kind == DecisionKind::None && t.next_seat >= 1 && t.next_seat <= kSeats;
    // No transition stores Paying: it is derived from the debt flag by current_phase().
    case Phase::Paying:
    case Phase::Over: return false;
  }
  return false;
}

}  // namespace

// The field order must match the reads in turn_from_text. In "1 Deciding 0 1 BuyOrPass 7 0 0 0 12"
// the words after the version are phase, seat 0, next seat 1, kind, square 7, amount 0, tax 0,
// debt 0 and rotation 12.
std::string turn_to_text(const Turn& t) {
  return std::string(kTurnVersion) + " " + std::string(phase_name(t.phase)) + " " + std::to_string(t.seat) +
         " " + std::to_string(t.next_seat) + " " + std::string(decision_kind_name(t.pending.kind)) + " " +
         std::to_string(t.pending.square) + " " + std::to_string(t.pending.amount) + " " +
         (t.pending.tax ? "1" : "0") + " " + (t.debt ? "1" : "0") + " " + std::to_string(t.rotation);
}

std::optional<Turn> turn_from_text(std::string_view text) {
  if (next_word(text) != kTurnVersion) return std::nullopt;
  // Each read shortens `text`, so these statements must stay in this order; a missing word becomes
  // an empty optional and is caught below.
  const auto phase = phase_named(next_word(text));
  const auto seat = small_number(next_word(text));
  const auto next = small_number(next_word(text));
  const auto kind = decision_kind_named(next_word(text));
  const auto square = small_number(next_word(text));
  const auto amount = small_number(next_word(text));
  const auto tax = small_number(next_word(text));
  const auto debt = small_number(next_word(text));
  const auto rotation = small_number(next_word(text));
  // Each optional is tested before it is dereferenced, so the order within a pair matters. The
  // extra next_word call refuses a line with surplus words, while trailing spaces pass.
  if (!rotation || *rotation < 0 || !next_word(text).empty() || !phase || !seat || !is_seat(*seat) || !next || !kind || !square ||
      *square < 0 || *square >= kSquares || !amount || *amount < -1000 || *amount > 1000 || !tax ||
      (*tax != 0 && *tax != 1) || !debt || (*debt != 0 && *debt != 1))
    return std::nullopt;
  Turn t;
  t.phase = *phase;
  t.seat = *seat;
  t.next_seat = *next;
  t.pending = Pending{*kind, *square, *amount, *tax == 1};
  t.debt = *debt == 1;
  t.rotation = *rotation;
  // The checks above look at single fields; this one refuses valid fields that do not belong
  // together, such as Rolling with BuyOrPass.
  if (!consistent(t)) return std::nullopt;
  return t;
}

std::string to_text(const Decision& d) {
  return std::to_string(d.seat) + " " + std::string(decision_kind_name(d.kind)) + " " +
         std::string(choice_name(d.choice)) + " " + std::to_string(d.square);
}

std::optional<Decision> decision_from_text(std::string_view text) {
  const auto seat = small_number(next_word(text));
  const auto kind = decision_kind_named(next_word(text));
  const auto choice = choice_named(next_word(text));
  const auto square = small_number(next_word(text));
  // offers() comes last because it needs both kind and choice to be present.
  if (!next_word(text).empty() || !seat || !is_seat(*seat) || !kind || !choice || !square ||
      *square < 0 || *square >= kSquares || !offers(*kind, *choice))
    return std::nullopt;
  return Decision{*seat, *kind, *choice, *square};
}

}  // namespace souk
