#include "present/result_art.h"

#include "match/game_manager.h"
#include "screen/layout.h"

namespace souk {

ResultArt::ResultArt(Services& services, ElementTree& tree, Element& picture)
    : Component(services, tree, picture) {
  result_panel_ = &ElementBinder(tree).one("result_panel");
  tree_.add_listener(*this);
}

ResultArt::~ResultArt() { tree_.remove_listener(*this); }

bool ResultArt::human_won() const {
  const GameManager& gm = services_.game;
  if (gm.number_of_players_1_6 < 2) return false;
  for (int s = 1; s < gm.number_of_players_1_6 && s < kSeats; ++s)
    if (!gm.player_in_prison[static_cast<std::size_t>(s)]) return false;
  return true;
}

void ResultArt::on_shown_changed(const Element& e, bool shown) {
  if (&e == result_panel_ && shown) element_.set_picture(human_won() ? "art/result" : "art/loss");
}

}  // namespace souk
