// z_hand_off: the card that hands the device from one person to the next (panel_handoff): whose
// turn it is ("Name's turn") under a ribbon in the seat's colour with its number, the seat's
// portrait and number, a few lines of what happened to that seat since its last turn (recap.h);
// the card is itself the one control. A tap on it, Enter or Space (the card is the layout's
// default control, so the keyboard presses it) dismisses it and tells whoever showed it.
//
// The card knows nothing of the turn: the match shows it when play passes to a person and goes
// on when it is dismissed. It binds panel_handoff, handoff_band, handoff_seat, txt_handoff_number,
// txt_handoff_title, txt_handoff_recap, txt_handoff_ready, btn_handoff, btn_handoff_computer
// and txt_handoff_computer by name (a missing one
// is a LayoutError naming the file and the element). It writes nothing until it is shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colour.h"
#include "match/seat.h"
#include "screen/component.h"

namespace souk {

class HandOffCard : public Component {
 public:
  static constexpr std::string_view kKind = "z_hand_off";

  HandOffCard(Services& services, ElementTree& tree, Element& element);

  // handoff_dismiss: the card's control; handoff_leave_to_computer: the control beside it that a
  // seat handed to the computer shows.
  void add_operations(OperationTable& ops) override;

  // Shows the card for `seat`: "{name}'s turn" in the interface language (the stored one), the
  // band tinted `colour`, the seat's portrait and number, and `recap`, one line each. Showing it
  // again replaces what it said.
  void show(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap);
  // The same card for a person's seat the computer plays for now: the card itself takes the seat
  // back ("Tap to take your seat back"), and a control beside it lets the computer play on.
  void show_handed(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap);
  // Hides the card and tells on_dismissed the seat it was shown for; nothing while it is hidden.
  void dismiss();
  // Hides the card and tells on_left_to_computer the seat it was shown for; nothing while it is
  // hidden or was not shown for a handed seat.
  void leave_to_computer();
  bool showing() const { return seat_.has_value(); }
  // Told once per dismissal, after the card is hidden; may show the card again.
  std::function<void(Seat)> on_dismissed;
  std::function<void(Seat)> on_left_to_computer;

 private:
  void show_card(Seat seat, std::string_view name, Rgba colour, std::vector<std::string> recap, bool handed);

  Element *band_, *portrait_, *number_, *title_, *recap_, *ready_, *computer_, *computer_text_;
  std::optional<Seat> seat_;
  bool handed_ = false;
};

}  // namespace souk
