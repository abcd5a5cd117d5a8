// The interface's own texts: every id reads in both languages, the Arabic table is Arabic, and
// the formatter fills every slot a text has, wherever each language puts it.
#include "screen/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace souk {
namespace {

// The casts rely on the ids being numbered from 0 to kTextCount - 1 without gaps.
std::vector<TextId> all_ids() {
  std::vector<TextId> ids;
  for (std::size_t i = 0; i < kTextCount; ++i) ids.push_back(static_cast<TextId>(i));
  return ids;
}

// The text without its slots, so that what is left is the language's own words.
std::string without_slots(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A slot is exactly a brace, one digit and a brace. The length test comes first so that a
    // brace near the end never leads to a read past the text.
    if (i + 2 < s.size() && s[i] == '{' && s[i + 1] >= '0' && s[i + 1] <= '9' && s[i + 2] == '}') {
      // Two steps here and one from the loop pass over all three characters of the slot.
      i += 2;
      continue;
    }
    out += s[i];
  }
  return out;
}

bool has_latin_letter(std::string_view s) {
  for (const char c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

// Whether some code point lies in the Arabic block (U+0600 to U+06FF: lead bytes D8 to DB).
bool has_arabic_letter(std::string_view s) {
  for (const char c : s) {
    // Plain char may be signed, and D8 would then be negative and fail the range test. In valid
    // UTF-8 these values occur only as lead bytes, since continuation bytes stop at BF.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xD8 && byte <= 0xDB) return true;
  }
  return false;
}

TEST(Texts, EveryIdHasAWordedTextInBothLanguages) {
  for (const TextId id : all_ids()) {
    SCOPED_TRACE(static_cast<int>(id));
    // Slots are removed first, so a text made of nothing but slots fails the letter checks below.
    const std::string english = without_slots(text(id, false));
    const std::string arabic = without_slots(text(id, true));
    EXPECT_FALSE(text(id, false).empty());
    EXPECT_FALSE(text(id, true).empty());
    EXPECT_TRUE(has_latin_letter(english)) << english;
    EXPECT_TRUE(has_arabic_letter(arabic)) << arabic;
    EXPECT_FALSE(has_latin_letter(arabic)) << arabic;
    EXPECT_NE(text(id, false), text(id, true));
  }
}

TEST(Texts, TheFormatterFillsEverySlotInBothLanguages) {
  // Ten values match the ten slots a single digit can name. The angle brackets keep them from
  // being mistaken for the text's own words.
  const std::vector<std::string> values{"<a>", "<b>", "<c>", "<d>", "<e>",
                                        "<f>", "<g>", "<h>", "<i>", "<j>"};
  for (const TextId id : all_ids()) {
    const std::size_t slots = slot_count(id);
    // Checked before the values are used: a text with more slots than values could not be filled
    // completely.
    ASSERT_LE(slots, values.size());
    for (const bool arabic : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(id)) + (arabic ? " arabic" : " english"));
      const std::string filled = text(id, arabic,
                                      {values[0], values[1], values[2], values[3], values[4],
                                       values[5], values[6], values[7], values[8], values[9]});
      // without_slots serves as a detector here: it changes the text only if a slot is still in
      // it.
      EXPECT_EQ(without_slots(filled), filled) << "a slot is left unfilled";
      // Value n must appear exactly when slot n exists. A text with two slots has to show <a> and
      // <b> and none of the other eight.
      for (std::size_t n = 0; n < values.size(); ++n)
        EXPECT_EQ(filled.find(values[n]) != std::string::npos, n < slots) << "value " << n;
    }
  }
}

TEST(Texts, EachLanguagePutsTheValuesWhereItsWordOrderWants) {
  struct Case {
    TextId id;
    bool arabic;
    // The list does not own its values. Brace-initialising cases in place keeps the backing arrays
    // alive as long as cases; a Case built elsewhere and copied in would be left pointing at dead
    // ones.
    std::initializer_list<std::string_view> values;
    std::string expected;
  };
  const Case cases[] = {
      {TextId::OweFor, false, {"40", "a tax"}, "You owe 40: a tax."},
      {TextId::OweFor, true, {"40", "ضريبة"}, "عليك 40: ضريبة."},
      {TextId::BuyShort, false, {"12"}, "12 short"},
      {TextId::BuyShort, true, {"12"}, "ينقصك 12"},
      {TextId::PrisonFineAndMoney, false, {"200", "-5"}, "The fine is 200; you have -5."},
      {TextId::PrisonFineAndMoney, true, {"200", "-5"}, "الغرامة 200، ومعك -5."},
      {TextId::NameSquareCalled, true, {"3", "مصر"}, "المربع 3، مصر"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.id, c.arabic, c.values), c.expected);
}

// Values are matched by slot number, not by order, and a slot may repeat: {1}{0}{1} with a, b and
// c gives "bab". Braces that do not form a slot stay as written.
TEST(Texts, ASlotWithoutAValueShowsAndSpareValuesAreIgnored) {
  EXPECT_EQ(fill_slots("{0} and {1}", {"x"}), "x and {1}");
  EXPECT_EQ(fill_slots("{1}{0}{1}", {"a", "b", "c"}), "bab");
  EXPECT_EQ(fill_slots("{x} { 0} {", {"v"}), "{x} { 0} {");
  EXPECT_EQ(fill_slots("", {"v"}), "");
}

// kTextCount is the first number past the last id, so this tests the edge of the table with and
// without values.
TEST(Texts, AnIdOutsideTheTableGivesNoText) {
  EXPECT_EQ(text(static_cast<TextId>(kTextCount), false), "");
  EXPECT_EQ(text(static_cast<TextId>(kTextCount), true, {"v"}), "");
}

}  // namespace
}  // namespace souk
