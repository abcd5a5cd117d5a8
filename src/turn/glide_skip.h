// z_glide_skip: the tap on the board that finishes the glides under way, for a person who chose
// it in the settings (Preferences::tap_skips_glide). Its element is a control over the board,
// shown only while that setting is on and a token glides: a tap on it (operation "skip_glide")
// sets GlideState::finish_now, and every glide then lands in its next step. With the setting off
// it is never shown and the board's tiles take every tap, as they always have.
#pragma once

#include "screen/component.h"

namespace souk {

class GlideSkip : public Component {
 public:
  static constexpr const char* kKind = "z_glide_skip";

  GlideSkip(Services& services, ElementTree& tree, Element& control) : Component(services, tree, control) {}

  // Shows the control while it can finish something, hides it otherwise.
  void on_frame() override;
  void add_operations(OperationTable& ops) override;
  void skip_glide();
};

}  // namespace souk
