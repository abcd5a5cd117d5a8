// z_city_dialog: the game screen's city dialog (CountryDialogPanel), which opens on the square the
// human lands on: its name, picture, price and monthly revenue, with the human's trade at will,
// buying the city when it is free and selling it back when it is the human's own.
//
// The layout places it on CountryDialogPanel. It binds CountryDialogPanel, cou_txttitle,
// cou_txtprice, countryimg, cou_btnbuy, cou_txtbuy, cou_btnsell, cou_txtsell, cou_btnpassturn,
// cou_txtpassturn, cou_txtheadrevenue and cou_txtrevenue by name (a missing one is a LayoutError
// naming the file and the element) and registers itself with the game screen's Scene (a layout
// without a Scene on its root cannot hold it). Its pass control is bound to Pass_the_turn, the
// Scene's rotation, which also closes the dialog. The fixed captions of its controls and of the
// revenue heading are written with the rest of the screen's when it opens (Scene::starting).
//
// Both trades go through the rules (rules.h) and are told to the Scene's match events; the money
// label, the Oil label and the owner mark on the board follow. Every operation runs on the frame
// loop and throws nothing; a square off the board (only a damaged saved match puts a token
// there) is logged as "error country :N" and nothing else happens.
#pragma once

#include <string_view>

#include "screen/component.h"

namespace souk {

class Scene;

class CityDialog : public Component {
 public:
  static constexpr std::string_view kKind = "z_city_dialog";

  // `scene` is the game screen's controller, which the panel registers with.
  CityDialog(Services& services, ElementTree& tree, Element& element, Scene& scene);

  void on_create() override;  // takes the picture renderer it sets
  // Buy_country_Action, Sell_current_country_Action.
  void add_operations(OperationTable& ops) override;

  // Shows the dialog for `country_pos_nu` as `player` sees it: the buy control for a free city,
  // the sell control for one of the player's own, neither for another seat's. Changes no match
  // value.
  void open_country_dialog_action(int player, int country_pos_nu);
  // The human buys the city on its square. Every press costs one Oil, whether or not the
  // purchase goes through; a purchase that would not leave the human at least 1 of money is
  // refused with the toast "Not Enough Money". The dialog then offers the sale.
  void Buy_country_Action();
  // The human sells the city on its square back to the bank for three quarters of its price,
  // with a toast of the sale; the dialog then offers the purchase. A press when the human does
  // not own the city still runs the sale rule, as it always has (the controls only offer it on
  // the human's own city).
  void Sell_current_country_Action();
  // Hides the dialog if it is up (the rotation, as the turn passes).
  void close();

  Element *CountryDialogPanel, *cou_txttitle, *cou_txtprice, *countryimg, *cou_btnbuy, *cou_txtbuy,
      *cou_btnsell, *cou_txtsell, *cou_btnpassturn, *cou_txtpassturn, *cou_txtheadrevenue,
      *cou_txtrevenue;
  // Beside Buy when the money is short: by how much (Buy stays pressable; its toast says no).
  Element* txt_buy_short;
  // The city's picture renderer, taken when the screen is created.
  Element* countryiamge = nullptr;

 private:
  Scene& scene_;
};

}  // namespace souk
