// The turn rotation: after the human's turn, every computer seat still in the match plays once,
// in seat order, and the turn comes back to the human (or to the prison dialog).
#include <algorithm>
#include <string>
#include <vector>

#include "base/colour.h"
#include "screen/city_dialog.h"
#include "match/rules.h"
#include "screen/hand_off_card.h"
#include "screen/prison_dialog.h"
#include "screen/recap.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"

namespace souk {

namespace {

constexpr float kSeatPauseSeconds = 0.2f;

std::string turn_caption(int seat, bool arabic) {
  return (arabic ? " دور اللاعب رقم" : "Turn Player ") + std::to_string(seat);
}

// The person whose turn ends is the one each rotation begins with when no person before them
// is still in the match: seat 0 in a match of one person.
bool opens_rotation(const GameManager& gm, int person) {
  for (int s = 0; s < person && s < kSeats; ++s)
    if (gm.is_person(s) && !gm.is_out(s)) return false;
  return true;
}

// A person's seat the computer plays for now, still in the match.
bool handed_seat(const GameManager& gm, int seat) {
  const auto at = static_cast<std::size_t>(seat);
  return at < gm.table.seats.size() && gm.table.seats[at].handed && !gm.is_out(seat);
}

void take_seat_back(GameManager& gm, int seat) {
  const auto at = static_cast<std::size_t>(seat);
  gm.table.seats[at].handed = false;
  gm.seats[at].kind = SeatKind::Person;
}

// The last person still in the match to have played before `seat` in the rotation (seat 0 when
// none did).
int person_before(const GameManager& gm, int seat) {
  for (int s = std::min(seat, kSeats) - 1; s > 0; --s)
    if (gm.is_person(s) && !gm.is_out(s)) return s;
  return 0;
}

}  // namespace

void Scene::Pass_the_turn() { routines_.start(co_Pass_the_turn()); }

void Scene::resume_turn() {
  GameManager& gm = game();
  const Turn turn = gm.turn;
  person_ = turn.phase == Phase::Passing ? person_before(gm, turn.next_seat) : turn.seat;
  for (int seat = 1; seat < gm.number_of_players_1_6 && seat < kSeats; ++seat)
    if (!gm.is_person(seat) && !gm.is_out(seat) && gm.PlayerMoney[static_cast<std::size_t>(seat)] < 1)
      start_liquidation(seat);
  switch (turn.phase) {
    case Phase::Rolling: break;
    case Phase::Deciding:
      if (turn.pending.kind == DecisionKind::BuyOrPass) {
        city_dialog().open_country_dialog_action(turn.seat, turn.pending.square);
      } else {
        show_luck_panel(turn.pending.square, turn.pending.amount, turn.pending.tax);
        luckpanel->show();
      }
      break;
    case Phase::InPrison:
      waitpanel->show();
      PlayPanel->hide();
      prison_dialog().Show_myInprison_dialog();
      break;
    case Phase::Passing: routines_.start(co_Pass_the_turn(turn.next_seat)); break;
    case Phase::Paying:
    case Phase::Over: break;
  }
  if (turn.debt) sell_panel().no_money_sell_something_me();
  // A match of several people reopens with the device handed to whoever's turn it was.
  if (gm.several_people() && turn.phase != Phase::Passing && turn.phase != Phase::Over) hand_off_to(turn.seat);
}

void Scene::show_myturn_dialog() {
  waitpanel->hide();
  PlayPanel->show();
}

Routine Scene::co_Pass_the_turn(int first_seat) {
  GameManager& gm = game();
  if (first_seat < 0) first_seat = person_ + 1;
  // A continued rotation is the same rotation, already begun. A new one is kept at once: the
  // person's turn is over, and a crash in the rotation must not hand the person the roll again.
  if (gm.turn.phase != Phase::Passing) {
    begin_passing(gm.turn, first_seat, opens_rotation(gm, person_));
    keep_as_play_goes_on();
  }
  gm.turn.next_seat = first_seat;
  waitpanel->show();
  PlayPanel->hide();
  img_mask_rand->hide();
  city_dialog().close();
  if (luckpanel->shown()) luckpanel->hide();
  co_await pause_seconds(kSeatPauseSeconds * services_.prefs.pause_scale());

  const bool arabic = arabic_interface();
  // The seat count is read afresh for every seat; a count beyond the six seats there are can
  // only come from a damaged save and stops at the last seat.
  for (int seat = first_seat; seat < gm.number_of_players_1_6 && seat < kSeats; ++seat) {
    if (gm.turn.phase == Phase::Over) co_return;
    seat_plays(gm.turn, seat);
    Update_UI(txt_roulo, turn_caption(seat, arabic));
    if (gm.is_person(seat) && !gm.is_out(seat)) {
      begin_persons_turn(seat);
      co_return;
    }
    if (handed_seat(gm, seat) && seat != just_handed_) {
      hand_off_to(seat);
      while (handing_off()) co_await next_frame();
      if (taken_back_ == seat) {
        taken_back_ = -1;
        take_seat_back(gm, seat);
        person_ = seat;  // the card has just been put away: no second one
        begin_persons_turn(seat);
        co_return;
      }
    }
    if (seat == just_handed_) just_handed_ = -1;
    match_events_.emit(TurnBegan{seat});
    if (!gm.is_out(seat)) {
      const RoutineId turn = routines_.start(A_player_ACTION(seat));
      co_await until_ended(turn);
    }
    seat_played(gm.turn, seat);
    co_await pause_seconds(kSeatPauseSeconds * services_.prefs.pause_scale());
  }

  open_intrastitial_ad();
  if (gm.turn.phase == Phase::Over) co_return;
  if (gm.is_person(0) && !gm.is_out(0)) {
    begin_persons_turn(0);
    co_return;
  }
  // The first seat has left the match: the next lap goes on without it.
  routines_.start(co_Pass_the_turn(0));
}

void Scene::begin_persons_turn(int seat) {
  GameManager& gm = game();
  const bool from_someone_else = seat != person_;
  person_ = seat;
  // The turn is the person's before anyone hears that it began: what is kept then is the person's
  // turn, not the end of a rotation to be played again.
  const bool held = gm.seats[static_cast<std::size_t>(seat)].in_prison;
  if (held) await_fine(gm.turn, seat);
  else await_roll(gm.turn, seat);
  match_events_.emit(TurnBegan{seat});
  if (held) prison_dialog().Show_myInprison_dialog();
  else show_myturn_dialog();
  if (gm.several_people() && from_someone_else) hand_off_to(seat);
}

void Scene::hand_off_to(int seat, bool with_recap) {
  const GameManager& gm = game();
  const auto at = Seat::from(seat);
  if (!at || !hand_off_card_) return;
  const bool arabic = arabic_interface();
  std::vector<std::string> recap =
      with_recap ? recap_lines(match_record().events, *at, gm.table, arabic) : std::vector<std::string>{};
  if (handed_seat(gm, seat))
    hand_off_card_->show_handed(*at, gm.seat_name(seat, arabic), player_colors[at->index()], std::move(recap));
  else
    hand_off_card_->show(*at, gm.seat_name(seat, arabic), player_colors[at->index()], std::move(recap));
}

bool Scene::can_hand_seat() const {
  const GameManager& gm = game();
  const Phase phase = gm.turn.phase;
  return gm.several_people() && person_ > 0 && gm.is_person(person_) && gm.turn.seat == person_ &&
         (phase == Phase::Rolling || phase == Phase::Deciding || phase == Phase::InPrison) && !handing_off();
}

void Scene::hand_seat_to_computer() {
  if (!can_hand_seat()) return;
  GameManager& gm = game();
  const int seat = person_;
  const bool rolled = gm.turn.phase == Phase::Deciding;
  gm.table.seats[static_cast<std::size_t>(seat)].handed = true;
  gm.seats[static_cast<std::size_t>(seat)].kind = SeatKind::Computer;
  if (gm.seats[static_cast<std::size_t>(seat)].in_prison) rules::leave_prison(gm, seat, match_events_);
  show_seat_money(seat);
  debt_paid(gm.turn);
  sell_panel().forcepayPanel->hide();
  sell_panel().Panelsell->hide();
  prison_dialog().prisonpanel->hide();
  const bool arabic = arabic_interface();
  toast(gm.seat_name(seat, arabic) + (arabic ? ": الحاسوب يلعب الآن" : ": the computer plays now"), 2.0f);
  if (gm.PlayerMoney[static_cast<std::size_t>(seat)] < 1) start_liquidation(seat);
  // A seat that has rolled has played this turn; one that has not plays it as the computer.
  just_handed_ = seat;
  routines_.start(co_Pass_the_turn(rolled ? seat + 1 : seat));
}

}  // namespace souk
