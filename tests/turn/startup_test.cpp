// Opening the game screen: captions, board pictures, and the new match.
#include "screen/scene.h"

#include "screen/result_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// With nothing stored, the deal fills all six seats: seat 0 shows in the "my" labels, and the five
// indexed rows belong to the seats after it.
TEST(StartUp, NewMatchIsDealtAndShown) {
  Harness h;
  h.start_match();
  EXPECT_FALSE(h.shown("loadingpanel"));
  EXPECT_EQ(h.text("txt_mymoney"), "300");
  EXPECT_EQ(h.text("txt_myassets"), "100");
  EXPECT_EQ(h.text("txt_myscore"), "0");
  EXPECT_EQ(h.text("txtOil"), "10");
  EXPECT_EQ(h.text("txt_highscore"), "0");
  // Row s belongs to seat s + 1, so rows 0 to 4 cover seats 1 to 5; the last line checks seat 5 in
  // the match itself.
  for (int s = 0; s < 5; ++s) {
    const std::string i = "[" + std::to_string(s) + "]";
    EXPECT_EQ(h.text("txt_playersMoney" + i), "300");
    EXPECT_EQ(h.text("txt_playersAssets" + i), "100");
    EXPECT_TRUE(h.shown("txt_playersMoney" + i));
    EXPECT_TRUE(h.shown("imgs_of_players" + i));
  }
  EXPECT_TRUE(h.shown("PlayPanel"));
  EXPECT_EQ(h.game().Oil, 10);
  EXPECT_EQ(h.game().PlayerMoney[5], 300);
}

TEST(StartUp, LoadingPanelGoesAFifthOfASecondAfterTheScreenOpensOnANewMatch) {
  Harness h;
  h.press("btn_start");
  const auto opened = h.now();
  EXPECT_TRUE(h.shown("loadingpanel"));
  // 0.08 s is waited and the panel must still be up; the single frame after it adds 0.02 s and
  // must take it down, at 0.1 s from the press. A change of the harness's frame length breaks this
  // sum.
  h.wait(0.1 - 0.02);
  EXPECT_TRUE(h.shown("loadingpanel"));
  h.frames(1);
  EXPECT_FALSE(h.shown("loadingpanel"));
  EXPECT_NEAR(h.now() - opened, 0.1, 1e-9);
}

struct CaptionCase {
  const char* code;
  const char* play;
  const char* revenue;
  const char* watch;
};

// The code matches in either case but only as a whole: "ARA" and "Ara" give Arabic, while "ar" and
// "arabic" fall back to English, as does no code at all.
TEST(StartUp, CaptionsFollowTheStoredLanguage) {
  const CaptionCase cases[] = {
      {"ARA", "إلعب", "عائد الشهرى", "مشاهدة اعلان وتخطى"},
      {"Ara", "إلعب", "عائد الشهرى", "مشاهدة اعلان وتخطى"},
      {"ar", "Play", "Revenue Per Month", "Watch Ad to skip"},
      {"arabic", "Play", "Revenue Per Month", "Watch Ad to skip"},
      {nullptr, "Play", "Revenue Per Month", "Watch Ad to skip"},
  };
  for (const auto& c : cases) {
    Harness h;
    // A null code leaves the key unset, which is different from storing an empty text.
    if (c.code) h.store.set_text("Language_Code", c.code);
    h.start_match();
    EXPECT_EQ(h.text("txtbtnplay"), c.play) << (c.code ? c.code : "(none)");
    EXPECT_EQ(h.text("cou_txtheadrevenue"), c.revenue);
    EXPECT_EQ(h.text("txt_btnwatchad_force"), c.watch);
    // Falling back to English must stay silent, so an unknown code logs nothing.
    EXPECT_TRUE(h.take_log().empty());
  }
}

TEST(StartUp, BoardPicturesFollowTheStoredBoardMode) {
  Harness h;
  h.start_match();
  const auto& inter = h.element("imgs[5]").picture();
  EXPECT_EQ(inter, h.scene().inter_country_Sprites[5]);

  // A fresh harness, because a match already opened keeps its board mode, as the next test shows.
  Harness arab;
  arab.store.set_int("is_arab_mode", 1);
  arab.start_match();
  EXPECT_TRUE(arab.game().is_arab_mode);
  for (int k = 0; k < 26; ++k)
    EXPECT_EQ(arab.element("imgs[" + std::to_string(k) + "]").picture(),
              arab.scene().arab_country_Sprites[k]);
}

TEST(StartUp, ArabBoardStaysForTheRestOfTheProcess) {
  Harness h;
  h.store.set_int("is_arab_mode", 1);
  h.start_match();
  // Stored before the restart, so the reopened screen meets a 0 and must still keep the Arab
  // board.
  h.store.set_int("is_arab_mode", 0);
  h.scene().result_panel().Restart();
  h.wait(0.2);
  EXPECT_TRUE(h.game().is_arab_mode);
  EXPECT_EQ(h.element("imgs[1]").picture(), h.scene().arab_country_Sprites[1]);
}

TEST(StartUp, OnlyASavedFlagOfExactlyOneContinues) {
  for (int flag : {0, 2, -1}) {
    Harness h;
    h.store.set_int("is_saved", flag);
    // 5 differs from the dealt 300, so finding 300 afterwards proves that a new deal overwrote it.
    h.game().PlayerMoney[0] = 5;
    h.start_match();
    EXPECT_EQ(h.game().PlayerMoney[0], 300) << flag;
    EXPECT_FALSE(h.shown("loadingpanel"));
  }
  Harness h;
  h.store.set_int("is_saved", 1);
  // The flag alone is not enough to continue: without a seat count the save counts as damaged.
  h.store.set_int("number_of_players", 6);
  h.start_match();
  EXPECT_TRUE(h.shown("loadingpanel"));  // up for 2 s after the loader
  h.wait(2.0);
  EXPECT_FALSE(h.shown("loadingpanel"));
}

TEST(StartUp, ADamagedSaveDealsANewMatchWithoutTheContinuePause) {
  Harness h;
  h.store.set_int("is_saved", 1);  // and no seat count: damaged
  h.start_match();
  EXPECT_FALSE(h.shown("loadingpanel"));
  EXPECT_EQ(h.text("txt_mymoney"), "300");
}

// The leftovers are set before the start. Seat 4 lies outside the three seats kept, so its 999
// becomes 0, not 300.
TEST(StartUp, NewMatchReplacesWhatTheLastMatchLeftButKeepsTheSeatCount) {
  Harness h;
  h.game().number_of_players_1_6 = 3;
  h.game().PlayerMoney[4] = 999;
  h.game().is_country_sold[7] = true;
  h.game().seats[2].out = true;
  h.start_match();
  EXPECT_EQ(h.game().number_of_players_1_6, 3);
  EXPECT_EQ(h.game().PlayerMoney[4], 0);
  EXPECT_FALSE(h.game().is_country_sold[7]);
  EXPECT_FALSE(h.game().seats[2].out);
  // Three seats are 0 to 2, so row 1 (seat 2) is the last one shown.
  EXPECT_TRUE(h.shown("txt_playersMoney[1]"));
  EXPECT_FALSE(h.shown("txt_playersMoney[2]"));  // seat 3 does not take part
  EXPECT_FALSE(h.shown("imgs_of_players[4]"));
}

}  // namespace
}  // namespace souk
