// z_table_setup: the page where a new match's table is chosen (panel_table on the main menu),
// opened by its own control on the menu (open_table_setup); the menu's Play stays the quick
// match. Two to six seats, each a person or the computer, each person with a name typed in any
// script; every seat shows its portrait, colour and number as the game screen shows them.
//
// The page opens on the table last started from it (kLastTableKey, the table's stored text), so
// the names typed last time are offered again; the first time, on the quick match's table. Start
// puts the chosen table in the run's choices (RunChoices::next_table) and opens the game screen,
// as Play does, after storing it for next time; a person without a name is then named as the
// story names the seat ("Player 2") when several people play. A table without a person does not
// start: the page says why.
//
// Typing: a press on a name field makes it the tree's text entry (ElementTree::text_entry), and
// what the person types goes into it (on_typed) until the field is pressed again, another seat's
// field is pressed, the page closes or the seat is made the computer's. The back key, while the
// page is up, closes it (MainMenu asks take_back before it quits).
//
// It binds panel_table, the head, count, hint and controls, and per seat i table_seat[i],
// btn_table_kind[i], txt_table_kind[i], btn_table_name[i], table_name_on[i] and
// txt_table_name[i], for all six seats (a missing one is a LayoutError naming the file and the
// element). It writes nothing on a screen's creation but its menu control's caption, and that
// only when it does not already read so.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "match/table.h"
#include "screen/component.h"
#include "screen/text_field.h"

namespace souk {

class MainMenu;

class TableSetup : public Component {
 public:
  static constexpr std::string_view kKind = "z_table_setup";
  static constexpr const char* kLastTableKey = "souk_last_table";

  // `menu` is the main menu's controller, which the page registers with.
  TableSetup(Services& services, ElementTree& tree, Element& element, MainMenu& menu);

  // open_table_setup, table_fewer, table_more, table_kind_0..5, table_name_0..5, table_start,
  // table_back.
  void add_operations(OperationTable& ops) override;
  void on_typed(std::string_view typed, int erased) override;

  // Writes the menu control's caption and, while the page is up, the page's, in the language.
  void write_captions(bool arabic);
  // The back key: closes the page when it is up and says so; false otherwise.
  bool take_back();

  void open();
  void close();
  void fewer_seats();
  void more_seats();
  // The seat `seat` (0..5) goes from a person to the computer or back; a seat beyond the table
  // is ignored.
  void switch_kind(int seat);
  // The name field of `seat` takes what is typed, or stops taking it when it already did.
  void edit_name(int seat);
  void start();

  // The table as the page shows it now (names as typed, cleaned).
  Table chosen() const;
  bool is_open() const;

 private:
  bool arabic() const;
  void show_all();
  void show_seat(int seat);
  void stop_typing();
  std::optional<int> typing_seat() const;

  struct Row {
    Element *row, *kind_caption, *name_control, *name_on, *name;
  };
  std::array<Row, kSeats> rows_{};
  Element *head_, *count_, *hint_, *start_caption_, *back_caption_, *menu_caption_;
  int seats_ = kSeats;
  std::array<SeatKind, kSeats> kinds_{};
  std::array<TextField, kSeats> names_;
};

}  // namespace souk
