// Opening the game screen: cover it, write the captions in the interface language, put the
// board mode's pictures on the tiles, then continue the saved match or deal a new one.
#include "match/board.h"
#include "platform/settings_store.h"
#include "screen/city_dialog.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"

namespace souk {

namespace {

// Where a caption goes: a label of the Scene's own, the city dialog's or the sell panel's.
template <Element* Scene::*label>
Element* own(const Scene& s) {
  return s.*label;
}
template <Element* CityDialog::*label>
Element* city(const Scene& s) {
  return s.city_dialog().*label;
}
template <Element* SellPanel::*label>
Element* sell(const Scene& s) {
  return s.sell_panel().*label;
}

// The fixed captions of the screen's controls and headings, its panels' among them, in the order
// the screen writes them when it opens.
struct Caption {
  Element* (*label)(const Scene&);
  const char* arabic;
  const char* english;
};

constexpr Caption kCaptions[] = {
    {own<&Scene::txtbtnplay>, "إلعب", "Play"},
    {city<&CityDialog::cou_txtbuy>, "شراء", "Buy"},
    {city<&CityDialog::cou_txtsell>, "بيع", "Sell"},
    {city<&CityDialog::cou_txtpassturn>, "تم", "Done"},
    {sell<&SellPanel::txt_btnsellinpanel>, "بيع", "Sell"},
    {city<&CityDialog::cou_txtheadrevenue>, "عائد الشهرى", "Revenue Per Month"},
    {own<&Scene::txt_closeluck>, "تم", "Done"},
    {sell<&SellPanel::txtmustpay>, "عليك دفع الديون", "You Must Pay"},
    {sell<&SellPanel::txt_btnlose_force>, "استسلام", "End Game"},
    {sell<&SellPanel::txt_btnpay_force>, "ادفع الديون", "Pay Debets"},
    {sell<&SellPanel::txt_btnwatchad_force>, "مشاهدة اعلان وتخطى", "Watch Ad to skip"},
    {sell<&SellPanel::txt_btnopensellpan_force>, "بيع أملاك", "Sell Something"},
    {sell<&SellPanel::txt_btnnextinsell>, "التالي", "Next"},
    {sell<&SellPanel::txt_btnclosesell>, "إغلاق", "Close"},
};

}  // namespace

void Scene::write_captions() {
  const bool arabic = arabic_interface();
  for (const Caption& c : kCaptions) Update_UI(c.label(*this), arabic ? c.arabic : c.english);
}

Routine Scene::starting() {
  SettingsStore& store = services_.store;
  GameManager& gm = game();

  loadingpanel->show();
  inverseMoveTime = 1.0f / moveTime;
  image_rand = img_showrand;
  source_dice = dice_soundObj;
  dice_image_ruolo = dice_img_ruolo;
  luck_image = luck_img;

  Language_Code = store.get_text("Language_Code", "eng");
  tree_.set_right_to_left(arabic_interface());
  write_captions();

  if (store.get_int("is_arab_mode", 0) == 1) gm.is_arab_mode = true;
  for (int k = 0; k < kSquares; ++k) {
    if (imgs[k]->has_picture()) images[k] = imgs[k];
    if (images[k]) images[k]->set_picture(country_sprites()[k]);
  }
  Players_Rigid = Players;

  co_await pause_seconds(0.1f);

  if (store.get_int("is_saved", 0) == 1) {
    // A damaged save has dealt a new match instead: nothing was restored to wait for.
    const bool continued = load_current_state();
    match_open_ = true;
    if (continued) co_await pause_seconds(2.0f);
    loadingpanel->hide();
    // A store of an earlier version, without its turn, continues as the person's roll.
    if (continued && turn_kept_) resume_turn();
    co_return;
  }
  deal_new_match();
  match_open_ = true;
  loadingpanel->hide();
  if (game().several_people()) hand_off_to(0, /*with_recap=*/false);
}

// The table of the match about to be dealt: the command line's, the setup page's, or the quick
// match (whose seat count a run's --seats may have set, and a table match before it changed).
void Scene::seat_the_table() {
  GameManager& gm = game();
  const std::optional<Table>& chosen = services_.run.every_table ? services_.run.every_table : services_.run.next_table;
  if (chosen && chosen->valid()) {
    gm.seat_table(*chosen);
    return;
  }
  if (!gm.table.is_quick()) gm.number_of_players_1_6 = kSeats;
  gm.table = Table::quick();
  gm.seats = GameManager::default_seats();
}

void Scene::deal_new_match() {
  GameManager& gm = game();
  seat_the_table();
  gm.clear_lists();
  person_ = 0;
  set_nu(txt_highscore, services_.store.get_int("HighScore", 0));
  gm.PlayerMoney[0] = neo_Money;
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  gm.PlayerAssets[0] = neo_Assets;
  set_nu(txt_myassets, gm.PlayerAssets[0]);
  gm.PlayerScore[0] = 0;
  set_nu(txt_myscore, gm.PlayerScore[0]);
  gm.Oil = neo_Oil;
  set_nu(txtOil, gm.Oil);
  for (int s = 1; s < gm.number_of_players_1_6 && s < kSeats; ++s) {
    gm.PlayerMoney[s] = neo_Money;
    set_nu(txt_playersMoney[s - 1], gm.PlayerMoney[s]);
    txt_playersMoney[s - 1]->show();
    gm.PlayerAssets[s] = neo_Assets;
    set_nu(txt_playersAssets[s - 1], gm.PlayerAssets[s]);
    txt_playersAssets[s - 1]->show();
    imgs_of_players[s - 1]->show();
  }
}

}  // namespace souk
