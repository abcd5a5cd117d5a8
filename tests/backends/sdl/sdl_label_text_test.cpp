// Labels as the window draws them, on a software renderer of their own (no display needed).
#include "backends/sdl/label_text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "screen/layout.h"

namespace souk::sdl {
namespace {

Layout one_label(const std::string& text, bool keep_newest = false) {
  return LayoutLoader::load_text(
      R"({"screen": 0, "controller": "MainMenu", "canvas": [400, 100],
          "root": {"name": "root", "rect": [0, 0, 400, 100], "children": [
            {"name": "label", "rect": [0, 0, 400, 100], "label": {"text": ")" + text + R"(", "size": 40,
             "keep_newest": )" + (keep_newest ? "true" : "false") + R"(}}]}})",
      "label.json");
}

class LabelTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    labels_ = std::make_unique<LabelText>(renderer_, fonts_);
  }
  void TearDown() override {
    labels_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // The height the label's lines cover when drawn into the whole canvas at scale 1.
  int drawn_height(const std::string& text) {
    Layout layout = one_label(text);
    const Element* e = layout.tree->find("label");
    return labels_->extent(*e, PixelRect{0, 0, 400, 100}, 1.0f).h;
  }
  PixelRect drawn(const std::string& text, PixelRect box, bool keep_newest = false) {
    Layout layout = one_label(text, keep_newest);
    const Element* e = layout.tree->find("label");
    return labels_->extent(*e, box, 1.0f);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  FontBook fonts_;
  std::unique_ptr<LabelText> labels_;
};

// The shaping knows an Arabic line is Arabic: the tanween of "جارٍ" is placed below its letter,
// so the line reaches lower than the same words without the mark. A Latin line is measured as
// before, whatever Arabic line came first.
TEST_F(LabelTextTest, ArabicMarksArePlacedByTheArabicScript) {
  const int latin_before = drawn_height("Saving...");
  EXPECT_GT(drawn_height("جارٍ الحفظ…"), drawn_height("جار الحفظ…"));
  EXPECT_EQ(drawn_height("Saving..."), latin_before);
}

// A text that cannot break at spaces (a path, a long word) never runs past its box: a path breaks
// after its slashes, anything else shrinks to fit.
TEST_F(LabelTextTest, TextThatCannotBreakAtSpacesStaysInItsBox) {
  const PixelRect box{0, 0, 200, 100};
  for (const std::string text : {"/root/.local/share/souk/settings.sqlite3.damaged-20261226",
                                 "Averyveryveryverylongwordwithoutspaces"}) {
    SCOPED_TRACE(text);
    const PixelRect r = drawn(text, box);
    EXPECT_GE(r.x, box.x);
    EXPECT_LE(r.x + r.w, box.x + box.w);
    EXPECT_GT(r.w, 0);
  }
}

// A log's label keeps its newest paragraphs at its own size: too many for its box, it leaves out
// the oldest (drawing what the last ones alone draw), where another label draws all of them
// smaller; its last paragraph stays, drawn smaller when it alone does not fit.
TEST_F(LabelTextTest, ALabelThatKeepsItsNewestLeavesOutTheOldestParagraphs) {
  const PixelRect box{0, 0, 400, 100};
  const std::string four = "one\\ntwo\\nthree\\nfour";
  const PixelRect newest = drawn(four, box, true);
  EXPECT_EQ(newest.h, drawn("three\\nfour", box).h);
  EXPECT_EQ(newest.w, drawn("three\\nfour", box).w);
  EXPECT_EQ(drawn("three\\nfour", box, true).h, drawn("three\\nfour", box).h) << "what fits is all drawn";
  const PixelRect shrunk = drawn(four, box);
  EXPECT_LE(shrunk.h, box.h);
  EXPECT_LT(shrunk.w, newest.w) << "all four lines, drawn smaller";
  const std::string wrapped = "a line much too long to stand in the box on one or two lines at this size";
  EXPECT_GT(drawn("old\\n" + wrapped, box, true).h, 0);
  EXPECT_EQ(drawn("old\\n" + wrapped, box, true).h, drawn(wrapped, box, true).h);
}

}  // namespace
}  // namespace souk::sdl
