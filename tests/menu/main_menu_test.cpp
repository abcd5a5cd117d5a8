/*
 * Drives the main menu through a harness that presses controls, runs frames and reads captions
 * back. Choices made on the menu go into the store, and the next game screen takes its language
 * and board from there. Values a menu should find at its start are put into the store before the
 * first frame.
 */
#include "menu/main_menu.h"

#include "screen/exit_dialog.h"
#include "screen/store_notices.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

TEST(MainMenu, ShowsTheStoredHighScore) {
  Harness h;
  h.store.set_int("HighScore", 4200);
  h.frames(1);
  EXPECT_EQ(h.text("txt_menu_highscore"), "4200");
}

// One press is enough: the menu asks no question before it quits.
TEST(MainMenu, BackKeyQuitsAtOnce) {
  Harness h;
  h.frames(1);
  h.back();
  EXPECT_TRUE(h.app->has_quit());
}

TEST(MainMenu, LanguageChoiceIsStoredAndSpokenByTheNextGameScreen) {
  Harness h;
  h.press("btn_lang_ara");
  EXPECT_EQ(h.store.get_text("Language_Code", ""), "ara");
  EXPECT_TRUE(h.shown("sel_lang_ara"));
  EXPECT_FALSE(h.shown("sel_lang_eng"));
  h.start_match();
  EXPECT_EQ(h.text("txtbtnplay"), "إلعب");
}

// The board is chosen twice in one run, so a choice or picture kept from the first match would
// show up in the second.
TEST(MainMenu, BoardChoiceGoesBothWaysWithinOneProcess) {
  Harness h;
  h.press("btn_board_arab");
  // The fallback of -1 is neither board, so a choice that was never stored fails here; the same
  // holds for the 0 below.
  EXPECT_EQ(h.store.get_int("is_arab_mode", -1), 1);
  h.start_match();
  EXPECT_EQ(h.element("imgs[1]").picture(), h.scene().arab_country_Sprites[1]);

  // Leaves the match by the exit dialog's own action; the frame after it lets the menu come up
  // before its button is pressed.
  h.scene().exit_dialog().exit_action();
  h.frames(1);
  h.press("btn_board_inter");
  EXPECT_EQ(h.store.get_int("is_arab_mode", -1), 0);
  EXPECT_TRUE(h.shown("sel_board_inter"));
  h.start_match();
  EXPECT_FALSE(h.game().is_arab_mode);
  EXPECT_EQ(h.element("imgs[1]").picture(), h.scene().inter_country_Sprites[1]);
}

// One Arabic letter is enough for true, so a caption that mixes scripts counts as Arabic. The
// bytes must be read as unsigned: where char is signed, 0xD8 would be negative and never match.
bool holds_arabic_letter(const std::string& utf8) {
  // Arabic letters are U+0600..U+06FF: lead bytes 0xD8..0xDB in UTF-8.
  for (unsigned char c : utf8)
    if (c >= 0xD8 && c <= 0xDB) return true;
  return false;
}

// Every caption of the menu follows the language chosen on it, both ways, within one visit.
TEST(MainMenu, EveryCaptionSpeaksTheChosenLanguage) {
  const char* captions[] = {"txt_title",          "txt_tagline",          "txt_btnstart",
                            "txt_menu_best_caption", "btn_board_inter_caption",
                            "btn_board_arab_caption", "txtchknet_head",   "txtchknet",
                            "txtbtnrecheck",      "txtbtnout"};
  // English is checked before and after Arabic, so a caption that changes only one way is caught.
  Harness h;
  h.frames(1);
  for (const char* c : captions) EXPECT_FALSE(holds_arabic_letter(h.text(c))) << c;
  h.press("btn_lang_ara");
  for (const char* c : captions) EXPECT_TRUE(holds_arabic_letter(h.text(c))) << c << ": " << h.text(c);
  h.press("btn_lang_eng");
  for (const char* c : captions) EXPECT_FALSE(holds_arabic_letter(h.text(c))) << c << ": " << h.text(c);
  // The languages' own names stay as they are.
  EXPECT_EQ(h.text("btn_lang_eng_caption"), "English");
  EXPECT_EQ(h.text("btn_lang_ara_caption"), "العربية");
}

// The caption depends on the is_saved flag and the language alone; no match needs to be in the
// store.
TEST(MainMenu, TheStartControlSaysWhenASavedMatchWillContinue) {
  const struct {
    int is_saved;
    const char* language;
    const char* caption;
  } cases[] = {
      {0, "eng", "Play"},
      {1, "eng", "Continue match"},
      {0, "ara", "العب"},
      {1, "ara", "تابع المباراة"},
  };
  for (const auto& c : cases) {
    // A new harness for each row, because the values must be in the store before the menu's first
    // frame.
    Harness h;
    h.store.set_int("is_saved", c.is_saved);
    h.store.set_text("Language_Code", c.language);
    h.frames(1);
    EXPECT_EQ(h.text("txt_btnstart"), c.caption) << c.is_saved << " " << c.language;
  }
}

// A run ended by a signal whose match the store would not keep left its reason for this start:
// the menu says once, in the interface language, that the last moments were lost and why, beside
// the other notice when there is one.
TEST(MainMenu, SaysOnceThatTheLastRunsLastMomentsCouldNotBeKept) {
  const struct {
    StoreProblem problem;
    const char* language;
    bool set_aside;
    const char* told;
  } cases[] = {
      {StoreProblem::DiskFull, "eng", false,
       "When the game was last closed, its last moments could not be kept: the disk is full."},
      {StoreProblem::Busy, "eng", false,
       "When the game was last closed, its last moments could not be kept: another program is using the "
       "game's file."},
      {StoreProblem::Failed, "ara", false, "أغلقت اللعبة دون حفظ آخر لحظات المباراة: تعذرت الكتابة في ملف اللعبة."},
      {StoreProblem::ReadOnly, "eng", true,
       "The game's file could not be read, so a new one was started. The old file is kept as:\n/d/old\n\n"
       "When the game was last closed, its last moments could not be kept: the game's file cannot be "
       "written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    // The reason is stored as the number of its StoreProblem value; 0 stands for nothing to tell.
    h.store.set_int(kUnkeptAtExitKey, static_cast<std::int32_t>(c.problem));
    if (c.set_aside) h.store.set_moved_aside("/d/old");
    h.frames(1);
    EXPECT_TRUE(h.shown("txt_menu_notice"));
    EXPECT_EQ(h.text("txt_menu_notice"), c.told);
    // The menu clears the reason once it has shown it. With -1 as the fallback, a removed key
    // would not pass for a cleared one.
    EXPECT_EQ(h.store.get_int(kUnkeptAtExitKey, -1), 0);
    // Goes into a match and back to the menu in the same run: neither notice may return, including
    // the one about the file set aside.
    h.start_match();
    h.app->load_screen(kMainMenuScreen);
    h.frames(1);
    EXPECT_FALSE(h.shown("txt_menu_notice")) << "told once";
  }
}

}  // namespace
}  // namespace souk
