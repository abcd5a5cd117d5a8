/*
 * Holds no copy of the mute choice: muted() reads the store each time, and a press stores the
 * flipped value before apply hands it to the audio and the mark.
 */
#include "present/sound_toggle.h"

#include <string>

#include "platform/audio.h"
#include "platform/settings_store.h"
#include "screen/element.h"
#include "screen/layout.h"

namespace souk {

SoundToggle::SoundToggle(Services& services, ElementTree& tree, Element& control)
    : Component(services, tree, control) {
  const ElementBinder b(tree);
  muted_mark_ = &b.one(control.name() + "_muted");
}

void SoundToggle::on_create() { apply(muted()); }

void SoundToggle::add_operations(OperationTable& ops) {
  ops["toggle_sound"] = [this] { toggle_sound(); };
}

// Any stored number but 0 counts as muted.
bool SoundToggle::muted() const { return services_.store.get_int(kMutedKey, 0) != 0; }

void SoundToggle::toggle_sound() {
  const bool now_muted = !muted();
  services_.store.set_int(kMutedKey, now_muted ? 1 : 0);
  apply(now_muted);
}

void SoundToggle::apply(bool muted) {
  services_.audio.set_muted(muted);
  muted_mark_->set_shown(muted);
}

}  // namespace souk
