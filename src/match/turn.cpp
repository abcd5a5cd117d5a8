#include "match/turn.h"

#include <array>
#include <charconv>
#include <utility>

#include "match/seat.h"

namespace souk {

namespace {

template <class E, std::size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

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

template <class E, std::size_t N>
std::optional<E> named(const Names<E, N>& names, std::string_view name) {
  for (const auto& [v, n] : names)
    if (n == name) return v;
  return std::nullopt;
}

// The next space-separated word of `text`, taken off its front.
std::string_view next_word(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::size_t end = text.find(' ');
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  return word;
}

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

std::string to_text(const Decision& d) {
  return std::to_string(d.seat) + " " + std::string(decision_kind_name(d.kind)) + " " +
         std::string(choice_name(d.choice)) + " " + std::to_string(d.square);
}

std::optional<Decision> decision_from_text(std::string_view text) {
  const auto seat = small_number(next_word(text));
  const auto kind = decision_kind_named(next_word(text));
  const auto choice = choice_named(next_word(text));
  const auto square = small_number(next_word(text));
  if (!next_word(text).empty() || !seat || !is_seat(*seat) || !kind || !choice || !square ||
      *square < 0 || *square >= kSquares || !offers(*kind, *choice))
    return std::nullopt;
  return Decision{*seat, *kind, *choice, *square};
}

}  // namespace souk
