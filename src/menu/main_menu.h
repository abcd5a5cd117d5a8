// MainMenu: the controller of screen 0. Its start control opens the game screen; the back key
// quits the app. It also offers the two choices nothing else in the game writes: the interface
// language ("Language_Code": "eng" or "ara") and the board (the match state's board mode, stored
// with Mode_Arab_Intra). Both take effect when the game screen next opens.
#pragma once

#include "screen/component.h"

namespace souk {

class MainMenu : public Component {
 public:
  // Binds btn_start, the high-score label and the choice markers; throws LayoutError when one
  // is missing.
  MainMenu(Services& services, ElementTree& tree, Element& root);

  void on_create() override;  // shows the stored high score and the current choices
  void on_frame() override;   // the back key quits
  void add_operations(OperationTable& ops) override;

  void startgame();
  void choose_english();
  void choose_arabic();
  void choose_international_board();
  void choose_arab_board();

 private:
  void show_choices();

  Element* txt_menu_highscore;
  Element *sel_lang_eng, *sel_lang_ara, *sel_board_inter, *sel_board_arab;
};

}  // namespace souk
