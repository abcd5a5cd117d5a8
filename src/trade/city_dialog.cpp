// The city dialog, the human's trade at will, and the owner marks on the board, which every
// purchase and every sale in the game goes through.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/log.h"
#include "screen/scene.h"

namespace souk {

namespace {

bool on_board(int square) { return square >= 0 && square < kSquares; }

}  // namespace

void Scene::open_country_dialog_action(int player, int country_pos_nu) {
  if (!on_board(country_pos_nu)) {
    services_.log.error("error country :" + std::to_string(country_pos_nu));
    return;
  }
  const GameManager& gm = game();
  if (!gm.is_country_sold[country_pos_nu]) {
    cou_btnbuy->show();
    cou_btnsell->hide();
  } else if (gm.CountryOwner[country_pos_nu] == player) {
    cou_btnbuy->hide();
    cou_btnsell->show();
  } else {
    cou_btnbuy->hide();
    cou_btnsell->hide();
  }
  const std::int32_t price = square_price(country_pos_nu, gm.is_arab_mode);
  Update_UI(cou_txttitle, square_name(country_pos_nu, gm.is_arab_mode));
  set_nu(cou_txtprice, price);
  if (countryiamge) countryiamge->set_picture(country_sprites()[country_pos_nu]);
  set_nu(cou_txtrevenue, revenue_of(price));
  CountryDialogPanel->show();
}

void Scene::Buy_country_Action() {
  GameManager& gm = game();
  // Every press costs one Oil, whether or not the purchase then goes through.
  gm.Oil = amount_minus(gm.Oil, 1);
  set_nu(txtOil, gm.Oil);
  const int square = gm.player_pos[0];
  if (!on_board(square)) {
    services_.log.error("error country :" + std::to_string(square));
    return;
  }
  if (!rules::human_can_buy(gm, square)) {
    toast("Not Enough Money", 2.0f);
    return;
  }
  rules::buy_city(gm, 0, square, match_events_);
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  show_sold_label(square, 0);
  cou_btnbuy->hide();
  cou_btnsell->show();
}

void Scene::Sell_current_country_Action() {
  GameManager& gm = game();
  const int square = gm.player_pos[0];
  if (!on_board(square)) {
    services_.log.error("error country :" + std::to_string(square));
    return;
  }
  const std::int32_t sale = rules::sell_city(gm, 0, square, match_events_);
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  hide_sold_label(square);
  cou_btnbuy->show();
  cou_btnsell->hide();
  toast("City number " + std::to_string(square) + " is sold for " + std::to_string(sale), 2.0f);
}

void Scene::show_sold_label(int country, int buyer) {
  if (!on_board(country)) {
    services_.log.error("error country :" + std::to_string(country));
    return;
  }
  if (buyer >= 0 && buyer < static_cast<int>(player_colors.size()))
    lbl_images[country]->set_tint(player_colors[buyer]);
  else
    services_.log.error("error buyer:" + std::to_string(buyer));
  lbls[country]->show();
}

void Scene::hide_sold_label(int country) {
  if (!on_board(country)) {
    services_.log.error("error country :" + std::to_string(country));
    return;
  }
  lbls[country]->hide();
}

}  // namespace souk
