/*
 * Writes money changes as signed text, reads a label's text back as a number, and looks up cue
 * texts by enum value in a fixed table; it keeps no state.
 */
#include "present/cues.h"

#include <array>
#include <charconv>

namespace souk {

std::string signed_amount(std::int64_t delta) {
  // Unsigned, because the magnitude of the most negative value does not fit its own type.
  const std::uint64_t magnitude =
      delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
  // The minus sign here is for display only: shown_number would not read it back, as from_chars
  // accepts only the ASCII hyphen.
  return (delta < 0 ? "\u2212" : "+") + std::to_string(magnitude);
}

std::optional<std::int32_t> shown_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not fit, so "12 G" gives 12 with at short of
  // end.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::string_view cue_text(CueText which, bool arabic) {
  struct Pair {
    std::string_view english, arabic;
  };
  // The enum's value is the index, so the rows must keep the order of CueText.
  static constexpr std::array<Pair, 14> kTexts{{
      {"Start bonus", "مكافأة البداية"},
      {"OUT", "خارج"},
      {"Square", "المربع"},
      {"Price", "السعر"},
      {"Rent", "الإيجار"},
      {"Owner: Player", "المالك: اللاعب"},
      {"No owner", "بلا مالك"},
      {"Passing it pays your assets", "المرور بها يضيف أصولك"},
      {"Luck: win 0 to 20", "حظك: تربح من 0 إلى 20"},
      {"Tax: pay 0 to 20", "محاكمة: تدفع من 0 إلى 20"},
      {"Prison: fine 200", "السجن: الغرامة 200"},
      {"Score", "النقاط"},
      {"Best", "أفضل نتيجة"},
      {"Saving…", "جارٍ الحفظ…"},
  }};
  const Pair& p = kTexts[static_cast<std::size_t>(which)];
  return arabic ? p.arabic : p.english;
}

}  // namespace souk
