/*
 * Binds the game screen's elements to the Scene, gathers the panels that belong to it, and holds
 * the small writers for labels, numbers and toasts. The constructor looks elements up by name,
 * each attach overload fills one panel slot, and on_assembled refuses a screen with an empty slot.
 * on_create then hands over to the opening routine, which loads Language_Code. That code decides
 * in Update_UI and co_toast whether a text is shaped or plain, so it has to be set before captions
 * are written.
 */
#include "screen/scene.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "screen/city_dialog.h"
#include "screen/exit_dialog.h"
#include "screen/hand_off_card.h"
#include "screen/layout.h"
#include "screen/prison_dialog.h"
#include "screen/result_panel.h"
#include "screen/sell_panel.h"
#include "turn/seat_labels.h"

namespace souk {

Scene::~Scene() = default;

Scene::Scene(Services& services, ElementTree& tree, Element& root)
    : Component(services, tree, root) {
  const ElementBinder b(tree);
  imgs = b.list("imgs", kSquares);
  lbls = b.list("lbls", kSquares);
  lbl_images = lbls;  // each owner mark is its own tinted picture renderer
  Players = b.list("Players", kSeats);
  // Checked while the screen is being built, so that a layout mistake is reported with the
  // element's name.
  for (Element* p : Players)
    if (!p->token()) throw LayoutError(tree.source_file() + ": " + p->name() + ": element is no token");
  // Tiles without a picture renderer fall back on a laid-out images[k], when there is one.
  images.assign(kSquares, nullptr);
  // A square without such an element stays null, so readers must test the entry. The opening
  // routine later replaces it with imgs[k] where that tile has a picture.
  for (int k = 0; k < kSquares; ++k) images[k] = tree.find("images[" + std::to_string(k) + "]");
  arab_country_Sprites = b.pictures("arab_country_Sprites", kSquares);
  inter_country_Sprites = b.pictures("inter_country_Sprites", kSquares);
  dice_Sprites = b.pictures("dice_Sprites", 6);

  img_showrand = &b.one("img_showrand");
  img_mask_rand = &b.one("img_mask_rand");
  dice_soundObj = &b.one("dice_soundObj");
  dice_img_ruolo = &b.one("dice_img_ruolo");
  btn_imgmask_roulo = &b.one("btn_imgmask_roulo");
  txt_roulo = &b.label("txt_roulo");

  txt_mymoney = &b.label("txt_mymoney");
  txt_myassets = &b.label("txt_myassets");
  txt_myscore = &b.label("txt_myscore");
  txt_highscore = &b.label("txt_highscore");
  txtOil = &b.label("txtOil");
  // Seat 0 has labels of its own, so these lists leave it out: seat s is found at index s - 1.
  txt_playersMoney = b.labels("txt_playersMoney", kSeats - 1);
  txt_playersAssets = b.labels("txt_playersAssets", kSeats - 1);
  imgs_of_players = b.list("imgs_of_players", kSeats - 1);

  PlayPanel = &b.one("PlayPanel");
  btn_play = &b.one("btn_play");
  txtbtnplay = &b.label("txtbtnplay");
  waitpanel = &b.one("waitpanel");

  luckpanel = &b.one("luckpanel");
  luck_img = &b.one("luck_img");
  txt_luck_head = &b.label("txt_luck_head");
  txt_luck_content = &b.label("txt_luck_content");
  txt_closeluck = &b.label("txt_closeluck");

  taostpanel = &b.one("taostpanel");
  txttoast = &b.label("txttoast");
  loadingpanel = &b.one("loadingpanel");
  Ads_obj = &b.one("Ads_obj");
}

void Scene::add_operations(OperationTable& ops) {
  // The controls that decide for the seat on turn make a decision of it (decisions.cpp).
  ops["My_Play_Action"] = [this] { decide_now(Choice::Roll); };
  ops["Pass_the_turn"] = [this] { decide_now(Choice::Pass); };
  // Closing the luck card is the same decision as passing the turn.
  ops["close_luck"] = [this] { decide_now(Choice::Pass); };
}

namespace {

template <class Panel>
void attach_once(Panel*& slot, Panel& panel, const ElementTree& tree) {
  // A filled slot means that the layout carries two components of this kind. The first stays in
  // place and the error names the element of the second.
  if (slot)
    throw LayoutError(tree.source_file() + ": " + panel.element().name() + ": a second \"" +
                      std::string(Panel::kKind) + "\" component");
  slot = &panel;
}

template <class Panel>
void require(const Panel* slot, const ElementTree& tree, const char* element) {
  // The element's name is passed in because a null slot has no panel to ask for it.
  if (!slot)
    throw LayoutError(tree.source_file() + ": " + element + ": the panel has no \"" +
                      std::string(Panel::kKind) + "\" component");
}

}  // namespace

void Scene::attach(CityDialog& panel) { attach_once(city_dialog_, panel, tree_); }
void Scene::attach(SellPanel& panel) { attach_once(sell_panel_, panel, tree_); }
void Scene::attach(PrisonDialog& panel) { attach_once(prison_dialog_, panel, tree_); }
void Scene::attach(ResultPanel& panel) { attach_once(result_panel_, panel, tree_); }
void Scene::attach(ExitDialog& panel) { attach_once(exit_dialog_, panel, tree_); }

void Scene::on_assembled() {
  require(city_dialog_, tree_, "CountryDialogPanel");
  require(sell_panel_, tree_, "Panelsell");
  require(prison_dialog_, tree_, "prisonpanel");
  require(result_panel_, tree_, "result_panel");
  require(exit_dialog_, tree_, "panelexit");
  require(hand_off_card_, tree_, "panel_handoff");
}

void Scene::attach(HandOffCard& card) {
  // Comes first because it throws on a second card, which then never gets the callback below.
  attach_once(hand_off_card_, card, tree_);
  // The card of a seat the computer plays for takes it back; the rotation waits on the card.
  card.on_dismissed = [this](Seat seat) {
    // Only a seat that is inside the table and marked as handed is recorded; dismissing the card
    // of another seat leaves taken_back_ as it was.
    const GameManager& gm = game();
    if (seat.index() < gm.table.seats.size() && gm.table.seats[seat.index()].handed) taken_back_ = seat.number();
  };
}

bool Scene::handing_off() const { return hand_off_card_ && hand_off_card_->showing(); }

void Scene::on_create() { routines_.start(starting()); }

bool Scene::arabic_interface() const {
  // Only the three-letter code counts, in either case: "ara" and "ARA" match, "ar" does not.
  if (Language_Code.size() != 3) return false;
  std::string lower = Language_Code;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "ara";
}

void Scene::Update_UI(Element* obj, std::string_view txt_to_set) {
  if (!obj) return;
  if (arabic_interface()) {
    if (obj->has_shaping()) {
      obj->set_shaping_source(txt_to_set);
      return;
    }
    // Without shaping the label keeps its former text, and the log names it and its parent.
    const Element* parent = obj->parent();
    services_.log.error("no Arab scrpt:" + obj->name() + "||parent" + (parent ? parent->name() : ""));
    return;
  }
  obj->switch_off_shaping();
  obj->set_plain_text(txt_to_set);
}

void Scene::show_seat_money(int seat) { show_money(*this, seat); }

void Scene::set_nu(Element* gb, std::int32_t nu) {
  if (gb) gb->set_plain_text(std::to_string(nu));
}

void Scene::toast(std::string text, float seconds) {
  // The true marks the text as English, so a label with shaping is written plainly even when the
  // interface is Arabic.
  routines_.start(co_toast(std::move(text), seconds, true));
}

// The text is taken by value so that the coroutine frame owns it, however soon the caller's string
// goes.
Routine Scene::co_toast(std::string txt_to_set, float time, bool is_eng) {
  const bool arabic = arabic_interface();
  if (arabic && txttoast->has_shaping() && !is_eng) {
    txttoast->set_shaping_source(txt_to_set);
  } else if (arabic && !txttoast->has_shaping()) {
    const Element* parent = txttoast->parent();
    services_.log.error("no Arab scrpt:" + txttoast->name() + "||parent" + (parent ? parent->name() : ""));
  } else {
    txttoast->switch_off_shaping();
    txttoast->set_plain_text(txt_to_set);
  }
  taostpanel->show();
  co_await pause_seconds(time);
  taostpanel->hide();
}

// The element is used again after the pause, so mainobj must be non-null and outlive the routine.
Routine Scene::dice_show_hide(Element* mainobj, float time) {
  mainobj->show();
  co_await pause_seconds(time);
  mainobj->hide();
}

}  // namespace souk
