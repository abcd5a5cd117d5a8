#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/arabic_shaping.h"

namespace souk::sdl {
namespace {

std::u32string decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool in_base_arabic_block(char32_t c) { return c >= 0x0600 && c <= 0x06FF; }
bool presentation_form(char32_t c) {
  return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool bidi_mark(char32_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

TEST(ArabicShapingTest, TurnTextKeepsItsDigitsInOrderAndJoinsItsLetters) {
  const ShapedLine s = shape_line("دور اللاعب رقم 2");
  EXPECT_TRUE(s.right_to_left);
  const std::u32string v = decode(s.visual);
  ASSERT_FALSE(v.empty());
  // Drawn left to right, the line begins with the number and ends with the first word's first
  // letter, dal, which joins nothing and so stands in its isolated form.
  EXPECT_EQ(v.front(), U'2');
  EXPECT_EQ(v.back(), U'\uFEA9');
  // Every letter is a presentation form; "اللاعب" holds the lam-alef ligature (final form).
  for (char32_t c : v) {
    EXPECT_FALSE(in_base_arabic_block(c)) << std::hex << static_cast<unsigned>(c);
    EXPECT_FALSE(bidi_mark(c)) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_NE(v.find(U'\uFEFC'), std::u32string::npos);
  std::size_t letters = 0;
  for (char32_t c : v) letters += presentation_form(c) ? 1 : 0;
  EXPECT_EQ(letters, 11u);  // 12 letters, two of which make one ligature
}

TEST(ArabicShapingTest, NumbersInsideArabicKeepTheirDigitOrder) {
  const std::u32string v = decode(shape_line("لديك 150 دينار").visual);
  EXPECT_NE(v.find(U"150"), std::u32string::npos);
  EXPECT_EQ(v.find(U"051"), std::u32string::npos);
}

TEST(ArabicShapingTest, LinesWithoutArabicLettersStayLeftToRight) {
  const struct {
    const char* text;
  } cases[] = {{"-7"}, {"Play"}, {"Do you want to Exit ?"}, {"300"}};
  for (const auto& c : cases) {
    const ShapedLine s = shape_line(c.text);
    EXPECT_FALSE(s.right_to_left) << c.text;
    EXPECT_EQ(s.visual, c.text);
  }
}

TEST(ArabicShapingTest, AQuestionMarkEndsAnArabicQuestionOnTheLeft) {
  // "هل تريد الخروج ؟": the Arabic question mark follows the last word, so it is drawn first.
  const std::u32string v = decode(shape_line("هل تريد الخروج ؟").visual);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front(), U'\u061F');
}

TEST(ArabicShapingTest, EmptyLineStaysEmpty) {
  const ShapedLine s = shape_line("");
  EXPECT_TRUE(s.visual.empty());
  EXPECT_FALSE(s.right_to_left);
}

// Plain labels (the English interface) go through the same pass: an Arab board's city name,
// written as plain text, must come out exactly as the Arabic interface draws it.
TEST(ArabicShapingTest, CityNamesAsPlainTextAreJoinedAsInTheArabicInterface) {
  const struct {
    const char* name;
  } cities[] = {{"القدس"}, {"الرياض"}, {"بغداد"}, {"الدار البيضاء"}, {"دبي"}};
  for (const auto& c : cities) {
    const ShapedLine plain = shape_line(c.name, Paragraph::ByFirstLetter);
    const ShapedLine arabic = shape_line(c.name, Paragraph::ByAnyArabic);
    EXPECT_TRUE(plain.right_to_left) << c.name;
    EXPECT_EQ(plain.visual, arabic.visual) << c.name;
    for (char32_t ch : decode(plain.visual))
      // Hamza joins nothing and has no presentation form of its own.
      EXPECT_TRUE(ch == U' ' || ch == U'\u0621' || presentation_form(ch))
          << c.name << " " << std::hex << static_cast<unsigned>(ch);
  }
}

TEST(ArabicShapingTest, AnEnglishLineEndingInAnArabicNameStaysLeftToRightAsPlainText) {
  const std::string line = "Player 2 bought القدس";
  const ShapedLine plain = shape_line(line, Paragraph::ByFirstLetter);
  EXPECT_FALSE(plain.right_to_left);
  EXPECT_EQ(plain.visual.rfind("Player 2 bought ", 0), 0u) << plain.visual;
  // The name itself is drawn right to left: its last letter, sin, first (isolated, since dal
  // before it joins nothing on that side), then the rest joined.
  const std::u32string name = decode(plain.visual).substr(16);
  ASSERT_EQ(name.size(), 5u);
  EXPECT_EQ(name.front(), U'\uFEB1');
  EXPECT_EQ(name.back(), U'\uFE8D');  // alef, isolated
  // Laid out as an Arabic-interface line, the name would come first instead.
  EXPECT_NE(shape_line(line, Paragraph::ByAnyArabic).visual.rfind("Player", 0), 0u);
}

}  // namespace
}  // namespace souk::sdl
