// z_settings: the menu's settings page, a modal panel opened by the menu's round settings
// control ("settings_open"): the sound's volume (Softer and Louder, kStep at a time) and whether
// it is muted (the same choice as the mute control's), how fast the computer seats play (the
// game's own pace or fast), and whether a tap on the board finishes a glide under way.
//
// Every change is stored at once (screen/preferences.h keys, and the mute control's key), handed
// to the audio and to `Services::prefs`, so that the next game screen plays by it and a
// restart finds it. Language and board stay on the menu, where a newcomer sees them before
// anything else. The captions are written in the stored language as the page opens.
#pragma once

#include "screen/component.h"

namespace souk {

class SettingsPage : public Component {
 public:
  static constexpr const char* kKind = "z_settings";
  static constexpr int kStep = 10;

  // Binds the page's elements (txt_volume, the controls' captions, the pace markers); throws
  // LayoutError when one is missing.
  SettingsPage(Services& services, ElementTree& tree, Element& panel);

  void add_operations(OperationTable& ops) override;

  void open();
  void close();
  // Each stores the changed settings and shows them; the volume stops at 0 and at the top.
  void volume_down();
  void volume_up();
  void toggle_sound();
  void choose_pace(ComputerPace pace);
  void toggle_tap_skips();

 private:
  bool arabic() const;
  bool muted() const;
  void keep(const Preferences& prefs);
  void show();

  Element *volume_, *sound_, *tap_skips_, *sel_normal_, *sel_fast_;
  // The menu's mute control's mark, kept in step with the page's choice (null without one).
  Element* muted_mark_;
};

}  // namespace souk
