// The human on a luck or tax square: a draw of 0..20 won or lost, shown in the luck panel until
// the human closes it, which passes the turn.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/random.h"
#include "screen/scene.h"

namespace souk {

void Scene::luck_action(int /*player*/, int country_pos_nu, bool is_tax) {
  GameManager& gm = game();
  const bool arabic = arabic_interface();
  if (country_pos_nu >= 0 && country_pos_nu <= Last_Country)
    luck_image->set_picture(country_sprites()[country_pos_nu]);
  if (is_tax) {
    Update_UI(txt_luck_head, arabic ? "محاكمة" : "Tax");
  } else {
    Update_UI(txt_luck_head, arabic ? "حظك" : "Luck");
  }

  const int r = is_tax ? rules::draw_tax(services_.random) : rules::draw_luck(services_.random);
  const auto& openings = arabic ? (is_tax ? tax_arr_tar : luck_arr_tar)
                                : (is_tax ? tax_arr_ten : luck_arr_ten);
  std::string word;
  std::int32_t amount = 0;
  if (is_tax) {
    word = arabic ? "لقد خسرت" : "You lost";
    amount = -r;
  } else if (r >= 1) {
    word = arabic ? "لقد ربحت" : "You win";
    amount = r;
  }
  Update_UI(txt_luck_content,
            std::string(openings[r]) + "\n" + word + "\n" + std::to_string(amount));

  // Whatever seat is named, the luck panel is the human's: the money is seat 0's.
  if (is_tax) rules::pay_tax(gm, 0, country_pos_nu, r, match_events_);
  else rules::win_luck(gm, 0, country_pos_nu, amount, match_events_);
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  luckpanel->show();
}

void Scene::close_luck() {
  luckpanel->hide();
  routines_.start(co_Pass_the_turn());
}

}  // namespace souk
