// Where the turn flow shows a seat's money, shared by the human and the computer turns.
#pragma once

#include "match/game_manager.h"
#include "screen/scene.h"

namespace souk {


// txt_mymoney for the human, txt_playersMoney[seat - 1] for a computer seat; null for a number
// that names no seat.
inline Element* money_label(const Scene& scene, int seat) {
  if (seat == 0) return scene.txt_mymoney;
  if (seat > 0 && seat < kSeats) return scene.txt_playersMoney[seat - 1];
  return nullptr;
}

// Writes the seat's current money into its money label.
inline void show_money(Scene& scene, int seat) {
  if (!is_seat(seat)) return;
  scene.set_nu(money_label(scene, seat), scene.game().PlayerMoney[seat]);
}

}  // namespace souk
