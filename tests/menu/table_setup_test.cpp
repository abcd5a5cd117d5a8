// The table-setup page: the Table each way of setting it up gives the next match, the names kept
// for the next run, typing into the field pressed, and the page's refusals.
#include "menu/table_setup.h"

#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// One step on the page: a control pressed, or text typed (and characters erased) into the field
// taking text.
struct Step {
  // A step that names a control is a press, and its other fields are ignored. With press empty the
  // step is text input: {"", "Omar"} types a name and {"", "", 1} erases one character.
  std::string press{};
  std::string type{};
  int erase = 0;
};

void run(Harness& h, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (!s.press.empty()) {
      h.press(s.press);
      continue;
    }
    // Text goes in through the frame's input, not through a field's name, so where it lands
    // depends on which field the page has made the text entry.
    FrameInput input;
    input.typed = s.type;
    input.erased = s.erase;
    h.app->run_frame(seconds_to_micros(0.02), input);
  }
}

Table table(std::initializer_list<TableSeat> seats) { return Table{std::vector<TableSeat>(seats)}; }
constexpr SeatKind P = SeatKind::Person;
constexpr SeatKind C = SeatKind::Computer;

TEST(TableSetup, EachWayOfSettingUpGivesTheNextMatchItsTable) {
  // A lone person left unnamed keeps an empty name, but once a second person sits down the unnamed
  // ones are called by their seat index, counted from 0: Player 0, Player 3. Names are trimmed, so
  // "  Sara \n" gives Sara. Erasing 5 characters from a name of three just empties it. From six
  // seats, one press of more changes nothing, and seven of fewer stop at two.
  const struct {
    const char* what;
    std::vector<Step> steps;
    Table dealt;
  } cases[] = {
      {"as it opens the first time: the quick match's table", {}, Table::quick()},
      {"one person, one computer opponent",
       {{"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_fewer"}},
       table({{P, ""}, {C, ""}})},
      {"one person named, three computer opponents",
       {{"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_name[0]"}, {"", "Omar"}},
       table({{P, "Omar"}, {C, ""}, {C, ""}, {C, ""}})},
      {"three people in two scripts and two computer seats, the last person unnamed",
       {{"btn_table_fewer"}, {"btn_table_name[0]"}, {"", "Omar"}, {"btn_table_kind[1]"},
        {"btn_table_name[1]"}, {"", "ليلىى"}, {"", "", 1}, {"btn_table_kind[3]"}},
       table({{P, "Omar"}, {P, "ليلى"}, {C, ""}, {P, "Player 3"}, {C, ""}})},
      {"the first seat kept a person's, a later one taken",
       {{"btn_table_kind[0]"}, {"btn_table_kind[5]"}, {"btn_table_name[5]"}, {"", "  Sara \n"}},
       table({{P, "Player 0"}, {C, ""}, {C, ""}, {C, ""}, {C, ""}, {P, "Sara"}})},
      {"a seat taken away and given back comes back as it was",
       {{"btn_table_kind[5]"}, {"btn_table_fewer"}, {"btn_table_more"}},
       table({{P, "Player 0"}, {C, ""}, {C, ""}, {C, ""}, {C, ""}, {P, "Player 5"}})},
      {"no fewer than two seats, no more than six",
       {{"btn_table_more"}, {"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_fewer"},
        {"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_fewer"}, {"btn_table_fewer"}},
       table({{P, ""}, {C, ""}})},
      {"a name typed, then wholly erased and typed again",
       {{"btn_table_name[0]"}, {"", "عمر"}, {"", "", 5}, {"", "Ali"}},
       table({{P, "Ali"}, {C, ""}, {C, ""}, {C, ""}, {C, ""}, {C, ""}})},
      {"typing after the field was given up goes nowhere",
       {{"btn_table_name[0]"}, {"", "Ali"}, {"btn_table_name[0]"}, {"", "xyz"}},
       table({{P, "Ali"}, {C, ""}, {C, ""}, {C, ""}, {C, ""}, {C, ""}})},
  };
  for (const auto& c : cases) {
    // A new harness for each case brings its own store, so the names kept by one case are not
    // offered to the next.
    Harness h;
    h.press("btn_new_match");
    run(h, c.steps);
    h.press("btn_table_start");
    h.frames(1);
    EXPECT_EQ(h.app->current_screen(), kGameScreen) << c.what;
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // no table was set.
    ASSERT_TRUE(h.app->run_choices().next_table.has_value()) << c.what;
    EXPECT_EQ(*h.app->run_choices().next_table, c.dealt) << c.what << ": dealt " << table_to_text(*h.app->run_choices().next_table);
  }
}

TEST(TableSetup, PlayStaysTheQuickMatchWithNoTableChosen) {
  Harness h;
  h.press("btn_new_match");
  // Leaving by the back key must not choose a table. The match started afterwards then finds
  // next_table empty, which is what keeps it the quick match.
  h.back();
  EXPECT_FALSE(h.app->has_quit()) << "the back key closes the page first";
  EXPECT_FALSE(h.shown("panel_table"));
  h.start_match();
  EXPECT_EQ(h.app->current_screen(), kGameScreen);
  EXPECT_FALSE(h.app->run_choices().next_table.has_value());
}

TEST(TableSetup, TheFirstSeatStaysAPersonsAndSaysWhy) {
  Harness h;
  h.press("btn_new_match");
  // The press is refused, not ignored: the seat still reads Person and the hint gives the reason.
  h.press("btn_table_kind[0]");
  EXPECT_TRUE(h.shown("txt_table_hint"));
  EXPECT_EQ(h.text("txt_table_hint"), "The first seat is always a person's: the player at this device.");
  EXPECT_EQ(h.text("txt_table_kind[0]"), "Person");
  h.press("btn_table_kind[1]");
  EXPECT_FALSE(h.shown("txt_table_hint")) << "a change of another seat takes the hint away";
  h.press("btn_table_start");
  h.frames(1);
  EXPECT_EQ(h.app->current_screen(), kGameScreen);
  ASSERT_TRUE(h.app->run_choices().next_table.has_value());
  // The refused press must leave no trace in the table dealt either, not just on the page.
  EXPECT_EQ(h.app->run_choices().next_table->seats[0].kind, SeatKind::Person);
}

TEST(TableSetup, TheNamesStartedWithAreOfferedAgainByTheNextRun) {
  Harness h;
  h.press("btn_new_match");
  // Five seats remain after one press of fewer. Seat 2 has to be made a person's before its name
  // field can be pressed.
  run(h, {{"btn_table_fewer"}, {"btn_table_name[0]"}, {"", "Omar"}, {"btn_table_kind[2]"},
          {"btn_table_name[2]"}, {"", "ليلى"}});
  h.press("btn_table_start");
  h.frames(1);
  // The next run on the same store.
  h.app = std::make_unique<Application>(h.parts(), Config{}, std::string(SOUK_ASSET_DIR) + "/layout");
  h.frames(1);
  h.press("btn_new_match");
  EXPECT_EQ(h.text("txt_table_count"), "5 seats");
  EXPECT_EQ(h.text("txt_table_name[0]"), "Omar");
  EXPECT_EQ(h.text("txt_table_kind[2]"), "Person");
  EXPECT_EQ(h.text("txt_table_name[2]"), "ليلى");
  // A computer's seat offers no name field, and index 5 is the sixth seat, which a table of five
  // does not show.
  EXPECT_FALSE(h.shown("btn_table_name[1]"));
  EXPECT_FALSE(h.shown("table_seat[5]"));
  h.press("btn_table_start");
  h.frames(1);
  // Starting without touching anything must deal the same table again, which proves that the
  // restored page holds the seats themselves and not only their captions.
  EXPECT_EQ(*h.app->run_choices().next_table,
            table({{P, "Omar"}, {C, ""}, {P, "ليلى"}, {C, ""}, {C, ""}}));
}

// An unreadable table is dropped as a whole: Omar appears in two of these strings, yet the first
// seat shows the prompt for a name, and the count is back at six.
TEST(TableSetup, AStoredTableThatCannotBeReadOpensOnTheQuickOne) {
  for (const char* stored : {"2;p4:Omarc0:", "1;p9:Omar", "1;c0:c0:", "garbage"}) {
    Harness h;
    // Stored before the page is opened, since the test expects the page to take its seats from the
    // store on opening.
    h.store.set_text(TableSetup::kLastTableKey, stored);
    h.press("btn_new_match");
    EXPECT_EQ(h.text("txt_table_count"), "6 seats") << stored;
    EXPECT_EQ(h.text("txt_table_kind[0]"), "Person") << stored;
    EXPECT_EQ(h.text("txt_table_name[0]"), "Tap to type a name") << stored;
  }
}

// At most one field takes text at a time, and the tree's text_entry points to it, or is null. The
// test checks each way of losing it: the seat passing to the computer, and the page being left.
TEST(TableSetup, OnlyTheFieldPressedTakesTextAndTheTreeSaysWhichItIs) {
  Harness h;
  h.press("btn_new_match");
  EXPECT_EQ(h.app->screen()->tree().text_entry(), nullptr);
  // On the quick table seat 2 is the computer's, so it first becomes a person's and gains a name
  // field.
  h.press("btn_table_kind[2]");
  h.press("btn_table_name[2]");
  EXPECT_EQ(h.app->screen()->tree().text_entry(), &h.element("btn_table_name[2]"));
  EXPECT_TRUE(h.shown("table_name_on[2]"));
  h.press("btn_table_kind[2]");  // the seat goes to the computer: its field stops taking text
  EXPECT_EQ(h.app->screen()->tree().text_entry(), nullptr);
  EXPECT_FALSE(h.shown("btn_table_name[2]"));
  // A field is made active again so that Back closes the page while one is taking text. A text
  // entry left set would point to a field on a hidden page.
  h.press("btn_table_kind[1]");
  h.press("btn_table_name[1]");
  h.press("btn_table_back");
  EXPECT_EQ(h.app->screen()->tree().text_entry(), nullptr);
  EXPECT_FALSE(h.shown("panel_table"));
}

TEST(TableSetup, ThePageSpeaksTheInterfaceLanguageAndReadsFromTheRight) {
  Harness h;
  // The language is changed by the menu's own control here, not through the store, so the captions
  // already on screen must change too.
  h.press("btn_lang_ara");
  EXPECT_EQ(h.text("txt_btn_new_match"), "مباراة جديدة…");
  h.press("btn_new_match");
  EXPECT_EQ(h.text("txt_table_head"), "من يلعب؟");
  EXPECT_EQ(h.text("txt_table_start"), "ابدأ");
  EXPECT_EQ(h.text("txt_table_kind[1]"), "الحاسوب");
  // The seat's portrait, its kind and its name swap sides: the portrait reads first, on the right.
  EXPECT_GT(h.element("table_seat_picture[0]").rect.x, h.element("btn_table_name[0]").rect.x);
  EXPECT_GT(h.element("btn_table_start").rect.x, 0);
  // Mirroring puts Start to the left of Back, and the check above makes sure it has not been
  // pushed past the canvas's left edge.
  EXPECT_LT(h.element("btn_table_start").rect.x, h.element("btn_table_back").rect.x);
}

}  // namespace
}  // namespace souk
