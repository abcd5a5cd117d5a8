// MainMenu: the controller of screen 0. Its start control opens the game screen; the back key
// quits the app. It also offers the two choices nothing else in the game writes: the interface
// language ("Language_Code": "eng" or "ara") and the board (the match state's board mode, stored
// with Mode_Arab_Intra). Both take effect when the game screen next opens.
//
// The menu speaks the chosen language itself: every caption it shows has an English and an
// Arabic text of our own, written again whenever the language is chosen. The start control says
// "Continue match" while a saved match is stored ("is_saved" is 1), since pressing it then
// continues that match rather than dealing a new one.
#pragma once

#include <string>

#include "screen/component.h"

namespace souk {

class TableSetup;

class MainMenu : public Component {
 public:
  // Binds btn_start, the high-score label and the choice markers; throws LayoutError when one
  // is missing.
  MainMenu(Services& services, ElementTree& tree, Element& root);

  // Shows the stored high score, the current choices and the captions in the stored language,
  // and once per run, when the store file could not be read and was set aside at start, where
  // the old file now is; and once, when the last run ended by a signal without keeping its
  // match (kUnkeptAtExitKey), that its last moments were lost and why.
  void on_create() override;
  void on_frame() override;   // the back key closes the statistics page, else quits
  void add_operations(OperationTable& ops) override;

  void startgame();
  void choose_english();
  void choose_arabic();
  void choose_international_board();
  void choose_arab_board();

  // The table-setup page on this menu (z_table_setup registers itself as it is built): it is
  // told the language with the menu's captions, and the back key closes it before it quits.
  void attach_table_setup(TableSetup& page) { table_setup_ = &page; }

 private:
  // Marks the stored language and board, and writes every caption in that language.
  void show_choices();
  void write_captions(bool arabic);
  void tell_store_set_aside(const std::string& kept_as);
  void tell_unkept_at_exit();
  // Shows `text` on the notice line, under what it already says.
  void tell(const std::string& text);

  Element* txt_menu_highscore;
  Element* txt_menu_notice;
  Element *sel_lang_eng, *sel_lang_ara, *sel_board_inter, *sel_board_arab;
  TableSetup* table_setup_ = nullptr;
};

}  // namespace souk
