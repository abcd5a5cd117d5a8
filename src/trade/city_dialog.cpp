// The city dialog and the human's trade at will.
#include "screen/city_dialog.h"

#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/log.h"
#include "screen/layout.h"
#include "screen/scene.h"
#include "screen/texts.h"

namespace souk {

namespace {

// Runs the dialog for a board square and the person's buying and selling of the square they stand
// on. Opening it picks the buttons from who owns the square, fills in the texts and then leaves a
// buy-or-pass decision pending with the scene. The two trade buttons only hand a choice to the
// scene; the trade methods let the rules change the match first and then bring money, owner mark
// and buttons into line with it.
bool on_board(int square) { return square >= 0 && square < kSquares; }

}  // namespace

CityDialog::CityDialog(Services& services, ElementTree& tree, Element& element, Scene& scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  CountryDialogPanel = &b.one("CountryDialogPanel");
  cou_txttitle = &b.label("cou_txttitle");
  cou_txtprice = &b.label("cou_txtprice");
  countryimg = &b.one("countryimg");
  cou_btnbuy = &b.one("cou_btnbuy");
  cou_txtbuy = &b.label("cou_txtbuy");
  cou_btnsell = &b.one("cou_btnsell");
  cou_txtsell = &b.label("cou_txtsell");
  cou_btnpassturn = &b.one("cou_btnpassturn");
  cou_txtpassturn = &b.label("cou_txtpassturn");
  cou_txtheadrevenue = &b.label("cou_txtheadrevenue");
  cou_txtrevenue = &b.label("cou_txtrevenue");
  txt_buy_short = &b.label("txt_buy_short");
  scene_.attach(*this);
}

// open_country_dialog_action draws through countryiamge and skips the picture while that pointer
// is null.
void CityDialog::on_create() { countryiamge = countryimg; }

void CityDialog::add_operations(OperationTable& ops) {
  ops["Buy_country_Action"] = [this] { scene_.decide_now(Choice::Buy); };
  ops["Sell_current_country_Action"] = [this] { scene_.decide_now(Choice::Sell); };
}

void CityDialog::open_country_dialog_action(int player, int country_pos_nu) {
  // This must come before the square is used as an index; a bad square opens nothing and leaves no
  // decision pending.
  if (!on_board(country_pos_nu)) {
    services_.log.error("error country :" + std::to_string(country_pos_nu));
    return;
  }
  GameManager& gm = scene_.game();
  // The sold flag is tested first, so CountryOwner counts only for a sold square.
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
  scene_.Update_UI(cou_txttitle, square_name(country_pos_nu, gm.is_arab_mode));
  scene_.set_nu(cou_txtprice, price);
  if (countryiamge) countryiamge->set_picture(scene_.country_sprites()[country_pos_nu]);
  scene_.set_nu(cou_txtrevenue, revenue_of(price));
  const bool short_of_money = !gm.is_country_sold[country_pos_nu] && !rules::person_can_buy(gm, player, country_pos_nu);
  // With a price of 1000 and 800 in hand the text asks for 201. The sum is done in 64 bits because
  // a deep debt added to the price could overflow 32.
  if (short_of_money) {
    // Buying needs at least 1 left over.
    const std::string by = std::to_string(std::int64_t{price} + 1 - gm.PlayerMoney[static_cast<std::size_t>(player)]);
    scene_.Update_UI(txt_buy_short, text(TextId::BuyShort, scene_.arabic_interface(), {by}));
  }
  txt_buy_short->set_shown(short_of_money);
  CountryDialogPanel->show();
  await_decision(scene_.game().turn, player, Pending{DecisionKind::BuyOrPass, country_pos_nu});
}

void CityDialog::Buy_country_Action() {
  GameManager& gm = scene_.game();
  // Every press costs one Oil, whether or not the purchase then goes through.
  gm.Oil = amount_minus(gm.Oil, 1);
  scene_.set_nu(scene_.txtOil, gm.Oil);
  // The trade follows the person's position on the board, not the square the dialog was opened
  // with.
  const int square = gm.player_pos[static_cast<std::size_t>(scene_.person())];
  if (!on_board(square)) {
    services_.log.error("error country :" + std::to_string(square));
    return;
  }
  const int seat = scene_.person();
  // A refusal leaves money and ownership as they were, but the Oil is already spent.
  if (!rules::person_can_buy(gm, seat, square)) {
    scene_.toast("Not Enough Money", 2.0f);
    return;
  }
  rules::buy_city(gm, seat, square, scene_.match_events());
  // Must follow buy_city, so that the money shown is what remains after the purchase.
  scene_.show_seat_money(seat);
  scene_.show_sold_label(square, seat);
  cou_btnbuy->hide();
  cou_btnsell->show();
}

void CityDialog::Sell_current_country_Action() {
  GameManager& gm = scene_.game();
  const int seat = scene_.person();
  const int square = gm.player_pos[static_cast<std::size_t>(seat)];
  if (!on_board(square)) {
    services_.log.error("error country :" + std::to_string(square));
    return;
  }
  const std::int32_t sale = rules::sell_city(gm, seat, square, scene_.match_events());
  scene_.show_seat_money(seat);
  scene_.hide_sold_label(square);
  // The city is back on the market, so the open dialog now offers to buy it again.
  cou_btnbuy->show();
  cou_btnsell->hide();
  scene_.toast("City number " + std::to_string(square) + " is sold for " + std::to_string(sale),
               2.0f);
}

void CityDialog::close() {
  if (CountryDialogPanel->shown()) CountryDialogPanel->hide();
}

}  // namespace souk
