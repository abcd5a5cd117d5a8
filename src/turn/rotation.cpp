// The turn rotation: after the human's turn, every computer seat still in the match plays once,
// in seat order, and the turn comes back to the human (or to the prison dialog).
#include <string>

#include "screen/city_dialog.h"
#include "screen/scene.h"

namespace souk {

namespace {

constexpr float kSeatPauseSeconds = 0.2f;

std::string turn_caption(int seat, bool arabic) {
  return (arabic ? " دور اللاعب رقم" : "Turn Player ") + std::to_string(seat);
}

}  // namespace

void Scene::Pass_the_turn() { routines_.start(co_Pass_the_turn()); }

void Scene::show_myturn_dialog() {
  waitpanel->hide();
  PlayPanel->show();
}

Routine Scene::co_Pass_the_turn() {
  waitpanel->show();
  PlayPanel->hide();
  img_mask_rand->hide();
  city_dialog().close();
  if (luckpanel->shown()) luckpanel->hide();
  co_await pause_seconds(kSeatPauseSeconds);

  const bool arabic = arabic_interface();
  // The seat count is read afresh for every seat; a count beyond the six seats there are can
  // only come from a damaged save and stops at the last seat.
  for (int seat = 1; seat < game().number_of_players_1_6 && seat < kSeats; ++seat) {
    Update_UI(txt_roulo, turn_caption(seat, arabic));
    match_events_.emit(TurnBegan{seat});
    if (!game().is_out(seat)) {
      const RoutineId turn = routines_.start(A_player_ACTION(seat));
      co_await until_ended(turn);
    }
    co_await pause_seconds(kSeatPauseSeconds);
  }

  open_intrastitial_ad();
  match_events_.emit(TurnBegan{0});
  if (game().seats[0].in_prison) {
    Show_myInprison_dialog();
  } else {
    show_myturn_dialog();
  }
}

}  // namespace souk
