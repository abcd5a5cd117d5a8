// The owner marks on the board, which every purchase and every sale in the game goes through:
// the city dialog's, the sell panel's, the computer seats' and the saved match's.
#include <string>

#include "match/board.h"
#include "platform/log.h"
#include "screen/scene.h"

namespace souk {

namespace {

bool on_board(int square) { return square >= 0 && square < kSquares; }

}  // namespace

void Scene::show_sold_label(int country, int buyer) {
  if (!on_board(country)) {
    services_.log.error("error country :" + std::to_string(country));
    return;
  }
  if (buyer >= 0 && buyer < static_cast<int>(player_colors.size()))
    lbl_images[country]->set_tint(player_colors[buyer]);
  else
    services_.log.error("error buyer:" + std::to_string(buyer));
  lbls[country]->show();
}

void Scene::hide_sold_label(int country) {
  if (!on_board(country)) {
    services_.log.error("error country :" + std::to_string(country));
    return;
  }
  lbls[country]->hide();
}

}  // namespace souk
