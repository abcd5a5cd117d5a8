// A typed line of text: whole characters in any script, within its bound, erased a character
// (not a byte) at a time; and how it is shown.
#include "screen/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/layout.h"

namespace souk {
namespace {

TEST(TextField, TypingKeepsWholeCharactersOfAnyScriptWithinTheBound) {
  const struct {
    const char* what;
    // The bound counts bytes, not characters: "abcd" leaves one byte of 5, too few for a two-byte
    // Arabic letter, so the letter is refused whole rather than cut.
    std::size_t bound;
    // Each piece is one call of type. Some literals are split, as in "\xC2\x85" "D", because a hex
    // escape would otherwise take the following D as another digit.
    std::vector<std::string> typed;
    std::string holds;
  } cases[] = {
      {"Latin", 40, {"Om", "ar"}, "Omar"},
      {"Arabic", 40, {"ليلى"}, "ليلى"},
      {"both, a space between", 40, {"Sara ", "سارة"}, "Sara سارة"},
      {"four-byte characters", 40, {"A\xF0\x9F\x99\x82"}, "A\xF0\x9F\x99\x82"},
      {"line breaks, tabs and C1 controls dropped", 40, {"A\nB\tC\x7F", "\xC2\x85" "D"}, "ABCD"},
      {"stray and cut bytes dropped", 40, {"A\x80" "B\xC3", "\xE2\x82" "C"}, "ABC"},
      {"an overlong form and a surrogate dropped", 40, {"\xC0\xAF" "A\xED\xA0\x80" "B"}, "AB"},
      {"a character that would pass the bound refused whole", 5, {"abcd", "ل"}, "abcd"},
      {"typing stops at the bound", 4, {"لي", "لى"}, "لي"},
  };
  for (const auto& c : cases) {
    // A new field for each case, so that only this case's pieces count against the bound.
    TextField f(c.bound);
    for (const std::string& t : c.typed) f.type(t);
    EXPECT_EQ(f.text(), c.holds) << c.what;
    EXPECT_LE(f.text().size(), c.bound) << c.what;
  }
}

TEST(TextField, EraseTakesAWholeCharacterWhateverItsBytes) {
  const struct {
    const char* what;
    std::string text;
    // Counted in characters: 5 from the end of the mixed text takes four Arabic letters and the
    // space, nine bytes in all.
    int erase;
    std::string left;
  } cases[] = {
      {"a Latin letter", "Omar", 1, "Oma"},
      {"an Arabic letter, two bytes", "عمرو", 1, "عمر"},
      {"three Arabic letters", "عمرو", 3, "ع"},
      {"a three-byte character", "A\xE2\x82\xAC", 1, "A"},
      {"a four-byte character", "A\xF0\x9F\x99\x82", 1, "A"},
      {"mixed scripts from the end", "Sara سارة", 5, "Sara"},
      {"more than there is", "لى", 9, ""},
      {"none", "Omar", 0, "Omar"},
  };
  for (const auto& c : cases) {
    TextField f;
    f.set_text(c.text);
    // If set_text had altered the text, the erase results below would mean nothing, so the test
    // stops here.
    ASSERT_EQ(f.text(), c.text) << c.what;
    // The return value tells whether the text changed: asking for 9 of 2 characters clears the
    // field and gives true, asking for 0 gives false.
    EXPECT_EQ(f.erase(c.erase), c.left != c.text) << c.what;
    EXPECT_EQ(f.text(), c.left) << c.what;
  }
  TextField empty;
  EXPECT_FALSE(empty.erase(1));
}

TEST(TextField, SetTextIsTypingIntoAnEmptyField) {
  TextField f(6);
  f.set_text("abc");
  // The second call replaces "abc" instead of adding to it. The line break and the stray byte take
  // no room, so x, y and four of the six z fill the bound of 6.
  f.set_text("x\ny\xFFzzzzzz");
  EXPECT_EQ(f.text(), "xyzzzz");
}

// A length of 0 means no whole valid character starts the text. Besides cut sequences this covers
// overlong forms (C1 BF, E0 80 AF), a surrogate (ED B0 80), a value above U+10FFFF (F4 90 80 80)
// and a five-byte form.
TEST(Utf8, CharacterLengthOfWellAndIllFormedStarts) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"", 0},          {"a", 1},          {"ل", 2},          {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x99\x82", 4},            {"\x80", 0},       {"\xC3", 0},       {"\xE2\x82", 0},
      {"\xC1\xBF", 0},  {"\xE0\x80\xAF", 0}, {"\xED\xB0\x80", 0}, {"\xF4\x90\x80\x80", 0},
      {"\xF8\x88\x80\x80\x80", 0},         {"\xC3" "a", 0},
  };
  // PrintToString escapes the ill-formed bytes, which would be unreadable in a failure message.
  for (const auto& c : cases) EXPECT_EQ(utf8_character_length(c.text), c.length) << testing::PrintToString(c.text);
}

TEST(Utf8, ArabicScriptIsFoundInAnyOfItsBlocks) {
  EXPECT_TRUE(holds_arabic_script("Omar عمر"));
  EXPECT_TRUE(holds_arabic_script("\xEF\xBB\xBB"));  // U+FEFB, a presentation form of lam-alef
  EXPECT_FALSE(holds_arabic_script("Omar"));
  EXPECT_FALSE(holds_arabic_script("Ωμέγα \xD7\xA9"));  // Greek and a Hebrew letter
  // The lead byte alone is not enough; the character has to be complete to count.
  EXPECT_FALSE(holds_arabic_script("\xD8"));          // a cut lead byte of the Arabic block
}

TEST(TextField, TypedTextGoesThroughTheShapingOfALabelThatHasIt) {
  const Layout layout = LayoutLoader::load_text(R"({"screen": 0, "controller": "MainMenu",
      "root": {"name": "root", "rect": [0, 0, 100, 100], "children": [
        {"name": "shaped", "rect": [0, 0, 10, 10], "label": {"text": "", "arabic": true}},
        {"name": "plain", "rect": [0, 0, 10, 10], "label": {"text": ""}},
        {"name": "bare", "rect": [0, 0, 10, 10]}]}})", "typed.json");
  // These references point into the tree that layout holds, so layout must outlive them.
  Element& shaped = *layout.tree->find("shaped");
  Element& plain = *layout.tree->find("plain");
  show_typed_text(shaped, "ليلى");
  show_typed_text(plain, "Omar");
  show_typed_text(*layout.tree->find("bare"), "nothing");
  // A label with shaping receives the typed text as its shaping source and its plain text stays
  // empty; one without shaping shows the text as it is. An element with no label is left alone and
  // gains none.
  EXPECT_EQ(shaped.label()->shaping->source, "ليلى");
  EXPECT_EQ(shaped.label()->plain, "");
  EXPECT_EQ(plain.displayed_text(), "Omar");
  EXPECT_FALSE(layout.tree->find("bare")->has_label());
}

}  // namespace
}  // namespace souk
