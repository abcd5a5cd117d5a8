/*
 * Fills the hand-off card and turns its two controls into callbacks. Both ways of showing it go
 * through show_card, which notes the seat and whether the computer plays it, writes the texts and
 * then shows the element. seat_ doubles as the mark that the card is up: both ways out do nothing
 * without it, and clear it before telling anyone.
 */
#include "screen/hand_off_card.h"

#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/layout.h"
#include "screen/text_field.h"
#include "screen/texts.h"

namespace souk {

HandOffCard::HandOffCard(Services& services, ElementTree& tree, Element& element)
    : Component(services, tree, element) {
  const ElementBinder b(tree);
  band_ = &b.one("handoff_band");
  portrait_ = &b.one("handoff_seat");
  number_ = &b.label("txt_handoff_number");
  title_ = &b.label("txt_handoff_title");
  recap_ = &b.label("txt_handoff_recap");
  ready_ = &b.label("txt_handoff_ready");
  // Nothing is kept of it; the lookup is there so that a layout without the control is refused.
  b.one("btn_handoff");
  computer_ = &b.one("btn_handoff_computer");
  computer_text_ = &b.label("txt_handoff_computer");
}

void HandOffCard::add_operations(OperationTable& ops) {
  ops["handoff_dismiss"] = [this] { dismiss(); };
  ops["handoff_leave_to_computer"] = [this] { leave_to_computer(); };
}

void HandOffCard::show(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap) {
  show_card(seat, name, colour, std::move(recap), false);
}

void HandOffCard::show_handed(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap) {
  show_card(seat, name, colour, std::move(recap), true);
}

void HandOffCard::show_card(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap,
                            bool handed) {
  handed_ = handed;
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  seat_ = seat;
  band_->set_tint(colour);
  portrait_->set_picture("seat/" + std::to_string(seat.number()));
  number_->set_plain_text(std::to_string(seat.number()));
  // A name may be in either script whatever the interface's language: the shaping orders it.
  show_typed_text(*title_, text(TextId::HandOffTurn, arabic, {name}));
  std::string lines;
  for (const std::string& l : recap) lines += (lines.empty() ? "" : "\n") + l;
  show_typed_text(*recap_, lines);
  write_own_words(tree_, ready_->name().c_str(), handed ? TextId::HandOffTakeBack : TextId::HandOffReady, arabic);
  if (handed) write_own_words(tree_, computer_text_->name().c_str(), TextId::HandOffLeaveToComputer, arabic);
  // Set on each showing, since the card may last have been shown for the other kind of seat.
  computer_->set_shown(handed);
  element_.show();
}

void HandOffCard::dismiss() {
  if (!seat_) return;
  // Copied and cleared before the callback, which may show the card again; clearing afterwards
  // would wipe the new seat.
  const Seat seat = *seat_;
  seat_.reset();
  element_.hide();
  if (on_dismissed) on_dismissed(seat);
}

void HandOffCard::leave_to_computer() {
  // handed_ keeps its value after the card is hidden, so seat_ is asked as well.
  if (!seat_ || !handed_) return;
  const Seat seat = *seat_;
  seat_.reset();
  element_.hide();
  if (on_left_to_computer) on_left_to_computer(seat);
}

}  // namespace souk
