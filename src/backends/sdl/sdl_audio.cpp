#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <string>

#include "backends/sdl/dice_sound.h"

namespace souk::sdl {

namespace {

// SDL falls back on ALSA when no sound server runs. Opening a device there on a machine without
// a sound card makes the ALSA library print a screenful of its own errors, so look first.
bool alsa_without_sound_card() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "alsa") != 0) return false;
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return true;
  std::string first;
  std::getline(cards, first);
  return first.find("no soundcards") != std::string::npos;
}

}  // namespace

SdlAudio::SdlAudio(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (alsa_without_sound_card()) {
    log.warning("no sound: no sound card");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  // Queued playback: `play` hands over the whole clip, and SDL converts it to whatever the
  // device really runs at.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    log.warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  dice_ = dice_rattle(kSampleRate);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play(std::string_view clip) {
  if (device_ == 0 || clip != "dice") return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, dice_.data(), static_cast<Uint32>(dice_.size() * sizeof(float)));
}

}  // namespace souk::sdl
