#include "present/cues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace souk {
namespace {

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

TEST(Cues, TurnCaptionsNameTheirSeatInEitherLanguage) {
  EXPECT_EQ(seat_in_caption("Turn Player 3"), 3);
  EXPECT_EQ(seat_in_caption(" دور اللاعب رقم5"), 5);
  EXPECT_EQ(seat_in_caption("Turn Player 0"), 0);
  for (const char* text : {"", "Turn Player ", "Turn Player 6", "Turn Player 12", "3 Turn"})
    EXPECT_EQ(seat_in_caption(text), std::nullopt) << text;
}

TEST(Cues, NoticesAreToldByTheirWords) {
  const struct {
    const char* notice;
    Notice kind;
  } cases[] = {
      {"*You Pay 22 to Owner Player 2", Notice::Rent},
      {"Player : 4 Pays 150 to Owner Player 0", Notice::Rent},
      {"Player : 3 in Prison", Notice::Prison},
      {"Luck Player 2 Got:0", Notice::Luck},
      {"Tax Player 5 fined:20", Notice::Tax},
      {"City number 7 sold to Player 3", Notice::Purchase},
      {"City number 7 is sold for 67", Notice::Other},
      {"Player 3 Lost", Notice::DropOut},
      {"Player 3 Sold City number 2 for 37", Notice::Other},
      {"Not Enough Money", Notice::Other},
      {"", Notice::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(notice_kind(c.notice), c.kind) << c.notice;
}

TEST(Cues, EveryCueTextHasBothLanguages) {
  for (int i = 0; i <= static_cast<int>(CueText::Saving); ++i) {
    const auto which = static_cast<CueText>(i);
    EXPECT_FALSE(cue_text(which, false).empty()) << i;
    EXPECT_FALSE(cue_text(which, true).empty()) << i;
    EXPECT_NE(cue_text(which, false), cue_text(which, true)) << i;
  }
}

}  // namespace
}  // namespace souk
