// Prison holds the human: landing there ends the turn, and every rotation ends in the prison
// dialog until the human pays the fine, even into debt.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/log.h"
#include "screen/scene.h"

namespace souk {

void Scene::goto_prison(int player) {
  if (player < 0 || player >= kSeats) {
    services_.log.error("error player:" + std::to_string(player));
    return;
  }
  rules::send_to_prison(game(), player, match_events_);
  routines_.start(co_Pass_the_turn());
}

void Scene::Show_myInprison_dialog() {
  const bool arabic = arabic_interface();
  Update_UI(prisonbtnleave, arabic ? "إدفع الغرامة واخرج من السجن" : "Exit prison and Pay");
  Update_UI(prisonbtnlose, arabic ? "اخرج من اللعبة" : "Stay and Lose");
  Update_UI(prisontxt, arabic ? "أنت فى السجن" : "You are in prison");
  prisonpanel->show();
}

void Scene::Leave_Prison() {
  GameManager& gm = game();
  rules::leave_prison(gm, match_events_);
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  prisonpanel->hide();
  show_myturn_dialog();
}

}  // namespace souk
