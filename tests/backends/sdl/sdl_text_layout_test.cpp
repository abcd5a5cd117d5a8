#include <gtest/gtest.h>

#include <algorithm>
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
      // A path too wide for the box breaks after its slashes, and only where it must.
      {"kept as /home/me/souk/settings.db", 120, {"kept as", "/home/me/", "souk/", "settings.db"}},
      {"at /a/b/c", 60, {"at", "/a/b/c"}},
      {"at /aa/bb/cc", 60, {"at", "/aa/", "bb/cc"}},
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
    bool fixed = false;
  } cases[] = {
      {"left to right, left", Align::Left, false, {4, 4}},
      {"left to right, right", Align::Right, false, {196, 236}},
      {"left to right, centre: each line centred", Align::Center, false, {100, 120}},
      // Right to left: lines share their right edge; a left-aligned label is mirrored.
      {"right to left, left is mirrored", Align::Left, true, {196, 236}},
      {"right to left, right", Align::Right, true, {196, 236}},
      {"right to left, centre: the block is centred", Align::Center, true, {100, 140}},
      // A mirrored row's label keeps the side it was given, its lines still sharing their right edge.
      {"right to left, left and fixed", Align::Left, true, {4, 44}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(line_offsets(c.align, c.rtl, 300, widths, 4, c.fixed), c.xs) << c.what;
}

// The sizes a label that does not fit steps down through, from its full size.
std::vector<int> smaller_sizes(int full) {
  std::vector<int> out;
  for (int size = next_smaller_size(full, full); size != 0 && out.size() < 1000;
       size = next_smaller_size(size, full))
    out.push_back(size);
  return out;
}

TEST(NextSmallerSizeTest, StepsATenthDownToHalfAndAlwaysEnds) {
  const struct {
    int full;
    std::vector<int> sizes;
  } cases[] = {
      {20, {18, 16, 14, 12, 10}},
      {9, {8, 7, 6, 5, 4}},
      {2, {1}},
      {1, {}},  // a window shrunk to almost nothing: 1 px text stops at once
      {0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(smaller_sizes(c.full), c.sizes) << c.full;
  for (int full = 0; full <= 400; ++full) {
    const std::vector<int> sizes = smaller_sizes(full);
    ASSERT_LT(sizes.size(), 20u) << full;
    for (int size : sizes) EXPECT_GE(size, std::max(1, full * 4 / 10)) << full;
  }
}

}  // namespace
}  // namespace souk::sdl
