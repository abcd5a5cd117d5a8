// z_result_art: the picture over the result panel's text tells the end of the match at a glance,
// the win's trophy ("art/result") or the loss's own picture ("art/loss"). The layout places it on
// the picture element it sets. It listens to the element tree and sets the picture the moment
// "result_panel" is shown, before the window draws it. It only reads the match state.
#pragma once

#include "screen/component.h"
#include "screen/element.h"

namespace souk {

class ResultArt : public Component, private ScreenObserver {
 public:
  // Binds result_panel and starts listening; throws LayoutError when the panel is missing.
  ResultArt(Services& services, ElementTree& tree, Element& picture);
  ~ResultArt() override;

 private:
  void on_shown_changed(const Element& e, bool shown) override;

  Element* result_panel_;
};

}  // namespace souk
