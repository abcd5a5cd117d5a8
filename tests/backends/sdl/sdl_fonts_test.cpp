// One font per weight, set to the size asked for: the measures at a size do not depend on the
// sizes asked for before it, and the two weights are two fonts.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "backends/sdl/fonts.h"

namespace souk::sdl {
namespace {

struct Measure {
  int height, width;
};

Measure measure(FontBook& fonts, int pixels, bool bold) {
  TTF_Font* f = fonts.at(pixels, bold);
  Measure m{0, 0};
  if (!f) return m;
  int h = 0;
  TTF_SizeUTF8(f, "Souk 1250", &m.width, &h);
  m.height = TTF_FontHeight(f);
  return m;
}

TEST(FontBook, AFontAtASizeMeasuresTheSameWhateverCameBefore) {
  FontBook fonts;
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  const int sizes[] = {12, 40, 18, 72, 18, 12};
  for (const bool bold : {false, true}) {
    // Measured alone, each in a book of its own.
    for (const int pixels : sizes) {
      FontBook alone;
      const Measure expected = measure(alone, pixels, bold);
      const Measure got = measure(fonts, pixels, bold);
      EXPECT_EQ(got.height, expected.height) << pixels << (bold ? " bold" : "");
      EXPECT_EQ(got.width, expected.width) << pixels << (bold ? " bold" : "");
    }
  }
  EXPECT_LT(measure(fonts, 12, false).height, measure(fonts, 40, false).height);
  // The weights are apart: setting one's size leaves the other's.
  const Measure regular = measure(fonts, 30, false);
  measure(fonts, 60, true);
  EXPECT_GT(measure(fonts, 30, true).width, regular.width);
  EXPECT_NE(fonts.at(30, false), fonts.at(30, true));
}

TEST(FontBook, SizesBelowOneAreOne) {
  FontBook fonts;
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  EXPECT_EQ(measure(fonts, 0, false).height, measure(fonts, 1, false).height);
  EXPECT_EQ(measure(fonts, -5, true).height, measure(fonts, 1, true).height);
}

}  // namespace
}  // namespace souk::sdl
