/*
 * Holds the fixed data of the two 26-square boards and answers questions about a square's kind,
 * name and price. The tables are parallel: one square number, 0 to 25, picks the matching entry in
 * each, so a change to the order of one must be made in the others too. The lookups choose a table
 * by board, and for told names by language as well. They do no bounds check, so the caller must
 * pass a square on the board.
 */
#include "match/board.h"

#include <algorithm>

namespace souk {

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

const std::array<std::string_view, 26> world_names_en{
    "Start",    "London",      "Canberra", "Luck",     "Dubai",     "Tokyo",
    "Rome",     "Buenos Aires", "Tax",     "Pyongyang", "Abu Dhabi", "Hong Kong",
    "Beijing",  "Luck",        "Moscow",   "Washington DC", "Athens", "San Francisco",
    "Tax",      "Prison",      "Guangzhou", "Los Angeles", "Luck",   "Paris",
    "New York", "Shanghai"};

const std::array<std::string_view, 26> world_names_ar{
    "البداية", "لندن",   "كانبرا", "الحظ",   "دبي",     "طوكيو",
    "روما",    "بوينس آيرس", "الضريبة", "بيونغ يانغ", "أبوظبي", "هونغ كونغ",
    "بكين",    "الحظ",   "موسكو",  "واشنطن", "أثينا",   "سان فرانسيسكو",
    "الضريبة", "السجن",  "قوانغتشو", "لوس أنجلوس", "الحظ", "باريس",
    "نيويورك", "شنغهاي"};

// The Arab board's trial squares take the tax: in English they are the court.
const std::array<std::string_view, 26> arab_names_en{
    "Start",     "Jerusalem", "Gaza",     "Luck",    "Lebanon",  "Riyadh",
    "Baghdad",   "Tripoli",   "Court",    "Casablanca", "Tunis", "Algiers",
    "Cairo",     "Luck",      "Alexandria", "Damascus", "Khartoum", "Amman",
    "Court",     "Prison",    "Giza",     "Kuwait",  "Luck",     "Muscat",
    "Abu Dhabi", "Dubai"};

// A copy of the table defined above; within one source file, initialisation runs from top to
// bottom, so countryname_ar has to stay before this line.
const std::array<std::string_view, 26> arab_names_ar = countryname_ar;

// Both boards share one price table: switching boards never changes a price.
const std::array<std::int32_t, 26> countryprices_inter{
    0, 150, 50, 0, 110, 300, 120, 90, 0, 60, 50, 90, 90,
    0, 150, 110, 90, 150, 0, 60, 100, 500, 0, 350, 400, 600};
// Also a copy, so a price edited in countryprices_inter changes on both boards. A non-zero price
// does not mark a city: square 19, named as the prison, carries 60. Use square_kind to tell them
// apart.
const std::array<std::int32_t, 26> countryprices_ar = countryprices_inter;

const std::array<std::string_view, 21> luck_arr_ten{};
const std::array<std::string_view, 21> tax_arr_ten{};
const std::array<std::string_view, 21> luck_arr_tar{};
const std::array<std::string_view, 21> tax_arr_tar{};

// Tests the special squares first and treats whatever is left as a city. That includes numbers off
// the board, such as 26, so a City answer does not prove that the square exists.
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

// The view returned points at text that lasts for the whole run, so it can be kept. The language
// follows the board here: square 1 is "london" on one and an Arabic name on the other.
std::string_view square_name(int square, bool arab_board) {
  return arab_board ? countryname_ar[square] : countryname_inter[square];
}

// Here board and language are independent, which gives four tables. Square 4 in English is
// "Lebanon" on the Arab board and "Dubai" on the world board. The spelling also differs from
// square_name, which has "dubai" in lower case, so the two results should not be compared with
// each other.
std::string_view told_square_name(int square, bool arab_board, bool arabic) {
  if (arab_board) return arabic ? arab_names_ar[square] : arab_names_en[square];
  return arabic ? world_names_ar[square] : world_names_en[square];
}

std::int32_t square_price(int square, bool arab_board) {
  return arab_board ? countryprices_ar[square] : countryprices_inter[square];
}

}  // namespace souk
