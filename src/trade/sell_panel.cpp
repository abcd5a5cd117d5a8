// Paying a debt: the forced-payment panel with its four ways out, and the sell panel that walks
// through the human's cities in square order and sells the one on display.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "screen/scene.h"

namespace souk {

namespace {

constexpr int kNoCity = -1;

int human_city_from(const GameManager& gm, int from) { return rules::lowest_city_of(gm, 0, from); }

// Puts `city` on display in the sell panel and remembers it.
void show_in_sell_panel(Scene& scene, int city) {
  const bool arab_board = scene.game().is_arab_mode;
  scene.country_in_sellPanel = city;
  scene.Update_UI(scene.txttitlesell, square_name(city, arab_board));
  scene.set_nu(scene.txtworth, sale_price_of(square_price(city, arab_board)));
  const auto& sprites = arab_board ? scene.arab_country_Sprites : scene.inter_country_Sprites;
  if (scene.imagecountrysell) scene.imagecountrysell->set_picture(sprites[city]);
}

}  // namespace

void Scene::no_money_sell_something_me() { forcepayPanel->show(); }

// No money moves here: the debt was taken when it arose; this only checks it has been covered.
void Scene::force_pay_Action() {
  if (game().PlayerMoney[0] < 0) {
    toast("not enough money", 2.0f);
    return;
  }
  forcepayPanel->hide();
}

void Scene::force_Sellsomething_Action() { open_sell_panel(); }

void Scene::force_lose_Action() { Loss_action(); }

void Scene::open_sell_panel() {
  const int city = human_city_from(game(), 0);
  if (city == kNoCity) {
    toast("Nothing To Sell", 3.0f);
    return;
  }
  show_in_sell_panel(*this, city);
  Panelsell->show();
}

void Scene::Next_in_sell_panel() {
  const int city = human_city_from(game(), country_in_sellPanel + 1);
  if (city == kNoCity) {
    toast("No More Cities", 3.0f);
    return;
  }
  show_in_sell_panel(*this, city);
}

void Scene::sell_in_panel() {
  GameManager& gm = game();
  const int city = country_in_sellPanel;
  if (city < 0 || city >= kSquares || !gm.owns(0, city)) return;
  Panelsell->hide();
  const std::int32_t sale = rules::sell_city(gm, 0, city, match_events_);
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  hide_sold_label(city);
  toast("City number " + std::to_string(city) + " is sold for " + std::to_string(sale), 2.0f);
  open_sell_panel();
}

void Scene::close_sell_panel() { Panelsell->hide(); }

}  // namespace souk
