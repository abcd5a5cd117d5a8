// z_sell_panel: paying a debt on the game screen. The forced-payment panel (forcepayPanel) comes
// up when the human's money is 0 or less after a roll and offers four ways out: pay (once the debt
// is covered), watch a rewarded advert, sell something, or give up. Selling something opens the
// sell panel (Panelsell), which walks through the human's cities in square order and sells the
// one on display back to the bank.
//
// The layout places it on Panelsell. It binds Panelsell, txttitlesell, imgcountrysell, txtworth,
// txt_btnsellinpanel, forcepayPanel, txtmustpay, txt_btnpay_force, txt_btnwatchad_force,
// txt_btnopensellpan_force and txt_btnlose_force by name (a missing one is a LayoutError naming
// the file and the element) and registers itself with the game screen's Scene (a layout without
// a Scene on its root cannot hold it). The fixed captions of both panels are written with the
// rest of the screen's when it opens (Scene::starting). The city on display is the Scene's
// country_in_sellPanel, a value of the match on screen that the driver reads and sets.
//
// Sales go through the rules (rules.h) and are told to the Scene's match events. Where the player
// decides, the amounts are on the panels: the forced payment says how much is owed and what for
// (txt_owed: the rent and to whom, a tax, the prison fine, from the match events of the human's
// turn), and the sell panel whether the sale on display covers the debt (txt_sell_covers). Every
// operation runs on the frame loop and throws nothing.
#pragma once

#include <string>
#include <string_view>

#include "match/match_events.h"

#include "screen/component.h"

namespace souk {

class Scene;

class SellPanel : public Component, private MatchEventListener {
 public:
  static constexpr std::string_view kKind = "z_sell_panel";

  // `scene` is the game screen's controller, which the panel registers with.
  SellPanel(Services& services, ElementTree& tree, Element& element, Scene& scene);
  ~SellPanel() override;

  void on_create() override;  // takes the picture renderer it sets
  // sell_in_panel, Next_in_sell_panel, close_sell_panel, force_pay_Action,
  // force_watchAd_Action, force_Sellsomething_Action, force_lose_Action.
  void add_operations(OperationTable& ops) override;

  // --- the forced payment ---
  // Shows the forced-payment panel; nothing else. It stays until the pay control closes it or
  // the match ends.
  void no_money_sell_something_me();
  // Closes the forced-payment panel once the human's money is 0 or more; while it is negative,
  // the toast "not enough money" and the panel stays. No money moves: the debt was taken when it
  // arose.
  void force_pay_Action();
  // Asks the Scene for the rewarded advert (Scene::show_rewarded_video): a video watched to its
  // end pays the human through the advert component; with no video loaded it says so. The panel
  // stays either way.
  void force_watchAd_Action();
  // Opens the sell panel (open_sell_panel); the forced-payment panel stays.
  void force_Sellsomething_Action();
  // The human gives up: the loss on the result panel (ResultPanel::Loss_action). The prison
  // dialog's give-up control runs it too.
  void force_lose_Action();

  // --- the sell panel ---
  // Shows the human's lowest-numbered city, or the toast "Nothing To Sell" (the panel stays as
  // it was) when the human owns none.
  void open_sell_panel();
  // Shows the human's next city after the one on display, or the toast "No More Cities" (the
  // display stays) when there is none; the search never wraps.
  void Next_in_sell_panel();
  // Sells the city on display back to the bank for three quarters of its price, with a toast of
  // the sale, and opens the panel again on the lowest city left. Does nothing when the city on
  // display is off the board or no longer the human's.
  void sell_in_panel();
  // Hides the sell panel.
  void close_sell_panel();

  Element *Panelsell, *txttitlesell, *imgcountrysell, *txtworth, *txt_btnsellinpanel;
  Element *forcepayPanel, *txtmustpay, *txt_btnpay_force, *txt_btnwatchad_force,
      *txt_btnopensellpan_force, *txt_btnlose_force;
  Element *txt_btnnextinsell, *txt_btnclosesell;  // written with the screen's captions
  Element *txt_owed, *txt_sell_covers;
  // The city's picture renderer in the sell panel, taken when the screen is created.
  Element* imagecountrysell = nullptr;

 private:
  // Puts `city` on display in the sell panel and remembers it as country_in_sellPanel.
  void show_in_sell_panel(int city);
  void on_match_event(const MatchEvent& event) override;
  void write_owed();
  void write_sale_cover(int city);
  // What the human's money went on last in this turn: the debt's cause.
  std::string cause_;

  Scene& scene_;
};

}  // namespace souk
