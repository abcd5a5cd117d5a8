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

void ResultArt::on_shown_changed(const Element& e, bool shown) {
  if (&e == result_panel_ && shown) element_.set_picture(services_.game.every_computer_seat_out() ? "art/result" : "art/loss");
}

}  // namespace souk
