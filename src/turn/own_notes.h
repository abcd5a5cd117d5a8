// z_own_notes: a line of the game screen's own that explains a word of the screen (the city
// dialog's "Revenue Per Month"), beside the caption it explains and never instead of it. The layout
// holds its English; on a game screen in the Arabic interface the component writes the Arabic
// text of kNotes as the screen is created.
#pragma once

#include "screen/component.h"

namespace souk {

class OwnNotes : public Component {
 public:
  static constexpr const char* kKind = "z_own_notes";

  // Throws LayoutError for an element that carries no label or that kNotes does not know.
  OwnNotes(Services& services, ElementTree& tree, Element& note);

  void on_create() override;
};

}  // namespace souk
