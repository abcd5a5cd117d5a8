// z_sound: the mute control, on the menu and on the game screen. The layout places it on the
// control it serves, which it binds to its operation "toggle_sound"; the control's child
// "<control>_muted" (a crossed-out mark over the sound picture) is shown while the game is muted.
//
// The choice is the person's own and outlives the process: it is kept in the stored key
// "souk_muted" (1 muted, 0 or missing not muted) and handed to the audio on every screen's
// creation and on every press. It changes nothing of the match.
#pragma once

#include "screen/component.h"

namespace souk {

class SoundToggle : public Component {
 public:
  // Binds the "<control>_muted" child; throws LayoutError when it is missing.
  SoundToggle(Services& services, ElementTree& tree, Element& control);

  // Applies the stored choice: the audio muted or not, the mark shown or hidden.
  void on_create() override;
  void add_operations(OperationTable& ops) override;

  // Flips the choice, stores it and applies it.
  void toggle_sound();
  bool muted() const;

 private:
  void apply(bool muted);

  Element* muted_mark_;
};

}  // namespace souk
