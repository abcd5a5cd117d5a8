/*
 * Turns money changes into text, reads numbers back out of label text and looks up cue wording,
 * keeping no state between calls.
 */
#include "present/cues.h"

#include <array>
#include <charconv>

#include "screen/texts.h"

namespace souk {

std::string signed_amount(std::int64_t delta) {
  // Unsigned, because the magnitude of the most negative value does not fit its own type.
  const std::uint64_t magnitude =
      delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
  // A delta of -37 has magnitude 37, so the sign is put back here; `shown_number` accepts neither
  // of these signs.
  return (delta < 0 ? "\u2212" : "+") + std::to_string(magnitude);
}

std::optional<std::int32_t> shown_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // "12a" parses as 12 without an error, so only the end check rejects it; "2147483648" fails by
  // range.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::string_view cue_text(CueText which, bool arabic) {
  // Indexed by the enumerator's value: keep this in `CueText` order.
  static constexpr std::array<TextId, 14> kTexts{
      TextId::CueStartBonus,  TextId::CueOut,        TextId::CueSquare,       TextId::CuePrice,
      TextId::CueRent,        TextId::CueOwner,      TextId::CueNoOwner,      TextId::CueStartSquare,
      TextId::CueLuckSquare,  TextId::CueTaxSquare,  TextId::CuePrisonSquare, TextId::CueScore,
      TextId::CueBest,        TextId::CueSaving,
  };
  return text(kTexts[static_cast<std::size_t>(which)], arabic);
}

}  // namespace souk
