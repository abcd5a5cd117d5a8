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
  b.one("btn_handoff");
}

void HandOffCard::add_operations(OperationTable& ops) {
  ops["handoff_dismiss"] = [this] { dismiss(); };
}

void HandOffCard::show(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap) {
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
  write_own_words(tree_, ready_->name().c_str(), TextId::HandOffReady, arabic);
  element_.show();
}

void HandOffCard::dismiss() {
  if (!seat_) return;
  const Seat seat = *seat_;
  seat_.reset();
  element_.hide();
  if (on_dismissed) on_dismissed(seat);
}

}  // namespace souk
