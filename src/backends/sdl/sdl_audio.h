// Sound through SDL audio: the clips the game names, played on the default output device at
// 48 kHz. Without a device (no sound card, no driver) the game plays silently; the reason is
// written once to the diagnostic log.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

namespace souk::sdl {

class SdlAudio : public Audio {
 public:
  // Opens the audio subsystem and the device; never fails, at worst it stays silent.
  explicit SdlAudio(Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // "dice" plays the rattle, from its start again when it is already playing; other names play
  // nothing.
  void play(std::string_view clip) override;
  bool has_device() const { return device_ != 0; }

 private:
  bool subsystem_ = false;
  std::uint32_t device_ = 0;
  std::vector<float> dice_;
};

}  // namespace souk::sdl
