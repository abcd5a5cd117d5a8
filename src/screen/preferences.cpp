/*
 * Turns the stored integers into a Preferences value and back into writes. The volume is clamped
 * both ways, so an out-of-range number neither reaches the caller nor goes out in the writes.
 */
#include "screen/preferences.h"

#include <algorithm>
#include <string>

namespace souk {

Preferences read_preferences(SettingsStore& store) {
  Preferences p;
  p.volume = std::clamp(store.get_int(kVolumeKey, Preferences::kMaxVolume), 0, Preferences::kMaxVolume);
  // Only an exact 1 selects Fast: a stored 2 reads as AsWritten.
  p.pace = store.get_int(kPaceKey, 0) == 1 ? ComputerPace::Fast : ComputerPace::AsWritten;
  p.tap_skips_glide = store.get_int(kTapSkipsKey, 0) == 1;
  return p;
}

std::vector<StoreWrite> preference_writes(const Preferences& prefs) {
  return {StoreWrite{std::string(kVolumeKey), std::int32_t{std::clamp(prefs.volume, 0, Preferences::kMaxVolume)}},
          StoreWrite{std::string(kPaceKey), std::int32_t{prefs.pace == ComputerPace::Fast ? 1 : 0}},
          StoreWrite{std::string(kTapSkipsKey), std::int32_t{prefs.tap_skips_glide ? 1 : 0}}};
}

}  // namespace souk
