/*
 * Turns a line of UTF-8 from logical order into the order and letter forms in which it is drawn
 * left to right, using FriBidi. shape_line() finds each character's direction and level, joins and
 * shapes the Arabic letters, reorders the line and converts it back. Text that needs no such work,
 * or that FriBidi cannot process, comes back unchanged and marked left to right.
 */
#include "backends/sdl/arabic_shaping.h"

#include <fribidi.h>

#include <vector>

namespace souk::sdl {

namespace {

bool holds_right_to_left_letter(const std::vector<FriBidiCharType>& types) {
  for (FriBidiCharType t : types)
    if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) return true;
  return false;
}

std::string to_utf8(const std::vector<FriBidiChar>& text, FriBidiStrIndex n) {
  // A character takes at most four bytes in UTF-8; the extra one is for the terminator.
  std::string out(static_cast<std::size_t>(n) * 4 + 1, '\0');
  const FriBidiStrIndex bytes =
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, text.data(), n, out.data());
  out.resize(static_cast<std::size_t>(bytes));
  return out;
}

}  // namespace

ShapedLine shape_line(std::string_view logical, Paragraph direction) {
  if (logical.empty()) return {};
  // Decoding never gives more characters than there were bytes, so the byte count is room enough.
  std::vector<FriBidiChar> text(logical.size() + 1);
  const FriBidiStrIndex n =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, logical.data(),
                                 static_cast<FriBidiStrIndex>(logical.size()), text.data());
  if (n <= 0) return {std::string(logical), false};

  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  fribidi_get_bidi_types(text.data(), n, types.data());
  fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());

  if (!holds_right_to_left_letter(types)) return {std::string(logical), false};
  FriBidiParType base = direction == Paragraph::ByAnyArabic ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  std::vector<FriBidiLevel> levels(n);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0)
    return {std::string(logical), false};
  const bool rtl = FRIBIDI_IS_RTL(base);

  std::vector<FriBidiJoiningType> joining(n);
  fribidi_get_joining_types(text.data(), n, joining.data());
  // Starts as the plain joining types; fribidi_join_arabic() then rewrites it in place from each
  // letter's neighbours.
  std::vector<FriBidiArabicProp> arabic(joining.begin(), joining.end());
  fribidi_join_arabic(types.data(), n, levels.data(), arabic.data());

  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  // Shaping comes before reordering because it relies on letters still standing in logical order.
  fribidi_shape(flags, levels.data(), n, arabic.data(), text.data());
  if (fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), text.data(), nullptr) ==
      0)
    return {std::string(logical), false};
  const FriBidiStrIndex kept = fribidi_remove_bidi_marks(text.data(), n, nullptr, nullptr, nullptr);
  return {to_utf8(text, kept < 0 ? n : kept), rtl};
}

}  // namespace souk::sdl
