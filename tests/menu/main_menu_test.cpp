#include "menu/main_menu.h"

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

TEST(MainMenu, BoardChoiceGoesBothWaysWithinOneProcess) {
  Harness h;
  h.press("btn_board_arab");
  EXPECT_EQ(h.store.get_int("is_arab_mode", -1), 1);
  h.start_match();
  EXPECT_EQ(h.element("imgs[1]").picture(), h.scene().arab_country_Sprites[1]);

  h.scene().exit_action();
  h.frames(1);
  h.press("btn_board_inter");
  EXPECT_EQ(h.store.get_int("is_arab_mode", -1), 0);
  EXPECT_TRUE(h.shown("sel_board_inter"));
  h.start_match();
  EXPECT_FALSE(h.game().is_arab_mode);
  EXPECT_EQ(h.element("imgs[1]").picture(), h.scene().inter_country_Sprites[1]);
}

}  // namespace
}  // namespace souk
