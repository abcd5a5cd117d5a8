// The turn rotation: after the human's turn, every computer seat still in the match plays once,
// in seat order, and the turn comes back to the human (or to the prison dialog).
#include <string>

#include "screen/city_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"

namespace souk {

namespace {

constexpr float kSeatPauseSeconds = 0.2f;

std::string turn_caption(int seat, bool arabic) {
  return (arabic ? " دور اللاعب رقم" : "Turn Player ") + std::to_string(seat);
}

}  // namespace

void Scene::Pass_the_turn() { routines_.start(co_Pass_the_turn()); }

void Scene::resume_turn() {
  GameManager& gm = game();
  const Turn turn = gm.turn;
  for (int seat = 1; seat < gm.number_of_players_1_6 && seat < kSeats; ++seat)
    if (!gm.is_out(seat) && gm.PlayerMoney[static_cast<std::size_t>(seat)] < 1) start_liquidation(seat);
  switch (turn.phase) {
    case Phase::Rolling: break;
    case Phase::Deciding:
      if (turn.pending.kind == DecisionKind::BuyOrPass) {
        city_dialog().open_country_dialog_action(turn.seat, turn.pending.square);
      } else {
        show_luck_panel(turn.pending.square, turn.pending.amount, turn.pending.tax);
        luckpanel->show();
      }
      break;
    case Phase::InPrison:
      waitpanel->show();
      PlayPanel->hide();
      prison_dialog().Show_myInprison_dialog();
      break;
    case Phase::Passing: routines_.start(co_Pass_the_turn(turn.next_seat)); break;
    case Phase::Paying:
    case Phase::Over: break;
  }
  if (turn.debt) sell_panel().no_money_sell_something_me();
}

void Scene::show_myturn_dialog() {
  waitpanel->hide();
  PlayPanel->show();
}

Routine Scene::co_Pass_the_turn(int first_seat) {
  // A continued rotation is the same rotation, already begun. A new one is kept at once: the
  // person's turn is over, and a crash in the rotation must not hand the person the roll again.
  if (game().turn.phase != Phase::Passing) {
    begin_passing(game().turn);
    keep_as_play_goes_on();
  }
  game().turn.next_seat = first_seat;
  waitpanel->show();
  PlayPanel->hide();
  img_mask_rand->hide();
  city_dialog().close();
  if (luckpanel->shown()) luckpanel->hide();
  co_await pause_seconds(kSeatPauseSeconds * services_.prefs.pause_scale());

  const bool arabic = arabic_interface();
  // The seat count is read afresh for every seat; a count beyond the six seats there are can
  // only come from a damaged save and stops at the last seat.
  for (int seat = first_seat; seat < game().number_of_players_1_6 && seat < kSeats; ++seat) {
    seat_plays(game().turn, seat);
    Update_UI(txt_roulo, turn_caption(seat, arabic));
    match_events_.emit(TurnBegan{seat});
    if (!game().is_out(seat)) {
      const RoutineId turn = routines_.start(A_player_ACTION(seat));
      co_await until_ended(turn);
    }
    seat_played(game().turn, seat);
    co_await pause_seconds(kSeatPauseSeconds * services_.prefs.pause_scale());
  }

  open_intrastitial_ad();
  // The turn is the person's before anyone hears that it began: what is kept then is the person's
  // turn, not the end of a rotation to be played again.
  const bool held = game().seats[0].in_prison;
  if (held) await_fine(game().turn, 0);
  else await_roll(game().turn, 0);
  match_events_.emit(TurnBegan{0});
  if (held) prison_dialog().Show_myInprison_dialog();
  else show_myturn_dialog();
}

}  // namespace souk
