// The fixed facts of the board and the rules: what stands on each of the 26 squares on either
// board, the prices, the special squares, the ratios, the fine, the starting values, the reserve
// a computer seat keeps, the draw bounds, the seat colours (base/colour.h, which the pictures and
// the window share) and the token speed.
//
// Lookups take a square 0..25; a square outside that range is a programming error here (callers
// check squares that come from outside, such as a saved match, before they look them up).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/colour.h"

namespace souk {

enum class SquareKind { Start, City, Luck, Tax, Prison };

inline constexpr int Last_Country = 25;
inline constexpr std::array<int, 3> indexesof_luck_countries{3, 13, 22};
inline constexpr std::array<int, 2> indexesof_tax_countries{8, 18};
inline constexpr int prison_index = 19;

inline constexpr float discount_ratio = 0.25f;        // rent = price x ratio
inline constexpr float revenue_assets_ratio = 0.25f;  // revenue shown in the city dialog
inline constexpr float return_country_ratio = 0.75f;  // what a sold city brings back
inline constexpr std::int32_t prison_fine = 200;
inline constexpr std::int32_t minimum_ai_money = 100;
inline constexpr std::int32_t neo_Money = 300;
inline constexpr std::int32_t neo_Assets = 100;
inline constexpr std::int32_t neo_Oil = 10;
inline constexpr float moveTime = 0.1f;  // seconds per board unit
inline constexpr std::int32_t start_bonus_score = 1000;
inline constexpr int luck_arr_size = 21;  // draws are 0..20
inline constexpr int tax_arr_size = 21;

extern const std::array<std::string_view, 26> countryname_inter;
extern const std::array<std::string_view, 26> countryname_ar;
extern const std::array<std::int32_t, 26> countryprices_inter;
extern const std::array<std::int32_t, 26> countryprices_ar;

// The luck and tax opening texts (English _ten, Arabic _tar), indexed by the drawn number.
extern const std::array<std::string_view, 21> luck_arr_ten;
extern const std::array<std::string_view, 21> tax_arr_ten;
extern const std::array<std::string_view, 21> luck_arr_tar;
extern const std::array<std::string_view, 21> tax_arr_tar;

// Our own names of each board's squares in each interface language, for what the game itself tells
// of a square (the story, the history, the tile card): a reader meets every square in the script
// of the interface. The tiles and the game's own dialogs keep the board's names above.
extern const std::array<std::string_view, 26> world_names_en;
extern const std::array<std::string_view, 26> world_names_ar;
extern const std::array<std::string_view, 26> arab_names_en;
extern const std::array<std::string_view, 26> arab_names_ar;

SquareKind square_kind(int square);
// The board's own name of a square, as its tile shows it.
std::string_view square_name(int square, bool arab_board);
// Our name of the square of either board in the interface language (`arabic`).
std::string_view told_square_name(int square, bool arab_board, bool arabic);
std::int32_t square_price(int square, bool arab_board);

// Money and score sums that cannot overflow, whatever a damaged store put into the match: the
// result is held at the 32-bit limits instead of wrapping round (a fortune turning into a debt).
inline std::int32_t held_to_32_bits(std::int64_t amount) {
  if (amount > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (amount < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(amount);
}
inline std::int32_t amount_plus(std::int32_t amount, std::int32_t change) {
  return held_to_32_bits(std::int64_t{amount} + change);
}
inline std::int32_t amount_minus(std::int32_t amount, std::int32_t change) {
  return held_to_32_bits(std::int64_t{amount} - change);
}

// price x ratio in single precision, truncated toward zero.
inline std::int32_t price_times(std::int32_t price, float ratio) {
  return static_cast<std::int32_t>(static_cast<float>(price) * ratio);
}
inline std::int32_t rent_of(std::int32_t price) { return price_times(price, discount_ratio); }
inline std::int32_t revenue_of(std::int32_t price) {
  return price_times(price, revenue_assets_ratio);
}
inline std::int32_t sale_price_of(std::int32_t price) {
  return price_times(price, return_country_ratio);
}

}  // namespace souk
