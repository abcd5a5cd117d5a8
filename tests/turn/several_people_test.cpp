// Several people at one device: the hand-off card comes exactly when play passes to a person from
// someone else, every person's turn is a whole turn, a person who gives up leaves the match to
// the others, and the standings end it.
#include <string>
#include <vector>

#include "match/rules.h"
#include "match/table.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;
using testing::next_press_of_a_buyer;

Table named(const char* letters, std::vector<std::string> names) {
  Table t = *table_from_letters(letters);
  for (std::size_t i = 0; i < names.size() && i < t.seats.size(); ++i) t.seats[i].name = names[i];
  return t;
}

// The seats whose turns began, as the match tells them.
struct TurnsBegun : MatchEventListener {
  std::vector<int> seats;
  void on_match_event(const MatchEvent& event) override {
    if (const auto* began = std::get_if<TurnBegan>(&event)) seats.push_back(began->seat);
  }
};

struct HandOffs {
  int cards = 0;            // person's turns that began under the card
  int kept = 0;             // person's turns that began without it (the same person again)
  int before_computer = 0;  // cards up while a computer seat played
  std::vector<std::string> titles;
};

// Plays `steps` presses of a buyer (who takes the card at once), checking after every frame that
// each person's turn begun in it is under the card exactly when the last person to play was
// someone else.
HandOffs play_and_watch(Harness& h, int steps) {
  HandOffs seen;
  TurnsBegun begun;
  h.scene().match_events().add_listener(begun);
  int last_person = 0;
  for (int step = 0; step < steps && !h.shown("result_panel"); ++step) {
    const std::string press = next_press_of_a_buyer(h);
    begun.seats.clear();
    if (press.empty()) h.frames(1);
    else h.press(press);
    const GameManager& gm = h.game();
    for (const int seat : begun.seats) {
      if (!gm.is_person(seat) || gm.is_out(seat)) continue;
      const bool card = h.shown("panel_handoff");
      EXPECT_EQ(card, seat != last_person) << "seat " << seat << " after " << last_person;
      if (card) {
        ++seen.cards;
        seen.titles.push_back(h.text("txt_handoff_title"));
      } else {
        ++seen.kept;
      }
      last_person = seat;
    }
    if (h.shown("panel_handoff") && !gm.is_person(gm.turn.seat)) ++seen.before_computer;
  }
  h.scene().match_events().remove_listener(begun);
  return seen;
}

TEST(SeveralPeople, TheCardComesWhenPlayPassesToAPersonFromSomeoneElse) {
  Harness h;
  h.app->run_choices().next_table = named("pcpc", {"Omar", "", "ليلى"});
  h.start_match();
  ASSERT_TRUE(h.shown("panel_handoff")) << "the first person takes the device at the deal";
  EXPECT_EQ(h.text("txt_handoff_title"), "Omar's turn");
  EXPECT_FALSE(h.scene().decide(Decision{0, DecisionKind::Roll, Choice::Roll})) << "no roll under the card";
  h.press("btn_handoff");
  EXPECT_FALSE(h.shown("panel_handoff"));
  const HandOffs seen = play_and_watch(h, 600);
  EXPECT_GT(seen.cards, 4);
  EXPECT_EQ(seen.before_computer, 0);
  bool to_layla = false;
  for (const auto& title : seen.titles) to_layla = to_layla || title == "ليلى's turn";
  EXPECT_TRUE(to_layla) << "a name in another script stands in the card as typed";
}

TEST(SeveralPeople, ASinglePersonNeverSeesTheCard) {
  for (const char* letters : {"pc", "pcc", "pccccc"}) {
    SCOPED_TRACE(letters);
    Harness h;
    h.app->run_choices().next_table = *table_from_letters(letters);
    h.start_match();
    EXPECT_FALSE(h.shown("panel_handoff"));
    const HandOffs seen = play_and_watch(h, 300);
    EXPECT_EQ(seen.cards, 0);
    EXPECT_GT(seen.kept, 3);
  }
}

// The person at seat 2 gives up: they are out with their cities sold back to the bank, the next
// seats play on, the card takes the device to the remaining person once, and never again.
TEST(SeveralPeople, APersonWhoGivesUpLeavesTheMatchToTheOthers) {
  Harness h;
  h.app->run_choices().next_table = named("pcpc", {"Omar", "", "Sara"});
  h.start_match();
  h.press("btn_handoff");
  // To seat 2's turn.
  for (int step = 0; step < 400 && !(h.game().turn.seat == 2 && h.game().turn.phase == Phase::Rolling); ++step) {
    const std::string press = next_press_of_a_buyer(h);
    if (press.empty()) h.frames(1);
    else h.press(press);
  }
  ASSERT_EQ(h.game().turn.seat, 2);
  h.press("btn_handoff");
  h.game().is_country_sold[7] = true;  // a city of Sara's to go back to the bank
  h.game().CountryOwner[7] = 2;
  h.game().PlayerMoney[2] = -5;
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  EXPECT_TRUE(h.game().is_out(2));
  EXPECT_FALSE(h.game().is_country_sold[7]);
  EXPECT_FALSE(h.shown("result_panel")) << "two seats and a person are still in";
  EXPECT_EQ(h.game().out_order[2], 1);
  h.wait(3.0);
  EXPECT_EQ(h.game().turn.seat, 0) << "seat 3 played, and the turn came back to Omar";
  EXPECT_TRUE(h.shown("panel_handoff")) << "Sara, who played last, hands the device to Omar";
  h.press("btn_handoff");
  const HandOffs seen = play_and_watch(h, 200);
  EXPECT_EQ(seen.cards, 0) << "from now on only Omar and a computer seat play";
}

TEST(SeveralPeople, TheMatchEndsInStandingsWhenOneSeatIsLeft) {
  Harness h;
  h.app->run_choices().next_table = named("pp", {"Omar", "Sara"});
  h.start_match();
  h.press("btn_handoff");
  h.game().PlayerMoney[0] = -5;
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  ASSERT_TRUE(h.shown("result_panel"));
  EXPECT_EQ(h.game().turn.phase, Phase::Over);
  EXPECT_EQ(h.text("txt_result"), "Sara wins!\n1. Sara : " + std::to_string(h.game().PlayerMoney[1]) +
                                      "\n2. Omar : -5\n");
}

// Plays the buyer's presses until the hand-off card comes up (the card is left for the test).
void play_to_the_card(Harness& h, int steps = 600) {
  for (int step = 0; step < steps && !h.shown("panel_handoff") && !h.shown("result_panel"); ++step) {
    const std::string press = next_press_of_a_buyer(h);
    if (press.empty()) h.frames(1);
    else h.press(press);
  }
}

// Sara leaves her seat to the computer from the exit dialog: the computer plays it at once, its
// next turns open on a card that offers it back, "Let the computer play" goes on without her,
// the card itself gives it back, and a continued match remembers the seat was handed.
TEST(SeveralPeople, ASeatHandedToTheComputerIsOfferedBackOnItsCard) {
  Harness h;
  h.app->run_choices().next_table = named("ppc", {"Omar", "Sara"});
  h.start_match();
  h.press("btn_handoff");
  h.back();
  EXPECT_FALSE(h.shown("btn_hand_seat")) << "the first seat's person keeps it";
  h.press("btn_stay");
  play_to_the_card(h);
  ASSERT_EQ(h.text("txt_handoff_title"), "Sara's turn");
  EXPECT_FALSE(h.shown("btn_handoff_computer"));
  h.press("btn_handoff");
  h.back();
  ASSERT_TRUE(h.shown("btn_hand_seat"));
  EXPECT_EQ(h.text("txt_hand_seat"), "Let the computer play for me");
  h.press("btn_hand_seat");
  EXPECT_FALSE(h.game().is_person(1));
  EXPECT_TRUE(h.game().table.seats[1].handed);
  EXPECT_TRUE(h.game().several_people()) << "Sara is still at the table";

  // The computer plays Sara's roll, then seat 2; Omar takes the device.
  play_to_the_card(h);
  ASSERT_EQ(h.text("txt_handoff_title"), "Omar's turn");
  EXPECT_NE(h.game().player_pos[1], 0) << "the computer rolled for Sara";
  h.press("btn_handoff");
  play_to_the_card(h);
  ASSERT_EQ(h.text("txt_handoff_title"), "Sara's turn");
  EXPECT_TRUE(h.shown("btn_handoff_computer"));
  EXPECT_EQ(h.text("txt_handoff_ready"), "Tap to take your seat back");
  EXPECT_EQ(h.game().turn.phase, Phase::Passing) << "the rotation waits on the card";

  {
    h.app->keep_match_for_next_start();
    Harness next;
    testing::copy_store(h.store, next.store);
    next.press("btn_start");
    next.wait(2.5);
    EXPECT_TRUE(next.game().table.seats[1].handed);
    EXPECT_TRUE(next.shown("panel_handoff"));
    EXPECT_TRUE(next.shown("btn_handoff_computer")) << "the continued match offers the seat back too";
  }

  h.press("btn_handoff_computer");
  EXPECT_FALSE(h.shown("panel_handoff"));
  const int sara_was_at = h.game().player_pos[1];
  play_to_the_card(h);  // the computer plays on; Omar's turn comes under no card (he played last)
  for (int step = 0; step < 600 && !(h.shown("panel_handoff") && h.text("txt_handoff_title") == "Sara's turn"); ++step) {
    const std::string press = next_press_of_a_buyer(h);
    if (press == "btn_handoff") break;
    if (press.empty()) h.frames(1);
    else h.press(press);
  }
  EXPECT_NE(h.game().player_pos[1], sara_was_at) << "the computer played Sara's turn";
  ASSERT_TRUE(h.shown("panel_handoff"));
  ASSERT_EQ(h.text("txt_handoff_title"), "Sara's turn");
  h.press("btn_handoff");
  EXPECT_TRUE(h.game().is_person(1)) << "the card gave the seat back";
  EXPECT_FALSE(h.game().table.seats[1].handed);
  EXPECT_EQ(h.game().turn.seat, 1);
  EXPECT_EQ(h.game().turn.phase, Phase::Rolling);
  EXPECT_FALSE(h.shown("panel_handoff")) << "no second card for the seat just taken back";
}

}  // namespace
}  // namespace souk
