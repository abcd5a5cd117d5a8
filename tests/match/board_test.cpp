/*
 * Pins the board's fixed data: the kind, price and name of its 26 squares, and the truncating
 * arithmetic that turns a price into rent, revenue and sale value. The functions take a square
 * number, and for prices and names also a flag that picks the Arab board. The tests share no
 * objects, so their order does not matter.
 */
#include "match/board.h"

#include <gtest/gtest.h>

namespace souk {
namespace {

struct PriceCase {
  std::int32_t price;
  std::int32_t rent;  // also the revenue
  std::int32_t sale;
};

TEST(PriceArithmetic, QuarterAndThreeQuartersAreTruncatedProducts) {
  // Fractions are cut, not rounded: a price of 50 gives 12.5 and 37.5, hence 12 and 37, which
  // together make 49 and not 50.
  const PriceCase cases[] = {{50, 12, 37},   {60, 15, 45},   {90, 22, 67},   {100, 25, 75},
                             {110, 27, 82},  {120, 30, 90},  {150, 37, 112}, {300, 75, 225},
                             {350, 87, 262}, {400, 100, 300}, {500, 125, 375}, {600, 150, 450},
                             {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rent_of(c.price), c.rent) << c.price;
    EXPECT_EQ(revenue_of(c.price), c.rent) << c.price;
    EXPECT_EQ(sale_price_of(c.price), c.sale) << c.price;
  }
}

TEST(Board, KindsOfTheSpecialSquares) {
  int cities = 0;
  // Each comparison adds 0 or 1. Of 26 squares, one start, three luck, two tax and one prison
  // leave 19 cities.
  for (int k = 0; k < 26; ++k) cities += square_kind(k) == SquareKind::City;
  EXPECT_EQ(cities, 19);
  EXPECT_EQ(square_kind(0), SquareKind::Start);
  for (int k : {3, 13, 22}) EXPECT_EQ(square_kind(k), SquareKind::Luck) << k;
  for (int k : {8, 18}) EXPECT_EQ(square_kind(k), SquareKind::Tax) << k;
  EXPECT_EQ(square_kind(19), SquareKind::Prison);
}

TEST(Board, SpecialSquaresCostNothingAndPrisonPriceIsUnusedSixty) {
  for (int k : {0, 3, 8, 13, 18, 22}) EXPECT_EQ(square_price(k, false), 0) << k;
  // A price above zero does not make a square a city: the prison has one too.
  EXPECT_EQ(square_price(19, false), 60);
}

TEST(Board, SwitchingBoardsChangesNamesButNoPrice) {
  for (int k = 0; k < 26; ++k) {
    EXPECT_EQ(square_price(k, true), square_price(k, false)) << k;
    EXPECT_NE(square_name(k, true), square_name(k, false)) << k;
  }
  EXPECT_EQ(square_name(19, false), "Prison");
  EXPECT_EQ(square_name(25, false), "shanghai");
  EXPECT_EQ(square_name(1, true), "القدس");
}

TEST(Board, OnlyThePrisonNameIsCapitalised) {
  for (int k = 0; k < 26; ++k) {
    const auto name = square_name(k, false);
    const bool capital = name[0] >= 'A' && name[0] <= 'Z';
    EXPECT_EQ(capital, k == 19) << name;
  }
}

}  // namespace
}  // namespace souk
