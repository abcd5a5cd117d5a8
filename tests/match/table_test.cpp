/*
 * Checks the two written forms of a match's seats and the cleaning of the names in them. The
 * letters give only the kind of each seat, while the stored text also carries names and must read
 * back equal. Both readers return nothing for input they refuse.
 */
#include "match/table.h"

#include <gtest/gtest.h>

#include <string>

namespace souk {
namespace {

TEST(Table, LettersNameEachSeatAndRefuseWhatIsNoTable) {
  const auto t = table_from_letters("pcpcc");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->seats.size(), 5u);
  EXPECT_EQ(t->people(), 2);
  EXPECT_TRUE(t->several_people());
  EXPECT_EQ(table_letters(*t), "pcpcc");
  // A table needs two to six seats with a person in the first, written in small letters.
  for (const char* bad : {"", "p", "cc", "cp", "pcx", "ppppppp", "PC"}) {
    EXPECT_FALSE(table_from_letters(bad).has_value()) << bad;
  }
  EXPECT_TRUE(table_from_letters("pccccc")->is_quick());
  EXPECT_FALSE(table_from_letters("pcc")->is_quick());
}

TEST(Table, StoredTextKeepsNamesOfAnyScriptAndRefusesDamage) {
  Table t;
  t.seats = {{SeatKind::Person, "Omar"}, {SeatKind::Computer, ""}, {SeatKind::Person, "ليلى;3:x"},
             {SeatKind::Person, "Sam", true}};
  const std::string text = table_to_text(t);
  EXPECT_EQ(table_from_text(text), t);
  // The number before a name is its length, so "p9:Omar" ends too early, while a name may itself
  // hold ";3:x".
  for (const std::string& bad : {std::string("2;p0:c0:"), std::string("1;p9:Omar"), std::string("1;p0:"),
                                std::string("1;c0:c0:"), std::string("1;p0:q0:"), std::string("1;pxx:"),
                                text.substr(0, text.size() - 2)}) {
    EXPECT_FALSE(table_from_text(bad).has_value()) << bad;
  }
}

TEST(Table, NamesAreCleanedOfControlsAndCutAtACharacter) {
  EXPECT_EQ(clean_name("  Omar\n\t "), "Omar");
  EXPECT_EQ(clean_name("   "), "");
  std::string arabic;
  for (int i = 0; i < 30; ++i) arabic += "ع";  // two bytes each
  const std::string cut = clean_name(arabic);
  EXPECT_EQ(cut.size(), kLongestName);
  EXPECT_EQ(clean_name(std::string(45, 'a')).size(), kLongestName);
  // 39 letters and a two-byte one make 41 bytes, one over the limit of 40; half a character must
  // not stay, so 39 remain.
  std::string odd = std::string(39, 'a') + "ع";
  EXPECT_EQ(clean_name(odd), std::string(39, 'a'));
}

}  // namespace
}  // namespace souk
