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
};

}  // namespace souk
