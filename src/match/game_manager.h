// The one record of the match in progress. The application owns a single instance for the whole
// process; it survives every screen load, and only a new match or the saved-match loader replace
// its contents. Beside the seats' and squares' lists it holds what each seat is (a person or the
// computer, in prison, out: seat.h) and the turn (turn.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "match/seat.h"
#include "match/table.h"
#include "match/turn.h"

namespace souk {


class SettingsStore;

struct GameManager {
  bool is_arab_mode = false;       // true: Arab board; false: international board
  std::int32_t Oil = 0;            // per-match counter shown in txtOil
  std::int32_t number_of_players_1_6 = 6;
  // Seat 0 is the person at this device, seats 1..5 the computer: the quick match.
  std::array<SeatState, kSeats> seats = default_seats();
  std::array<std::int32_t, kSeats> player_pos{};
  std::array<std::int32_t, kSeats> PlayerScore{};
  std::array<std::int32_t, kSeats> PlayerMoney{};  // may be zero or negative
  std::array<std::int32_t, kSeats> PlayerAssets{};
  std::array<std::int32_t, kSeats> PlayerRotation{};
  std::array<bool, kSquares> is_country_sold{};
  // The owner of a square, meaningful only while is_country_sold is true for it.
  std::array<std::int32_t, kSquares> CountryOwner{};

  // Whether square k belongs to seat s: owned and the owner entry names s.
  bool owns(int seat, int square) const {
    return is_country_sold[square] && CountryOwner[square] == seat;
  }

  const SeatState& seat(Seat s) const { return seats[s.index()]; }
  SeatState& seat(Seat s) { return seats[s.index()]; }
  bool is_person(int seat) const {
    return seat >= 0 && seat < kSeats && seats[static_cast<std::size_t>(seat)].kind == SeatKind::Person;
  }
  bool is_out(int seat) const { return seat >= 0 && seat < kSeats && seats[static_cast<std::size_t>(seat)].out; }

  // Who sits at each seat, with the people's names: the quick match unless a table was chosen.
  Table table = Table::quick();
  // The order seats dropped out in: 0 for a seat still in, 1 for the first out, and so on.
  std::array<std::int32_t, kSeats> out_order{};

  // Seats `t` (which must be valid()): its seat count and who decides for each seat (the
  // computer for a person's seat handed to it); the names stay in `table`. Keeps the lists; a match is dealt afterwards.
  void seat_table(const Table& t);
  // More than one person at the table (a seat handed to the computer still counts): play is
  // handed from person to person, and the story names them.
  bool several_people() const;
  // A person sits at the seat, deciding or having handed it to the computer for now.
  bool persons_seat(int seat) const;
  // The seats of the match still in it, and the people's among them.
  int seats_in() const;
  int people_in() const;
  // How the toasts and cards of our own name a seat of this match's table (souk::seat_name).
  std::string seat_name(int seat, bool arabic) const;

  // Whether every computer seat of the match has dropped out: the human has won. False for a
  // match without computer seats (or a seat count outside 2..6), which nobody wins.
  bool every_computer_seat_out() const;

  // Replaces the eight lists by lists of default entries, every seat free and in the match
  // (keeping who decides for it), and the turn by the first seat's roll. Keeps is_arab_mode,
  // number_of_players_1_6 and Oil.
  void clear_lists();

  // Writes is_arab_mode into the store under "is_arab_mode" as 1 or 0.
  void Mode_Arab_Intra(SettingsStore& store) const;

  // The one flag per seat that the saved match and the driver's "player_in_prison" speak of: for
  // a person's seat, held in prison; for a computer seat, dropped out.
  bool prison_flag(int seat) const;
  void set_prison_flag(int seat, bool flag);

  Turn turn;

  static std::array<SeatState, kSeats> default_seats() {
    std::array<SeatState, kSeats> s{};
    s[0].kind = SeatKind::Person;
    return s;
  }
};

}  // namespace souk
