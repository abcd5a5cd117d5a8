// The roll of the person on turn: die, glide, start bonus, and whatever the square landed on opens.
//
// The turn does not end here. It ends through the dialog that opens (pass in the city dialog,
// closing the luck panel) or by going to prison; landing on the start square opens nothing, so
// the play control stays up and the human simply rolls again.
#include <string>

#include "match/board.h"
#include "match/rules.h"
#include "platform/random.h"
#include "screen/city_dialog.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "turn/seat_labels.h"
#include "turn/wording.h"

namespace souk {

namespace {

constexpr float kDiceShownSeconds = 3.5f;
constexpr float kRentToastSeconds = 2.0f;

}  // namespace

void Scene::My_Play_Action() {
  GameManager& gm = game();
  const int seat = person();
  source_dice->play_sound();
  const int r = rules::roll(services_.random, seat, match_events_);
  image_rand->set_picture(dice_Sprites[r - 1]);
  routines_.start(dice_show_hide(img_mask_rand, kDiceShownSeconds));

  const rules::Landing landing = rules::advance(gm, seat, r, match_events_);
  const int p = landing.square;
  if (landing.passed_start) {
    show_money(*this, seat);
    if (seat == 0) set_nu(txt_myscore, gm.PlayerScore[0]);
  }
  move(seat, p);

  // A square off the board can only come from a damaged saved match; move has logged it.
  if (p > 0 && p <= Last_Country) {
    // An owner entry naming no seat is equally a damaged save (reported when it was loaded):
    // such a square takes no rent.
    if (const auto owner = rules::rent_owner(gm, seat, p)) {
      const std::int32_t rent = rules::pay_rent(gm, seat, *owner, p, match_events_);
      show_money(*this, seat);
      show_money(*this, *owner);
      toast(rent_told(gm, seat, rent, *owner, arabic_interface()), kRentToastSeconds);
      city_dialog().open_country_dialog_action(seat, p);
    } else if (p == prison_index) {
      goto_prison(seat);
    } else {
      // Each list is walked on its own, as a square could in principle stand in both.
      for (int k : indexesof_luck_countries)
        if (k == p) luck_action(seat, p, false);
      for (int k : indexesof_tax_countries)
        if (k == p) luck_action(seat, p, true);
      const SquareKind kind = square_kind(p);
      if (kind != SquareKind::Luck && kind != SquareKind::Tax) city_dialog().open_country_dialog_action(seat, p);
    }
  }

  if (gm.PlayerMoney[seat] <= 0) sell_panel().no_money_sell_something_me();
}

}  // namespace souk
