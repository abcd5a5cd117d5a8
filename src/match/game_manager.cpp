/*
 * Seats a table, resets the match's lists and answers who is still playing. seat_table sets the
 * seat count and each seat's kind, which the counts and the prison flag depend on; clear_lists
 * leaves both alone.
 */
#include "match/game_manager.h"

#include "platform/settings_store.h"

namespace souk {

void GameManager::clear_lists() {
  for (SeatState& seat : seats) {
    seat.in_prison = false;
    seat.out = false;
  }
  turn = Turn{};
  out_order = {};
  PlayerScore = {};
  player_pos = {};
  PlayerMoney = {};
  PlayerAssets = {};
  PlayerRotation = {};
  is_country_sold = {};
  CountryOwner = {};
}

bool GameManager::every_computer_seat_out() const {
  // With a count of 1 the loop would check no seat and report a win.
  if (number_of_players_1_6 < 2 || number_of_players_1_6 > kSeats) return false;
  for (int s = 1; s < number_of_players_1_6; ++s)
    if (!seats[static_cast<std::size_t>(s)].out) return false;
  return true;
}

bool GameManager::prison_flag(int seat) const {
  const auto s = Seat::from(seat);
  if (!s) return false;
  const SeatState& state = this->seat(*s);
  return state.kind == SeatKind::Person ? state.in_prison : state.out;
}

void GameManager::seat_table(const Table& t) {
  if (!t.valid()) return;
  table = t;
  number_of_players_1_6 = static_cast<std::int32_t>(t.seats.size());
  // Seats past the table's end become Computer too: a table of 3 leaves no Person at seats 3 to 5.
  for (std::size_t s = 0; s < seats.size(); ++s)
    seats[s].kind = s < t.seats.size() && !t.seats[s].handed ? t.seats[s].kind : SeatKind::Computer;
}

bool GameManager::persons_seat(int seat) const {
  const auto at = static_cast<std::size_t>(seat);
  // A handed seat has kind Computer, so only the table still shows its person.
  return is_person(seat) || (is_seat(seat) && at < table.seats.size() && table.seats[at].handed);
}

bool GameManager::several_people() const {
  int people = 0;
  for (int s = 0; s < number_of_players_1_6 && s < kSeats; ++s) people += persons_seat(s) ? 1 : 0;
  return people > 1;
}

int GameManager::seats_in() const {
  int in = 0;
  // The kSeats bound matters because is_out is false past the last seat: a count of 8 would add
  // two seats.
  for (int s = 0; s < number_of_players_1_6 && s < kSeats; ++s) in += is_out(s) ? 0 : 1;
  return in;
}

int GameManager::people_in() const {
  int in = 0;
  for (int s = 0; s < number_of_players_1_6 && s < kSeats; ++s) in += persons_seat(s) && !is_out(s) ? 1 : 0;
  return in;
}

std::string GameManager::seat_name(int seat, bool arabic) const { return souk::seat_name(table, seat, arabic); }

void GameManager::set_prison_flag(int seat, bool flag) {
  const auto s = Seat::from(seat);
  if (!s) return;
  // The field is picked by the seat's current kind, as in prison_flag, so kinds must be set before
  // flags are restored.
  SeatState& state = this->seat(*s);
  (state.kind == SeatKind::Person ? state.in_prison : state.out) = flag;
}

void GameManager::Mode_Arab_Intra(SettingsStore& store) const {
  store.submit_group({StoreWrite{"is_arab_mode", is_arab_mode ? 1 : 0}});
}

}  // namespace souk
