/*
 * Keeps a table being edited in seats_, kinds_ and names_, and turns it into the next match.
 * Opening fills the three from the stored table, the controls change them and redraw through
 * show_seat or show_all, and start builds a Table from them with chosen, stores it, hands it to
 * the run and loads the game screen. Which name is being typed is not kept here but worked out
 * from the tree's text entry, so closing and starting both release that entry first.
 */
#include "menu/table_setup.h"

#include <string>

#include "menu/main_menu.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/texts.h"

namespace souk {

namespace {

constexpr OwnCaption kPageCaptions[] = {
    {"txt_table_head", TextId::SetupHead},
    {"txt_table_start", TextId::SetupStart},
    {"txt_table_back", TextId::SetupBack},
};

}  // namespace

TableSetup::TableSetup(Services& services, ElementTree& tree, Element& element, MainMenu& menu)
    : Component(services, tree, element) {
  const ElementBinder b(tree);
  head_ = &b.label("txt_table_head");
  count_ = &b.label("txt_table_count");
  hint_ = &b.label("txt_table_hint");
  start_caption_ = &b.label("txt_table_start");
  back_caption_ = &b.label("txt_table_back");
  menu_caption_ = &b.label("txt_btn_new_match");
  // Looked up just so that a layout without them fails here; no pointer is kept.
  for (const char* control : {"btn_new_match", "btn_table_fewer", "btn_table_more", "btn_table_start", "btn_table_back"})
    b.one(control);
  const auto rows = b.list("table_seat", kSeats);
  const auto kinds = b.labels("txt_table_kind", kSeats);
  const auto name_controls = b.list("btn_table_name", kSeats);
  const auto name_on = b.list("table_name_on", kSeats);
  const auto names = b.labels("txt_table_name", kSeats);
  b.list("btn_table_kind", kSeats);
  // The order must follow Row's fields: all five are Element pointers, so a swapped pair would
  // still compile.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    rows_[i] = {rows[i], kinds[i], name_controls[i], name_on[i], names[i]};
  menu.attach_table_setup(*this);
}

void TableSetup::add_operations(OperationTable& ops) {
  ops["open_table_setup"] = [this] { open(); };
  ops["table_fewer"] = [this] { fewer_seats(); };
  ops["table_more"] = [this] { more_seats(); };
  ops["table_start"] = [this] { start(); };
  ops["table_back"] = [this] { close(); };
  // Registered for all six seats whatever the table's size; switch_kind and edit_name turn away a
  // seat that is not at the table.
  for (int i = 0; i < kSeats; ++i) {
    ops["table_kind_" + std::to_string(i)] = [this, i] { switch_kind(i); };
    ops["table_name_" + std::to_string(i)] = [this, i] { edit_name(i); };
  }
}

bool TableSetup::is_open() const { return element_.shown(); }

bool TableSetup::arabic() const {
  return is_arabic_code(services_.store.get_text("Language_Code", "eng"));
}

// `arabic` governs the menu control's caption alone: show_all reads the language from the store,
// so a new language must be stored before this is called.
void TableSetup::write_captions(bool arabic) {
  const std::string_view words = text(TextId::SetupOpen, arabic);
  if (menu_caption_->displayed_text() != words) write_own_words(tree_, "txt_btn_new_match", TextId::SetupOpen, arabic);
  if (is_open()) show_all();
}

bool TableSetup::take_back() {
  if (!is_open()) return false;
  close();
  return true;
}

void TableSetup::open() {
  const std::string stored = services_.store.get_text(kLastTableKey, "");
  const Table last = table_from_text(stored).value_or(Table::quick());
  seats_ = static_cast<int>(last.seats.size());
  for (int i = 0; i < kSeats; ++i) {
    const bool at_table = i < seats_;
    // Seats beyond the stored table start as the computer's with no name, which is what more_seats
    // then brings up.
    kinds_[static_cast<std::size_t>(i)] = at_table ? last.seats[static_cast<std::size_t>(i)].kind : SeatKind::Computer;
    names_[static_cast<std::size_t>(i)].set_text(at_table ? last.seats[static_cast<std::size_t>(i)].name : "");
  }
  hint_->hide();
  show_all();
  element_.show();
}

void TableSetup::close() {
  stop_typing();
  element_.hide();
}

void TableSetup::fewer_seats() {
  if (seats_ <= kFewestSeats) return;
  --seats_;
  // After the decrement seats_ is the index of the seat just removed: going from 4 to 3 takes away
  // seat 3.
  if (typing_seat() == seats_) stop_typing();
  show_all();
}

// A seat removed and added again comes back with its kind and name, as fewer_seats clears neither.
void TableSetup::more_seats() {
  if (seats_ >= kSeats) return;
  ++seats_;
  show_all();
}

void TableSetup::switch_kind(int seat) {
  if (seat < 0 || seat >= seats_) return;
  // The first seat opens every rotation and is the device's own player's.
  if (seat == 0) {
    write_own_words(tree_, "txt_table_hint", TextId::SetupNeedPerson, arabic());
    hint_->show();
    return;
  }
  SeatKind& kind = kinds_[static_cast<std::size_t>(seat)];
  kind = kind == SeatKind::Person ? SeatKind::Computer : SeatKind::Person;
  // The computer's seat hides its name control, so typing must not go on into it. The name itself
  // stays in names_ and returns if the seat is switched back.
  if (kind == SeatKind::Computer && typing_seat() == seat) stop_typing();
  hint_->hide();
  show_seat(seat);
}

void TableSetup::edit_name(int seat) {
  if (seat < 0 || seat >= seats_) return;
  // Read before stop_typing clears the entry; otherwise a second press on the same field would
  // open it again instead of closing it.
  const bool was = typing_seat() == seat;
  stop_typing();
  if (was) return;
  const Row& r = rows_[static_cast<std::size_t>(seat)];
  tree_.set_text_entry(r.name_control);
  r.name_on->show();
  show_seat(seat);
}

void TableSetup::on_typed(std::string_view typed, int erased) {
  const auto seat = typing_seat();
  if (!seat) return;
  TextField& field = names_[static_cast<std::size_t>(*seat)];
  // Erasing comes before the new text, and type stands first in the condition below so that it
  // runs even when something was erased.
  const bool erased_some = field.erase(erased);
  if (field.type(typed) || erased_some) show_seat(*seat);
}

Table TableSetup::chosen() const {
  Table t;
  for (int i = 0; i < seats_; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool person = kinds_[at] == SeatKind::Person;
    // A name left over from when the seat was a person's is dropped for a computer seat.
    t.seats.push_back({kinds_[at], person ? clean_name(names_[at].text()) : std::string()});
  }
  return t;
}

void TableSetup::start() {
  stop_typing();
  Table table = chosen();
  if (!table.valid()) {
    write_own_words(tree_, "txt_table_hint", TextId::SetupNeedPerson, arabic());
    hint_->show();
    return;
  }
  // The names as typed are kept for next time; a person who typed none keeps none.
  services_.store.submit_group({StoreWrite{kLastTableKey, table_to_text(table)}});
  if (table.several_people())
    for (std::size_t i = 0; i < table.seats.size(); ++i)
      if (table.seats[i].kind == SeatKind::Person && table.seats[i].name.empty())
        table.seats[i].name = seat_name(Table{}, static_cast<int>(i), arabic());
  services_.run.next_table = std::move(table);
  services_.host.load_screen(kGameScreen);
}

void TableSetup::show_all() {
  const bool ar = arabic();
  // Qualified because the member write_captions would otherwise hide the free function.
  souk::write_captions(tree_, kPageCaptions, ar);
  show_typed_text(*count_, text(TextId::SetupSeats, ar, {std::to_string(seats_)}));
  for (int i = 0; i < kSeats; ++i) show_seat(i);
}

void TableSetup::show_seat(int seat) {
  const auto at = static_cast<std::size_t>(seat);
  const Row& r = rows_[at];
  r.row->set_shown(seat < seats_);
  if (seat >= seats_) return;
  const bool ar = arabic();
  const bool person = kinds_[at] == SeatKind::Person;
  show_typed_text(*r.kind_caption, text(person ? TextId::SetupPerson : TextId::SetupComputer, ar));
  r.name_control->set_shown(person);
  const std::string& name = names_[at].text();
  // The hint stands in for an empty name until its field is being typed in, when the label goes
  // blank.
  show_typed_text(*r.name, name.empty() && typing_seat() != seat ? text(TextId::SetupNameHint, ar) : name);
}

void TableSetup::stop_typing() {
  // The seat has to be found before the entry is cleared, and redrawn after it, so that a name
  // left empty shows its hint again.
  const auto seat = typing_seat();
  tree_.set_text_entry(nullptr);
  if (!seat) return;
  rows_[static_cast<std::size_t>(*seat)].name_on->hide();
  show_seat(*seat);
}

// Gives nothing when no entry is set or when it belongs to an element other than these name
// controls; on_typed then ignores the input.
std::optional<int> TableSetup::typing_seat() const {
  for (int i = 0; i < kSeats; ++i)
    if (tree_.text_entry() == rows_[static_cast<std::size_t>(i)].name_control) return i;
  return std::nullopt;
}

}  // namespace souk
