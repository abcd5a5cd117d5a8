// The end of a match: drop-outs and the win, the loss, the result panel, high score, restart.
#include "screen/scene.h"

#include <algorithm>

#include "screen/result_panel.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

class MatchEnd : public ::testing::Test {
 protected:
  // The seat count includes the human, so 2 means one opponent. Count and language are set before
  // start_match, which deals the match from them.
  void start(int seats, const char* language = "eng") {
    h.store.set_text("Language_Code", language);
    h.game().number_of_players_1_6 = seats;
    h.start_match();
    h.take_log();
  }
  Harness h;
};

TEST_F(MatchEnd, HumanWinsWhenTheLastComputerSeatDropsOut) {
  for (const int seats : {2, 6}) {
    Harness t;
    t.game().number_of_players_1_6 = seats;
    t.start_match();
    t.game().PlayerScore[0] = 3000;
    for (int seat = 1; seat < seats - 1; ++seat) {
      t.scene().Ai_player_lost(seat);
      EXPECT_FALSE(t.shown("result_panel")) << seats << " seats, seat " << seat << " out";
    }
    t.scene().Ai_player_lost(seats - 1);
    EXPECT_EQ(t.scene().Lost_players_nu, seats - 1);
    EXPECT_TRUE(t.shown("result_panel")) << seats << " seats";
    EXPECT_EQ(t.text("txt_result"), "You Win!");
    EXPECT_EQ(t.store.get_int("HighScore", -1), 3000);
    for (int seat = 1; seat < seats; ++seat) EXPECT_TRUE(t.game().seats[seat].out);
  }
}

TEST_F(MatchEnd, DropOutIsToastedForThreeSeconds) {
  start(6);
  h.scene().Ai_player_lost(4);
  EXPECT_EQ(h.text("txttoast"), "Player 4 Lost");
  // Stops one frame before the toast's 3 seconds are over, then the last frame must hide it.
  h.wait(3.0 - 0.02);
  EXPECT_TRUE(h.shown("taostpanel"));
  h.frames(1);
  EXPECT_FALSE(h.shown("taostpanel"));
}

TEST_F(MatchEnd, ASeatAlreadyOutIsNotCountedAgain) {
  start(3);
  h.scene().Ai_player_lost(1);
  // Lets the first toast run out, so a toast seen after the repeated call could only be a new one.
  h.wait(3.0);
  h.scene().Ai_player_lost(1);
  EXPECT_EQ(h.scene().Lost_players_nu, 1);
  // With three seats two drop-outs mean a win, so counting seat 1 twice would end the match while
  // seat 2 is still in it.
  EXPECT_FALSE(h.shown("result_panel")) << "seat 2 still plays";
  EXPECT_FALSE(h.shown("taostpanel"));
  EXPECT_EQ(h.recorder->matching("text txttoast Player 1 Lost").size(), 1u);

  h.scene().Ai_player_lost(2);
  EXPECT_TRUE(h.shown("result_panel"));
  // A repeat after the win must leave the result alone: the count stays at 2 and the text is
  // written once.
  h.scene().Ai_player_lost(2);
  EXPECT_EQ(h.scene().Lost_players_nu, 2);
  EXPECT_EQ(h.recorder->matching("text txt_result").size(), 1u) << "one win only";
}

TEST_F(MatchEnd, ResultTextsFollowTheInterfaceLanguage) {
  const struct {
    const char* code;
    const char* win;
    const char* loss_heading;
  } cases[] = {
      {"eng", "You Win!", "You Lost!\n"},
      {"ARA", "مبروك الفوز", "لقد خسرت\n"},
      {"ara", "مبروك الفوز", "لقد خسرت\n"},
      {"fr", "You Win!", "You Lost!\n"},
  };
  for (const auto& c : cases) {
    Harness t;
    t.store.set_text("Language_Code", c.code);
    t.game().number_of_players_1_6 = 4;
    t.start_match();
    t.game().PlayerMoney[1] = -40;
    t.game().seats[1].out = true;  // dropped out, still listed with its last money
    t.game().PlayerMoney[2] = 510;
    t.game().PlayerMoney[3] = 0;
    t.scene().result_panel().Loss_action();
    EXPECT_TRUE(t.shown("result_panel"));
    EXPECT_EQ(t.text("txt_result"),
              std::string(c.loss_heading) + "Player 1 : -40\nPlayer 2 : 510\nPlayer 3 : 0\n")
        << c.code;
    EXPECT_TRUE(t.take_log().empty()) << c.code;
    // A result stands once given, so the win is shown by a match of its own.
    Harness w;
    w.store.set_text("Language_Code", c.code);
    w.start_match();
    w.scene().result_panel().win_action();
    EXPECT_EQ(w.text("txt_result"), c.win) << c.code;
    EXPECT_TRUE(w.take_log().empty()) << c.code;
  }
}

// The human gives up while the last computer seat is still selling off its debt: that seat then
// drops out, and the loss must stay on the panel instead of turning into a win.
TEST_F(MatchEnd, ALossStandsWhenTheLastSeatDropsOutAfterwards) {
  start(2);
  GameManager& gm = h.game();
  gm.PlayerScore[0] = 700;
  gm.PlayerMoney[1] = -100000;  // no city of its could cover this
  gm.is_country_sold[1] = true;
  gm.CountryOwner[1] = 1;
  h.scene().start_liquidation(1);
  ASSERT_TRUE(h.scene().liquidation_running(1));
  h.scene().sell_panel().force_lose_Action();
  const std::string loss = h.text("txt_result");
  ASSERT_EQ(loss.rfind("You Lost!\n", 0), 0u) << loss;
  h.wait(2.0);
  ASSERT_FALSE(h.scene().liquidation_running(1));
  EXPECT_TRUE(gm.seats[1].out) << "the seat did drop out";
  EXPECT_EQ(h.scene().Lost_players_nu, 1);
  EXPECT_EQ(h.text("txt_result"), loss);
  EXPECT_TRUE(h.shown("result_panel"));
  EXPECT_TRUE(h.scene().result_panel().result_given());
  EXPECT_EQ(h.store.get_int("HighScore", 0), 700);
}

// And the other way round: a give-up that arrives once the match is won (the forced payment
// still open beneath the result) changes nothing of the win.
TEST_F(MatchEnd, AWinStandsWhenAGiveUpComesAfterIt) {
  start(2);
  GameManager& gm = h.game();
  gm.PlayerScore[0] = 900;
  gm.PlayerMoney[1] = -100000;
  h.scene().start_liquidation(1);
  h.wait(1.0);
  ASSERT_TRUE(gm.seats[1].out);
  ASSERT_EQ(h.text("txt_result"), "You Win!");
  EXPECT_EQ(gm.turn.phase, Phase::Over);
  h.scene().result_panel().Loss_action();
  h.scene().sell_panel().force_lose_Action();
  EXPECT_EQ(h.text("txt_result"), "You Win!");
  EXPECT_EQ(gm.turn.phase, Phase::Over);
  EXPECT_EQ(h.store.get_int("HighScore", 0), 900);
  EXPECT_EQ(std::count(h.audio.played.begin(), h.audio.played.end(), "sfx/loss"), 0) << "no loss sound after the win";
  EXPECT_EQ(std::count(h.audio.played.begin(), h.audio.played.end(), "sfx/win"), 1);
}

// A best score the store would not keep is told on the result panel, in the interface language;
// the stored best stays as it was.
TEST_F(MatchEnd, BestScoreTheStoreRefusedIsTold) {
  const struct {
    const char* language;
    const char* told;
  } cases[] = {
      {"eng", "The best score was not stored: the disk is full."},
      {"ara", "لم تحفظ أفضل نتيجة: القرص ممتلئ."},
  };
  for (const auto& c : cases) {
    Harness t;
    t.store.set_text("Language_Code", c.language);
    // Written before the store starts to refuse, so there is an older best score that has to
    // survive.
    t.store.set_int("HighScore", 500);
    t.game().number_of_players_1_6 = 2;
    t.start_match();
    t.store.refuse_writes(StoreProblem::DiskFull);
    // Above 500, because a score that beats nothing would not be written and no refusal could
    // arise.
    t.game().PlayerScore[0] = 9000;
    t.scene().Ai_player_lost(1);
    // The message is looked for after one frame, and the same frame is given to the good case
    // below so that both are judged alike.
    t.frames(1);
    EXPECT_TRUE(t.shown("result_panel")) << c.language;
    EXPECT_TRUE(t.shown("txt_score_problem")) << c.language;
    EXPECT_EQ(t.text("txt_score_problem"), c.told);
    EXPECT_EQ(t.store.get_int("HighScore", 0), 500);
  }
  // Kept: nothing is said.
  start(2);
  h.game().PlayerScore[0] = 9000;
  h.scene().Ai_player_lost(1);
  h.frames(1);
  EXPECT_FALSE(h.shown("txt_score_problem"));
  EXPECT_EQ(h.store.get_int("HighScore", 0), 9000);
}

// A best score stored as a text or a real number by hand still counts: a lower score must not
// replace it. Only a value that is no number at all is damage, logged, and then replaced.
TEST_F(MatchEnd, BestScoreOfAnotherTypeIsReadAsItsNumber) {
  // Stored value, the match's score, what the store holds afterwards, and whether a complaint is
  // logged. "5000" beats 4000 and stays a text; 6000 replaces it by an integer. "-12" is a valid
  // number that 0 beats. "lots" and "5000 " with its trailing space are no numbers, so a score of
  // 10 replaces them.
  const struct {
    StoreValue stored;
    std::int32_t final_score;
    StoreValue after;
    bool logged;
  } cases[] = {
      {std::string("5000"), 4000, std::string("5000"), false},
      {std::string("5000"), 6000, std::int32_t{6000}, false},
      {std::string("-12"), 0, std::int32_t{0}, false},
      {std::string("lots"), 10, std::int32_t{10}, true},
      {std::string("5000 "), 10, std::int32_t{10}, true},
  };
  for (const auto& c : cases) {
    Harness t;
    // Connects the store to the harness's log, where its complaints can be read.
    t.store.log = &t.log;
    // Writes the value with the type it has in the table, which set_int could not do for a text.
    t.store.write_group({{"HighScore", c.stored}});
    t.game().number_of_players_1_6 = 2;
    t.start_match();
    // Empties the log after start-up, so the lines checked below come from the end of the match.
    t.take_log();
    t.game().PlayerScore[0] = c.final_score;
    t.scene().Ai_player_lost(1);
    // Compares type as well as value: a text "5000" is not equal to the integer 5000.
    EXPECT_EQ(t.store.find("HighScore"), c.after) << c.final_score;
    EXPECT_EQ(!t.take_log().empty(), c.logged) << c.final_score;
  }
}

TEST_F(MatchEnd, ResultPanelCaptionsFollowTheInterfaceLanguage) {
  const struct {
    const char* code;
    const char* exit;
    const char* restart;
  } cases[] = {{"eng", "Exit", "Restart"}, {"Ara", "خروج", "اللعب مرة اخرى"}};
  for (const auto& c : cases) {
    Harness t;
    t.store.set_text("Language_Code", c.code);
    t.start_match();
    t.scene().result_panel().load_result_panel("done");
    EXPECT_EQ(t.text("txtresult_exit"), c.exit) << c.code;
    EXPECT_EQ(t.text("txtresult_restart"), c.restart) << c.code;
    EXPECT_EQ(t.text("txt_result"), "done") << c.code;
    EXPECT_TRUE(t.shown("result_panel")) << c.code;
  }
}

TEST_F(MatchEnd, HighScoreIsKeptOnlyWhenBeaten) {
  const struct {
    std::optional<std::int32_t> stored;
    std::int32_t score;
    std::optional<std::int32_t> after;
  } cases[] = {
      {5000, 5000, 5000}, {5000, 6000, 6000}, {5000, 4000, 5000},
      {std::nullopt, 0, std::nullopt}, {std::nullopt, 1000, 1000},
  };
  for (const auto& c : cases) {
    Harness t;
    if (c.stored) t.store.set_int("HighScore", *c.stored);
    t.start_match();
    t.game().PlayerScore[0] = c.score;
    t.scene().result_panel().Loss_action();
    const auto kept = t.store.find("HighScore");
    if (c.after) {
      ASSERT_TRUE(kept.has_value()) << c.score;
      EXPECT_EQ(std::get<std::int32_t>(*kept), *c.after) << c.score;
    } else {
      EXPECT_FALSE(kept.has_value()) << "a score of 0 beats no missing high score";
    }
    EXPECT_EQ(t.text("txt_highscore"), std::to_string(c.stored.value_or(0)))
        << "the label keeps the value read at start-up";
  }
}

TEST_F(MatchEnd, RestartDealsAFreshMatch) {
  start(6);
  h.store.set_int("is_saved", 1);
  h.game().PlayerMoney[0] = -70;
  h.game().is_country_sold[5] = true;
  h.game().CountryOwner[5] = 0;
  h.game().seats[2].out = true;
  h.scene().Ai_player_lost(3);
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  ASSERT_TRUE(h.shown("result_panel"));
  h.press("btn_result_restart");
  EXPECT_EQ(h.store.get_int("is_saved", -1), 0);
  h.wait(0.2);
  EXPECT_EQ(h.app->current_screen(), kGameScreen);
  EXPECT_FALSE(h.shown("result_panel"));
  EXPECT_EQ(h.scene().Lost_players_nu, 0);
  EXPECT_EQ(h.game().PlayerMoney[0], 300);
  EXPECT_EQ(h.text("txt_mymoney"), "300");
  EXPECT_FALSE(h.game().is_country_sold[5]);
  EXPECT_FALSE(h.game().seats[2].out);
  EXPECT_FALSE(h.game().seats[3].out);
}

}  // namespace
}  // namespace souk
