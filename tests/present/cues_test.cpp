/*
 * Checks the presentation's text helpers by themselves, with no screen or match running: how a
 * money change is written, how a label's text is read back as a number, and that each cue text
 * exists in two differing languages.
 */
#include "present/cues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace souk {
namespace {

// A negative amount starts with U+2212, not the ASCII hyphen. shown_number refuses that sign, so
// the two helpers are not inverses of each other.
TEST(Cues, SignedAmountsCarryTheirSign) {
  const struct {
    std::int64_t delta;
    const char* text;
  } cases[] = {
      {37, "+37"},
      {-37, "\u221237"},
      {0, "+0"},
      {-1250, "\u22121250"},
      {std::numeric_limits<std::int32_t>::min(), "\u22122147483648"},
      // From the most negative money to the largest: the change itself is wider than the money.
      {std::int64_t{std::numeric_limits<std::int32_t>::max()} - std::numeric_limits<std::int32_t>::min(),
       "+4294967295"},
      {std::numeric_limits<std::int64_t>::min(), "\u22129223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(signed_amount(c.delta), c.text) << c.delta;
}

TEST(Cues, ShownNumbersAreDigitsWithAnOptionalMinus) {
  EXPECT_EQ(shown_number("300"), 300);
  EXPECT_EQ(shown_number("-988"), -988);
  EXPECT_EQ(shown_number("0"), 0);
  for (const char* text : {"", " 3", "3 ", "+3", "12a", "\u221212", "99999999999", "-"})
    EXPECT_EQ(shown_number(text), std::nullopt) << text;
}

TEST(Cues, EveryCueTextHasBothLanguages) {
  // The walk ends at Saving, so an enumerator placed after it would go untested.
  for (int i = 0; i <= static_cast<int>(CueText::Saving); ++i) {
    const auto which = static_cast<CueText>(i);
    EXPECT_FALSE(cue_text(which, false).empty()) << i;
    EXPECT_FALSE(cue_text(which, true).empty()) << i;
    EXPECT_NE(cue_text(which, false), cue_text(which, true)) << i;
  }
}

}  // namespace
}  // namespace souk
