// The person's own settings that outlive the process: the sound's volume, how fast the computer
// seats play, and whether a tap on the board finishes a glide under way. Kept in the store under
// keys of our own; read once per screen build into the plain value `Services::prefs` that the
// turn and the pages read, and written back by the settings page.
//
// The defaults are the game's own timing and full volume: a store without these keys plays as
// the game always has.
#pragma once

#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace souk {

enum class ComputerPace {
  AsWritten = 0,  // the game's own glides and pauses
  Fast = 1,       // glides kFastGlide times quicker, pauses kFastPause of their length
};

struct Preferences {
  static constexpr int kMaxVolume = 100;
  static constexpr float kFastGlide = 3.0f;
  static constexpr float kFastPause = 0.25f;

  int volume = kMaxVolume;  // 0 to kMaxVolume, in percent of the clips' own loudness
  ComputerPace pace = ComputerPace::AsWritten;
  bool tap_skips_glide = false;

  // How much faster a computer seat's token glides: exactly 1 at the game's own pace.
  float glide_speed() const { return pace == ComputerPace::Fast ? kFastGlide : 1.0f; }
  // What a pause between computer seats is multiplied by: exactly 1 at the game's own pace.
  float pause_scale() const { return pace == ComputerPace::Fast ? kFastPause : 1.0f; }
  bool operator==(const Preferences&) const = default;
};

inline constexpr std::string_view kVolumeKey = "souk_volume";
inline constexpr std::string_view kPaceKey = "souk_pace";
inline constexpr std::string_view kTapSkipsKey = "souk_tap_skips";
// 1 while the game is muted (the mute control's and the settings page's one choice).
inline constexpr std::string_view kMutedKey = "souk_muted";

// The stored settings; a missing key reads as its default, and a value out of range (a volume
// below 0 or above kMaxVolume, a pace the game does not know, a flag not 0 or 1) as the nearest
// volume or the default.
Preferences read_preferences(SettingsStore& store);
// The writes that keep `prefs` (all three keys, so that one group keeps them together).
std::vector<StoreWrite> preference_writes(const Preferences& prefs);

// What the turn and the board share while glides run: how many tokens glide now, and whether
// the person asked to finish them (a tap on the board while tap_skips_glide is on). Lives for
// the process beside Preferences; plain values, reset by nobody but their users.
struct GlideState {
  int under_way = 0;
  // Set by the board's tap, cleared once no glide is under way: every glide running or starting
  // meanwhile lands at once.
  bool finish_now = false;
};

// Counts one glide as under way for its lifetime (a glide's routine holds one).
class GlideUnderWay {
 public:
  explicit GlideUnderWay(GlideState& state) : state_(state) { ++state_.under_way; }
  ~GlideUnderWay() {
    if (--state_.under_way == 0) state_.finish_now = false;
  }
  GlideUnderWay(const GlideUnderWay&) = delete;
  GlideUnderWay& operator=(const GlideUnderWay&) = delete;

 private:
  GlideState& state_;
};

}  // namespace souk
