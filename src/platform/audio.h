// Sound playback of clips named in the layout.
#pragma once

#include <string_view>

namespace souk {

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the clip and returns at once. An unknown clip, or no sound device, plays nothing.
  virtual void play(std::string_view clip) = 0;
  // While muted nothing plays and a clip that is playing stops; parts without sound ignore it.
  virtual void set_muted(bool /*muted*/) {}
  // From now on clips play at `percent` of their own loudness: 100 as made, 0 silent (nothing is
  // queued); values beyond are taken as the nearer bound. A clip already playing keeps its
  // loudness. Parts without sound ignore it.
  virtual void set_volume(int /*percent*/) {}
};

}  // namespace souk
