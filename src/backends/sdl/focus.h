// The keyboard's focus in the window: which control Enter or Space presses, moved by Tab,
// Shift+Tab and the arrow keys through the controls a person could press now (shown with all
// their ancestors and not covered by a shown modal panel: ElementTree::can_press, the rule the
// mouse and the headless driver's `press` follow). Plain code over the element tree, no SDL: the
// window turns keys into these calls and draws the ring around `current`.
//
// The ring shows once a key has been used and hides when the pointer presses; while it shows, a
// focus whose control can no longer be pressed (a panel came over it, it was hidden) moves to the
// screen's default control (Element::default_control: the play control) or else the first
// control that can be pressed, or waits, with no control, until one can. A default control that
// comes up (the play control back after the other seats' turns) takes the focus.
#pragma once

#include <string>
#include <vector>

#include "screen/element.h"

namespace souk::sdl {

// The controls that can be pressed now, in reading order: rows from the top down (controls
// whose boxes share height with the row's first one are on its row), each row from the left, or
// from the right in an interface that reads right to left (ElementTree::right_to_left).
std::vector<const Element*> focus_order(const ElementTree& tree);

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

class Focus {
 public:
  // The focused control while the ring shows and it can be pressed now; null otherwise.
  const Element* current(const ElementTree& tree) const;
  bool visible() const { return visible_; }
  // The focused control's name ("" for none), shown or not.
  const std::string& name() const { return name_; }

  // Shows the ring and moves it. Next and Previous go round the reading order; an arrow goes to
  // the nearest control on that side of the focused one (the nearest in its line first), and
  // stays when there is none. From no focus, a move goes to the default control, else to the
  // first control (the last for Previous). Nothing to press: no focus.
  void move(const ElementTree& tree, FocusMove how);
  // Enter or Space: the control to press now, or null. With the ring showing on a control that
  // can be pressed, that control. Otherwise the ring shows, and a default control that can be
  // pressed (the play control) takes the focus and is pressed, as is a control that is the only
  // one; else the focus stays where it was (or goes to the first control) and nothing is
  // pressed, so that a key never presses a control the person has not seen chosen.
  const Element* activate(const ElementTree& tree);
  // Once a frame: while the ring shows, keeps the focus on a control that can be pressed, and
  // gives it to a default control that has come up since the last refresh.
  void refresh(const ElementTree& tree);
  // The pointer pressed: the ring hides until the next key (the focus stays where it was).
  void hide() { visible_ = false; }
  // A new screen: no focus; the ring keeps showing if it showed.
  void reset() {
    name_.clear();
    default_up_.clear();
  }

 private:
  void focus_on(const Element* e) { name_ = e ? e->name() : std::string(); }
  // The default control among `order` is up already: it must not take the focus from the
  // person's own choice at the next refresh.
  void note_default(const std::vector<const Element*>& order);

  std::string name_;
  bool visible_ = false;
  std::string default_up_;  // the default control that could be pressed at the last refresh
};

}  // namespace souk::sdl
