/*
 * Holds the board's tables and answers lookups by square number. The index is the square in each
 * table, so names, prices and the special-square lists in the header must stay aligned. The
 * lookups index without a range check, and the board flag only selects which table is read.
 */
#include "match/board.h"

#include <algorithm>

namespace souk {

// The entries at 3, 13 and 22 (luck), 8 and 18 (tax) and 19 (prison) must match the index
// constants that square_kind() reads; moving a name here does not move the square's kind.
const std::array<std::string_view, 26> countryname_inter{
    "start",      "london",        "canberra",  "luck",        "dubai",     "tokyo",
    "rome",       "buenos aires",  "tax",       "pyongyang",   "abu dhabi", "hong kong",
    "beijing",    "luck",          "moscow",    "washington dc", "athens",  "san francisco",
    "tax",        "Prison",        "guangzhou", "los angeles", "luck",      "paris",
    "new york",   "shanghai"};

const std::array<std::string_view, 26> countryname_ar{
    "البداية", "القدس",   "غزة",     "حظك",    "لبنان",   "الرياض", "بغداد",
    "طرابلس",  "محاكمة",  "الدار البيضاء", "تونس", "الجزائر", "القاهرة", "حظك",
    "الإسكندرية", "دمشق", "الخرطوم", "عمان",   "محاكمة", "السجن",  "الجيزة",
    "الكويت",  "حظك",     "مسقط",    "أبو ظبى", "دبى"};

// Both boards share one price table: switching boards never changes a price.
const std::array<std::int32_t, 26> countryprices_inter{
    0, 150, 50, 0, 110, 300, 120, 90, 0, 60, 50, 90, 90,
    0, 150, 110, 90, 150, 0, 60, 100, 500, 0, 350, 400, 600};
// Copied from the table above, so it must stay below it.
const std::array<std::int32_t, 26> countryprices_ar = countryprices_inter;

const std::array<std::string_view, 21> luck_arr_ten{};
const std::array<std::string_view, 21> tax_arr_ten{};
const std::array<std::string_view, 21> luck_arr_tar{};
const std::array<std::string_view, 21> tax_arr_tar{};

// Whatever matches no special square is a City, even a number off the board. The price does not
// decide the kind: square 19 is priced 60 and is still Prison.
SquareKind square_kind(int square) {
  if (square == 0) return SquareKind::Start;
  if (std::find(indexesof_luck_countries.begin(), indexesof_luck_countries.end(), square) !=
      indexesof_luck_countries.end())
    return SquareKind::Luck;
  if (std::find(indexesof_tax_countries.begin(), indexesof_tax_countries.end(), square) !=
      indexesof_tax_countries.end())
    return SquareKind::Tax;
  if (square == prison_index) return SquareKind::Prison;
  return SquareKind::City;
}

std::string_view square_name(int square, bool arab_board) {
  return arab_board ? countryname_ar[square] : countryname_inter[square];
}

std::int32_t square_price(int square, bool arab_board) {
  return arab_board ? countryprices_ar[square] : countryprices_inter[square];
}

}  // namespace souk
