// A computer seat's turn: roll, move, start bonus, then rent, the prison fine or a luck or tax
// draw, a purchase when the seat keeps its reserve, and liquidation when the money has run out.
//
// The routine lasts one frame: the sound and the hidden dice display in the frame the rotation
// reaches the seat, the rest in the next. Its glide, toast and liquidation run on without it.
#include <string>

#include "match/board.h"
#include "match/deciders.h"
#include "match/rules.h"
#include "platform/log.h"
#include "platform/random.h"
#include "screen/scene.h"
#include "turn/seat_labels.h"
#include "turn/wording.h"

namespace souk {

namespace {

constexpr float kMessageSeconds = 2.0f;

std::string prison_message(int seat) { return "Player : " + std::to_string(seat) + " in Prison"; }
std::string luck_message(int seat, int drawn) {
  return "Luck Player " + std::to_string(seat) + " Got:" + std::to_string(drawn);
}
std::string tax_message(int seat, int drawn) {
  return "Tax Player " + std::to_string(seat) + " fined:" + std::to_string(drawn);
}
std::string purchase_message(int square, int seat) {
  return "City number " + std::to_string(square) + " sold to Player " + std::to_string(seat);
}

}  // namespace

Routine Scene::A_player_ACTION(int Player_nu) {
  if (Player_nu < 1 || Player_nu >= kSeats) {
    services_.log.error("error player:" + std::to_string(Player_nu));
    co_return;
  }
  GameManager& gm = game();
  const int seat = Player_nu;
  source_dice->play_sound();
  btn_imgmask_roulo->hide();
  co_await next_frame();

  const int d = rules::roll(services_.random, seat, match_events_);
  btn_imgmask_roulo->show();
  dice_image_ruolo->set_picture(dice_Sprites[d - 1]);

  const rules::Landing landing = rules::advance(gm, seat, d, match_events_);
  const int square = landing.square;
  if (landing.passed_start) show_money(*this, seat);
  move(seat, square);

  // Off the board only through a damaged saved match; move has logged it.
  const bool on_board = square > 0 && square <= Last_Country;
  bool drew = false;
  if (on_board) {
    if (const auto owner = rules::rent_owner(gm, seat, square)) {
      const std::int32_t rent = rules::pay_rent(gm, seat, *owner, square, match_events_);
      show_money(*this, seat);
      show_money(*this, *owner);
      toast(rent_told(gm, seat, rent, *owner, arabic_interface()), kMessageSeconds);
    } else if (square == prison_index) {
      rules::pay_fine(gm, seat, match_events_);
      show_money(*this, seat);
      toast(prison_message(seat), kMessageSeconds);
    } else {
      for (int k : indexesof_luck_countries) {
        if (k != square) continue;
        const int e = rules::draw_luck(services_.random);
        rules::win_luck(gm, seat, square, e, match_events_);
        show_money(*this, seat);
        toast(luck_message(seat, e), kMessageSeconds);
        drew = true;
      }
      for (int k : indexesof_tax_countries) {
        if (k != square) continue;
        const int e = rules::draw_tax(services_.random);
        rules::pay_tax(gm, seat, square, e, match_events_);
        show_money(*this, seat);
        toast(tax_message(seat, e), kMessageSeconds);
        drew = true;
      }
    }
  }

  // The seat's decider answers the city it stands on, as the city dialog asks the person.
  if (on_board && square != prison_index && !drew &&
      computer_decision(gm, seat, Pending{DecisionKind::BuyOrPass, square}).choice == Choice::Buy) {
    rules::buy_city(gm, seat, square, match_events_);
    show_money(*this, seat);
    show_sold_label(square, seat);
    toast(purchase_message(square, seat), kMessageSeconds);
  }

  // Not waited for: the rotation goes on while the seat sells.
  if (gm.PlayerMoney[seat] < 1) start_liquidation(seat);
}

}  // namespace souk
