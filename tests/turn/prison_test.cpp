// Prison: landing there ends the turn; every rotation then ends in the prison dialog until the
// fine is paid, even into debt.
#include "screen/scene.h"

#include <string>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// With all five computer seats playing, a pass takes 0.2 s plus five times 0.24 s (two frames and
// a 0.2 s pause), 1.4 s in all.
constexpr double kRotation = 3.0;  // comfortably longer than a pass through five seats

// Square 15 and a queued roll of 4 put the person on square 19, the prison. The roll has to be
// queued before the press that uses it.
void land_in_prison(Harness& h) {
  h.game().player_pos[0] = 15;
  h.random.queue(4);
  h.press("btn_play");
}

TEST(Prison, LandingSetsTheFlagAndPassesTheTurnWithoutAFine) {
  Harness h;
  h.start_match();
  land_in_prison(h);
  EXPECT_TRUE(h.game().seats[0].in_prison);
  // Still the starting money: the fine is taken by btn_prisonleave, not by the landing.
  EXPECT_EQ(h.game().PlayerMoney[0], 300);
  EXPECT_EQ(h.text("txt_mymoney"), "300");
  // The rotation began in the same frame.
  EXPECT_TRUE(h.shown("waitpanel"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  EXPECT_FALSE(h.shown("img_mask_rand"));
  EXPECT_FALSE(h.shown("prisonpanel"));
  EXPECT_FALSE(h.shown("CountryDialogPanel"));

  // Five computer rolls happen in this wait; with the person's own they make the six dice sounds
  // counted below.
  h.wait(kRotation);
  EXPECT_TRUE(h.shown("prisonpanel"));
  EXPECT_TRUE(h.shown("waitpanel"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  EXPECT_EQ(h.text("prisontxt"), "You are in prison");
  EXPECT_EQ(h.text("prisonbtnleave"), "Exit prison and Pay");
  EXPECT_EQ(h.text("prisonbtnlose"), "Stay and Lose");
  // The computer seats played as usual.
  EXPECT_EQ(h.recorder->matching("sound dice_soundObj").size(), 6u);
}

TEST(Prison, PayingTheFineLeavesEvenIntoDebt) {
  // The fine is 200: 150 - 200 = -50 and 1000 - 200 = 800.
  for (const auto& [money, after] : {std::pair{150, -50}, std::pair{1000, 800}}) {
    SCOPED_TRACE(money);
    Harness h;
    h.start_match();
    land_in_prison(h);
    h.wait(kRotation);
    // Set after the rotation and right before the press, so the fine alone decides the expected
    // sum.
    h.game().PlayerMoney[0] = money;
    h.press("btn_prisonleave");
    EXPECT_FALSE(h.game().seats[0].in_prison);
    EXPECT_EQ(h.game().PlayerMoney[0], after);
    EXPECT_EQ(h.text("txt_mymoney"), std::to_string(after));
    EXPECT_FALSE(h.shown("prisonpanel"));
    EXPECT_FALSE(h.shown("waitpanel"));
    EXPECT_TRUE(h.shown("PlayPanel"));
  }
}

TEST(Prison, AfterPayingTheNextRotationEndsInThePlayPanel) {
  Harness h;
  h.start_match();
  land_in_prison(h);
  h.wait(kRotation);
  h.game().PlayerMoney[0] = 1000;
  h.press("btn_prisonleave");
  // Passing directly, without a roll, keeps a landing from touching the money, so 800 below shows
  // the fine was taken once.
  h.scene().Pass_the_turn();
  h.wait(kRotation);
  EXPECT_FALSE(h.shown("prisonpanel"));
  EXPECT_TRUE(h.shown("PlayPanel"));
  EXPECT_EQ(h.game().PlayerMoney[0], 800);
}

TEST(Prison, DialogSpeaksTheInterfaceLanguage) {
  Harness h;
  // Letter case does not matter: "Ara" selects the Arabic texts too.
  h.store.set_text("Language_Code", "Ara");
  h.start_match();
  land_in_prison(h);
  h.wait(kRotation);
  EXPECT_TRUE(h.shown("prisonpanel"));
  EXPECT_EQ(h.text("prisontxt"), "أنت فى السجن");
  EXPECT_EQ(h.text("prisonbtnleave"), "إدفع الغرامة واخرج من السجن");
  EXPECT_EQ(h.text("prisonbtnlose"), "اخرج من اللعبة");
  EXPECT_TRUE(h.take_log().empty());
}

}  // namespace
}  // namespace souk
