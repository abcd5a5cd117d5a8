#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/text_layout.h"

namespace souk::sdl {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLinesTest, SplitsAtLineFeedsOnly) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {"Play", {"Play"}},
      {"لقد خسرت\n-7", {"لقد خسرت", "-7"}},
      {"Connect to the internet\nand try again.", {"Connect to the internet", "and try again."}},
      {"a\r\nb", {"a", "b"}},
      {"a\n", {"a", ""}},
      {"\n\nb", {"", "", "b"}},
      {"two  spaces stay", {"two  spaces stay"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

// Ten units a byte: easy widths to reason about.
float ten_per_byte(std::string_view s) { return 10.0f * static_cast<float>(s.size()); }

TEST(WrapLineTest, BreaksAtSpacesToTheWidth) {
  const struct {
    std::string line;
    float width;
    Lines pieces;
  } cases[] = {
      {"aaa bbb ccc", 200, {"aaa bbb ccc"}},
      {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 69, {"aaa", "bbb", "ccc"}},
      {"averyveryverylongword and", 60, {"averyveryverylongword", "and"}},
      {"aaa   bbb", 40, {"aaa", "bbb"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wrap_line(c.line, c.width, ten_per_byte), c.pieces) << c.line << " @ " << c.width;
}

// The game's messages end in seat numbers and amounts: a break never strands one on a line.
TEST(WrapLineTest, NumbersAndLonePunctuationStayWithTheWordBefore) {
  const struct {
    std::string line;
    float width;
    Lines pieces;
  } cases[] = {
      {"Pays 150 to Owner Player 0", 250, {"Pays 150 to Owner", "Player 0"}},
      {"Player : 4 Pays 150", 90, {"Player : 4", "Pays 150"}},
      {"You lost -37", 100, {"You", "lost -37"}},
      {"sold for 125,", 120, {"sold", "for 125,"}},
      {"12 34", 20, {"12 34"}},  // nothing to cling to but each other: one piece
      {"مدينة 7 بيعت", 80, {"مدينة 7", "بيعت"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wrap_line(c.line, c.width, ten_per_byte), c.pieces) << c.line << " @ " << c.width;
}

TEST(LineOffsetsTest, PlacesEachLineByAlignmentAndDirection) {
  const std::vector<float> widths{100, 60};
  const struct {
    const char* what;
    Align align;
    bool rtl;
    std::vector<float> xs;
  } cases[] = {
      {"left to right, left", Align::Left, false, {4, 4}},
      {"left to right, right", Align::Right, false, {196, 236}},
      {"left to right, centre: each line centred", Align::Center, false, {100, 120}},
      // Right to left: lines share their right edge; a left-aligned label is mirrored.
      {"right to left, left is mirrored", Align::Left, true, {196, 236}},
      {"right to left, right", Align::Right, true, {196, 236}},
      {"right to left, centre: the block is centred", Align::Center, true, {100, 140}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(line_offsets(c.align, c.rtl, 300, widths, 4), c.xs) << c.what;
}

}  // namespace
}  // namespace souk::sdl
