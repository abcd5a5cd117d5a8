// The one record of the match in progress. The application owns a single instance for the whole
// process; it survives every screen load, and only a new match or the saved-match loader replace
// its contents. Every part of the game reads and writes its fields directly by index.
#pragma once

#include <array>
#include <cstdint>

namespace souk {

inline constexpr int kSeats = 6;
inline constexpr int kSquares = 26;

class SettingsStore;

struct GameManager {
  bool is_arab_mode = false;       // true: Arab board; false: international board
  std::int32_t Oil = 0;            // per-match counter shown in txtOil
  std::int32_t number_of_players_1_6 = 6;
  // Seat 0: the human is in prison. Seats 1..5: the seat has dropped out of the match.
  std::array<bool, kSeats> player_in_prison{};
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

  // Whether every computer seat of the match has dropped out: the human has won. False for a
  // match without computer seats (or a seat count outside 2..6), which nobody wins.
  bool every_computer_seat_out() const;

  // Replaces the eight lists by lists of default entries. Keeps is_arab_mode,
  // number_of_players_1_6 and Oil.
  void clear_lists();

  // Writes is_arab_mode into the store under "is_arab_mode" as 1 or 0.
  void Mode_Arab_Intra(SettingsStore& store) const;
};

}  // namespace souk
