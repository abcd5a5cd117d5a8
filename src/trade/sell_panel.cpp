// Paying a debt: the forced-payment panel with its four ways out, and the sell panel that walks
// through the human's cities in square order and sells the one on display.
#include "screen/sell_panel.h"

#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "screen/layout.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/texts.h"

namespace souk {

namespace {

// Leads a person in debt from the forced-payment panel to paying, watching an advert, selling
// cities or giving up. Match events leave behind the reason for the debt, which the panel shows
// beside the amount. The sell panel steps through the person's cities by square number, with
// country_in_sellPanel holding the one on display for both the next and the sell button. Each sale
// rewrites the amount owed and starts again at the lowest city left, while the wait for the debt
// ends only by paying or giving up.
constexpr int kNoCity = -1;

// The search includes from itself: opening passes 0, and with city 5 on display Next passes 6. The
// result is kNoCity when no owned city is left from there on.
int person_city_from(const GameManager& gm, int seat, int from) { return rules::lowest_city_of(gm, seat, from); }

}  // namespace

SellPanel::SellPanel(Services& services, ElementTree& tree, Element& element, Scene& scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  Panelsell = &b.one("Panelsell");
  txttitlesell = &b.label("txttitlesell");
  imgcountrysell = &b.one("imgcountrysell");
  txtworth = &b.label("txtworth");
  txt_btnsellinpanel = &b.label("txt_btnsellinpanel");

  forcepayPanel = &b.one("forcepayPanel");
  txtmustpay = &b.label("txtmustpay");
  txt_btnpay_force = &b.label("txt_btnpay_force");
  txt_btnwatchad_force = &b.label("txt_btnwatchad_force");
  txt_btnopensellpan_force = &b.label("txt_btnopensellpan_force");
  txt_btnlose_force = &b.label("txt_btnlose_force");
  txt_btnnextinsell = &b.label("txt_btnnextinsell");
  txt_btnclosesell = &b.label("txt_btnclosesell");
  txt_owed = &b.label("txt_owed");
  txt_sell_covers = &b.label("txt_sell_covers");
  // The destructor takes this listener off again, so the scene's match events must still exist
  // when the panel is destroyed.
  scene_.match_events().add_listener(*this);
  scene_.attach(*this);
}

void SellPanel::on_create() { imagecountrysell = imgcountrysell; }

void SellPanel::add_operations(OperationTable& ops) {
  // The city is read when the button is pressed, not when the operation is registered, so it is
  // the one then on display.
  ops["sell_in_panel"] = [this] { scene_.decide_now(Choice::SellCity, scene_.country_in_sellPanel); };
  ops["Next_in_sell_panel"] = [this] { Next_in_sell_panel(); };
  ops["close_sell_panel"] = [this] { close_sell_panel(); };
  ops["force_pay_Action"] = [this] { scene_.decide_now(Choice::Pay); };
  ops["force_watchAd_Action"] = [this] { scene_.decide_now(Choice::WatchAdvert); };
  ops["force_Sellsomething_Action"] = [this] { force_Sellsomething_Action(); };
  ops["force_lose_Action"] = [this] { scene_.decide_now(Choice::GiveUp); };
}

SellPanel::~SellPanel() { scene_.match_events().remove_listener(*this); }

void SellPanel::on_match_event(const MatchEvent& event) {
  const bool arabic = scene_.arabic_interface();
  const int person = scene_.person();
  if (const auto* rolled = std::get_if<Rolled>(&event)) {
    // The person's own roll drops the old reason, so a new debt is not blamed on an earlier
    // landing. Rolls of other seats leave it alone.
    if (rolled->seat == person) cause_.clear();
  } else if (const auto* rent = std::get_if<RentPaid>(&event)) {
    if (rent->payer == person)
      cause_ = text(TextId::DebtRentTo, arabic, {std::to_string(rent->owner)});
  } else if (const auto* tax = std::get_if<TaxDrawn>(&event)) {
    if (tax->seat == person) cause_ = text(TextId::DebtTax, arabic);
  } else if (const auto* fine = std::get_if<FinePaid>(&event)) {
    if (fine->seat == person) cause_ = text(TextId::DebtPrisonFine, arabic);
  }
}

// How much the human owes and what for, as the panel comes up and after each sale.
void SellPanel::write_owed() {
  const bool arabic = scene_.arabic_interface();
  const std::int32_t money = scene_.game().PlayerMoney[static_cast<std::size_t>(scene_.person())];
  std::string owed;
  // Exactly zero counts as owing nothing, matching the test in force_pay_Action.
  if (money >= 0) {
    owed = text(TextId::OweNothingNow, arabic);
  } else {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart.
    const std::string amount = std::to_string(-std::int64_t{money});
    owed = cause_.empty() ? text(TextId::Owe, arabic, {amount})
                          : text(TextId::OweFor, arabic, {amount, cause_});
  }
  scene_.Update_UI(txt_owed, owed);
}

void SellPanel::write_sale_cover(int city) {
  const bool arabic = scene_.arabic_interface();
  const GameManager& gm = scene_.game();
  const std::int64_t debt = -std::int64_t{gm.PlayerMoney[static_cast<std::size_t>(scene_.person())]};
  const std::int64_t sale = sale_price_of(square_price(city, gm.is_arab_mode));
  std::string cover;
  // With a debt of 300, a sale of 220 leaves 80 to find, while a sale of exactly 300 covers it.
  if (debt <= 0)
    cover = text(TextId::NoDebt, arabic);
  else if (sale >= debt)
    cover = text(TextId::SaleCoversDebt, arabic, {std::to_string(debt)});
  else
    cover = text(TextId::SaleLeavesDebt, arabic, {std::to_string(debt - sale)});
  scene_.Update_UI(txt_sell_covers, cover);
}

void SellPanel::no_money_sell_something_me() {
  write_owed();
  forcepayPanel->show();
  // This wait is ended by debt_paid, from force_pay_Action or force_lose_Action.
  await_debt(scene_.game().turn);
}

// No money moves here: the debt was taken when it arose; this only checks it has been covered.
void SellPanel::force_pay_Action() {
  // A refused press leaves the panel open and the wait standing, so the person can still sell and
  // try again.
  if (scene_.game().PlayerMoney[static_cast<std::size_t>(scene_.person())] < 0) {
    scene_.toast("not enough money", 2.0f);
    return;
  }
  forcepayPanel->hide();
  debt_paid(scene_.game().turn);
}

void SellPanel::force_watchAd_Action() { scene_.show_rewarded_video(); }

void SellPanel::force_Sellsomething_Action() { open_sell_panel(); }

// A single person who gives up has lost the match; one of several people leaves it, and play
// goes on without them.
void SellPanel::force_lose_Action() {
  if (!scene_.game().several_people()) {
    scene_.result_panel().Loss_action();
    return;
  }
  forcepayPanel->hide();
  Panelsell->hide();
  // The wait is ended although the money is still missing; it is closed for the current turn
  // before the seat gives up.
  debt_paid(scene_.game().turn);
  scene_.person_gives_up();
}

void SellPanel::show_in_sell_panel(int city) {
  const bool arab_board = scene_.game().is_arab_mode;
  // Next_in_sell_panel and sell_in_panel work from this value, so it has to change together with
  // the texts and picture.
  scene_.country_in_sellPanel = city;
  scene_.Update_UI(txttitlesell, square_name(city, arab_board));
  scene_.set_nu(txtworth, sale_price_of(square_price(city, arab_board)));
  if (imagecountrysell) imagecountrysell->set_picture(scene_.country_sprites()[city]);
  write_sale_cover(city);
}

void SellPanel::open_sell_panel() {
  const int city = person_city_from(scene_.game(), scene_.person(), 0);
  // Returns without touching country_in_sellPanel, which may then still name a city that has just
  // been sold.
  if (city == kNoCity) {
    scene_.toast("Nothing To Sell", 3.0f);
    return;
  }
  show_in_sell_panel(city);
  Panelsell->show();
}

void SellPanel::Next_in_sell_panel() {
  const int city = person_city_from(scene_.game(), scene_.person(), scene_.country_in_sellPanel + 1);
  // There is no wrapping round: after the last city the display stays as it is, and reopening the
  // panel starts from the lowest again.
  if (city == kNoCity) {
    scene_.toast("No More Cities", 3.0f);
    return;
  }
  show_in_sell_panel(city);
}

void SellPanel::sell_in_panel() {
  GameManager& gm = scene_.game();
  const int city = scene_.country_in_sellPanel;
  const int seat = scene_.person();
  // Ownership is checked afresh because the remembered city may already be sold; a second press on
  // it then does nothing.
  if (city < 0 || city >= kSquares || !gm.owns(seat, city)) return;
  // Hidden first because open_sell_panel shows the panel again only if a city is left, so it stays
  // closed after the last sale.
  Panelsell->hide();
  const std::int32_t sale = rules::sell_city(gm, seat, city, scene_.match_events());
  scene_.show_seat_money(seat);
  scene_.hide_sold_label(city);
  scene_.toast("City number " + std::to_string(city) + " is sold for " + std::to_string(sale),
               2.0f);
  // Needs the money after the sale: a debt of 300 less a sale of 220 now reads 80.
  write_owed();
  open_sell_panel();
}

void SellPanel::close_sell_panel() { Panelsell->hide(); }

}  // namespace souk
