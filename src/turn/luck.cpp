// The human on a luck or tax square: a draw of 0..20 won or lost, shown in the luck panel until
// the human closes it, which passes the turn.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/random.h"
#include "screen/scene.h"

namespace souk {

void Scene::luck_action(int /*player*/, int country_pos_nu, bool is_tax) {
  const int seat = person();
  GameManager& gm = game();
  const int r = is_tax ? rules::draw_tax(services_.random) : rules::draw_luck(services_.random);
  show_luck_panel(country_pos_nu, r, is_tax);
  // Whatever seat is named, the luck panel is the person's on turn, and so is the money.
  if (is_tax) rules::pay_tax(gm, seat, country_pos_nu, r, match_events_);
  else rules::win_luck(gm, seat, country_pos_nu, luck_amount(r, false), match_events_);
  show_seat_money(seat);
  luckpanel->show();
  await_decision(gm.turn, seat, Pending{DecisionKind::CloseLuck, country_pos_nu, r, is_tax});
}

std::int32_t Scene::luck_amount(int drawn, bool is_tax) {
  if (is_tax) return -drawn;
  return drawn >= 1 ? drawn : 0;
}

void Scene::show_luck_panel(int square, int drawn, bool is_tax) {
  const bool arabic = arabic_interface();
  if (square >= 0 && square <= Last_Country) luck_image->set_picture(country_sprites()[square]);
  if (is_tax) {
    Update_UI(txt_luck_head, arabic ? "محاكمة" : "Tax");
  } else {
    Update_UI(txt_luck_head, arabic ? "حظك" : "Luck");
  }
  const auto& openings = arabic ? (is_tax ? tax_arr_tar : luck_arr_tar)
                                : (is_tax ? tax_arr_ten : luck_arr_ten);
  std::string word;
  if (is_tax) word = arabic ? "لقد خسرت" : "You lost";
  else if (drawn >= 1) word = arabic ? "لقد ربحت" : "You win";
  Update_UI(txt_luck_content, std::string(openings[drawn]) + "\n" + word + "\n" +
                                  std::to_string(luck_amount(drawn, is_tax)));
}

void Scene::close_luck() {
  luckpanel->hide();
  routines_.start(co_Pass_the_turn());
}

}  // namespace souk
