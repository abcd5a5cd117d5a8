// How the turn's toasts name the seats. A match of one person keeps the game's own words
// ("*You Pay 120 to Owner Player 2", "Player : 3 Pays ..."); once several people share the
// device, "You" would say nothing, and every seat is named: a person by the name they typed,
// the others as "Player N", in the interface's language.
#pragma once

#include <cstdint>
#include <string>

#include "match/game_manager.h"

namespace souk {

inline std::string rent_told(const GameManager& gm, int payer, std::int32_t rent, int owner, bool arabic) {
  const std::string amount = std::to_string(rent);
  if (!gm.several_people()) {
    if (gm.is_person(payer)) return "*You Pay " + amount + " to Owner Player " + std::to_string(owner);
    return "Player : " + std::to_string(payer) + " Pays " + amount + " to Owner Player " + std::to_string(owner);
  }
  if (arabic) return gm.seat_name(payer, true) + " يدفع " + amount + " إلى " + gm.seat_name(owner, true);
  return gm.seat_name(payer, false) + " pays " + amount + " to " + gm.seat_name(owner, false);
}

}  // namespace souk
