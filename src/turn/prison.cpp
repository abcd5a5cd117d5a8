// Prison holds the human: landing there ends the turn, and every rotation ends in the prison
// dialog until the human pays the fine, even into debt.
#include "screen/prison_dialog.h"

#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/log.h"
#include "screen/layout.h"
#include "screen/scene.h"
#include "screen/texts.h"

namespace souk {

// Records the imprisonment and starts the rotation at once; the player is offered the fine only
// when the turn comes back and begin_persons_turn finds in_prison set.
void Scene::goto_prison(int player) {
  if (player < 0 || player >= kSeats) {
    services_.log.error("error player:" + std::to_string(player));
    return;
  }
  rules::send_to_prison(game(), player, match_events_);
  routines_.start(co_Pass_the_turn());
}

PrisonDialog::PrisonDialog(Services& services, ElementTree& tree, Element& element, Scene& scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  prisonpanel = &b.one("prisonpanel");
  prisontxt = &b.label("prisontxt");
  prisonbtnleave = &b.label("prisonbtnleave");
  prisonbtnlose = &b.label("prisonbtnlose");
  txt_prison_fine = &b.label("txt_prison_fine");
  scene_.attach(*this);
}

void PrisonDialog::add_operations(OperationTable& ops) {
  // Goes through decide_now rather than straight to Leave_Prison, so a tap counts only while the
  // turn waits for this decision and no hand-off card is up; decide then calls Leave_Prison.
  ops["Leave_Prison"] = [this] { scene_.decide_now(Choice::Pay); };
}

void PrisonDialog::Show_myInprison_dialog() {
  const bool arabic = scene_.arabic_interface();
  scene_.Update_UI(prisonbtnleave, arabic ? "إدفع الغرامة واخرج من السجن" : "Exit prison and Pay");
  scene_.Update_UI(prisonbtnlose, arabic ? "اخرج من اللعبة" : "Stay and Lose");
  scene_.Update_UI(prisontxt, arabic ? "أنت فى السجن" : "You are in prison");
  const std::string fine = std::to_string(prison_fine);
  const std::string money = std::to_string(scene_.game().PlayerMoney[static_cast<std::size_t>(scene_.person())]);
  scene_.Update_UI(txt_prison_fine, text(TextId::PrisonFineAndMoney, arabic, {fine, money}));
  prisonpanel->show();
}

// Paying neither rolls nor passes the turn: the same person goes on to an ordinary roll.
void PrisonDialog::Leave_Prison() {
  GameManager& gm = scene_.game();
  const int seat = scene_.person();
  rules::leave_prison(gm, seat, scene_.match_events());
  scene_.show_seat_money(seat);
  prisonpanel->hide();
  // Ends the wait for the fine. Without it the play panel would appear, but decide would refuse
  // the roll because the turn still waited for another kind of decision.
  await_roll(gm.turn, seat);
  scene_.show_myturn_dialog();
}

}  // namespace souk
