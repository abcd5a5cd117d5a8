/*
 * Runs the settings panel: volume, sound, the pace of the computer seats and whether a tap skips
 * the glide. A change to a preference copies services_.prefs, alters one field and passes the copy
 * to keep(), which updates the shared copy, the store and the audio before redrawing. Mute is
 * stored under its own key and takes a separate path through toggle_sound. show() redraws the
 * values from the preferences and the store, so the page holds no second copy of them.
 */
#include "menu/settings_page.h"

#include <algorithm>
#include <string>

#include "platform/audio.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/texts.h"

namespace souk {

namespace {

constexpr OwnCaption kFixed[] = {
    {"settings_title", TextId::SettingsTitle},
    {"settings_volume_caption", TextId::SettingsVolume},
    {"settings_pace_caption", TextId::SettingsPace},
    {"txt_btn_pace_normal", TextId::SettingsPaceAsWritten},
    {"txt_btn_pace_fast", TextId::SettingsPaceFast},
    {"txt_settings_note", TextId::SettingsLanguageAndBoard},
    {"txt_btn_settings_close", TextId::SettingsClose},
};

// Text for a label with shaping enabled must go in as the shaping source; other labels take it as
// it is.
void write(Element& e, std::string_view words) {
  if (e.has_shaping() && e.label()->shaping->enabled) e.set_shaping_source(words);
  else e.set_plain_text(words);
}

}  // namespace

SettingsPage::SettingsPage(Services& services, ElementTree& tree, Element& panel)
    : Component(services, tree, panel) {
  const ElementBinder b(tree);
  for (const OwnCaption& c : kFixed) b.label(c.element);
  for (const char* control : {"btn_volume_down", "btn_volume_up", "btn_settings_close"}) b.one(control);
  volume_ = &b.label("txt_volume");
  sound_ = &b.label("txt_btn_settings_sound");
  tap_skips_ = &b.label("txt_btn_tap_skips");
  sel_normal_ = &b.one("sel_pace_normal");
  sel_fast_ = &b.one("sel_pace_fast");
  // Looked up with find and tested before use, since this mark may be absent from the screen,
  // unlike the elements bound above.
  muted_mark_ = tree.find("btn_mute_muted");
}

void SettingsPage::add_operations(OperationTable& ops) {
  ops["settings_open"] = [this] { open(); };
  ops["settings_close"] = [this] { close(); };
  ops["volume_down"] = [this] { volume_down(); };
  ops["volume_up"] = [this] { volume_up(); };
  ops["settings_toggle_sound"] = [this] { toggle_sound(); };
  ops["pace_normal"] = [this] { choose_pace(ComputerPace::AsWritten); };
  ops["pace_fast"] = [this] { choose_pace(ComputerPace::Fast); };
  ops["toggle_tap_skips"] = [this] { toggle_tap_skips(); };
}

bool SettingsPage::arabic() const { return is_arabic_code(services_.store.get_text("Language_Code", "eng")); }

// Any nonzero value counts as muted, though toggle_sound writes only 0 or 1.
bool SettingsPage::muted() const { return services_.store.get_int(kMutedKey, 0) != 0; }

void SettingsPage::open() {
  // Reloaded at each opening so that the page starts from what is stored; the change methods then
  // build on this copy.
  services_.prefs = read_preferences(services_.store);
  write_captions(tree_, kFixed, arabic());
  show();
  element_.show();
}

void SettingsPage::close() { element_.hide(); }

void SettingsPage::volume_down() {
  Preferences p = services_.prefs;
  // Clamped, so a step that would go below 0 lands on 0; volume_up does the same at kMaxVolume. At
  // a limit the unchanged value is still stored and applied.
  p.volume = std::max(0, p.volume - kStep);
  keep(p);
}

void SettingsPage::volume_up() {
  Preferences p = services_.prefs;
  p.volume = std::min(Preferences::kMaxVolume, p.volume + kStep);
  keep(p);
}

void SettingsPage::toggle_sound() {
  // Taken once before the write, so that the store, the audio and the mark all get the same new
  // state.
  const bool now_muted = !muted();
  services_.store.submit_group({StoreWrite{std::string(kMutedKey), std::int32_t{now_muted ? 1 : 0}}});
  services_.audio.set_muted(now_muted);
  if (muted_mark_) muted_mark_->set_shown(now_muted);
  // show() reads the mute state back from the store, so it has to come after the write.
  show();
}

void SettingsPage::choose_pace(ComputerPace pace) {
  Preferences p = services_.prefs;
  p.pace = pace;
  keep(p);
}

void SettingsPage::toggle_tap_skips() {
  Preferences p = services_.prefs;
  p.tap_skips_glide = !p.tap_skips_glide;
  keep(p);
}

// Takes a complete set of preferences, so callers start from services_.prefs; starting from a
// default Preferences would reset the other settings.
void SettingsPage::keep(const Preferences& prefs) {
  services_.prefs = prefs;
  services_.store.submit_group(preference_writes(prefs));
  services_.audio.set_volume(prefs.volume);
  show();
}

// Refreshes the contents only; making the panel visible is left to open(). The fixed captions are
// not rewritten here.
void SettingsPage::show() {
  const bool in_arabic = arabic();
  const Preferences& p = services_.prefs;
  write(*volume_, text(TextId::SettingsVolumeValue, in_arabic, {std::to_string(p.volume)}));
  write(*sound_, text(muted() ? TextId::SettingsSoundOff : TextId::SettingsSoundOn, in_arabic));
  write(*tap_skips_, text(p.tap_skips_glide ? TextId::SettingsTapSkipsOn : TextId::SettingsTapSkipsOff, in_arabic));
  sel_normal_->set_shown(p.pace == ComputerPace::AsWritten);
  sel_fast_->set_shown(p.pace == ComputerPace::Fast);
}

}  // namespace souk
