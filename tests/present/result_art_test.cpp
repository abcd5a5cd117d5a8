#include "present/result_art.h"

#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// The result panel's picture tells the end: the trophy when the last computer seat drops out,
// the loss's own picture when the person gives up, whatever showed before (a restart after a
// win, then a loss).
TEST(ResultArt, TheWinShowsTheTrophyAndTheLossItsOwnPicture) {
  Harness h;
  h.game().number_of_players_1_6 = 3;
  h.start_match();
  h.scene().Ai_player_lost(1);
  h.scene().Ai_player_lost(2);
  ASSERT_TRUE(h.shown("result_panel"));
  EXPECT_EQ(h.element("result_art").picture(), "art/result");

  h.press("btn_result_restart");
  h.wait(0.2);
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  ASSERT_TRUE(h.shown("result_panel"));
  EXPECT_EQ(h.element("result_art").picture(), "art/loss");
}

TEST(ResultArt, AGiveUpWithSomeSeatsStillInIsALoss) {
  Harness h;
  h.game().number_of_players_1_6 = 6;
  h.start_match();
  h.scene().Ai_player_lost(3);  // one seat out of five
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  ASSERT_TRUE(h.shown("result_panel"));
  EXPECT_EQ(h.element("result_art").picture(), "art/loss");
}

}  // namespace
}  // namespace souk
