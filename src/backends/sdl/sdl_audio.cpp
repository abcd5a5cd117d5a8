#include "backends/sdl/sdl_audio.h"

#include <algorithm>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "backends/sdl/dice_sound.h"
#include "backends/sdl/game_sounds.h"

namespace souk::sdl {

namespace {

// SDL falls back on ALSA when no sound server runs. Opening a device there on a machine without
// a sound card makes the ALSA library print a screenful of its own errors, so look first.
bool alsa_without_sound_card() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "alsa") != 0) return false;
  std::FILE* cards = std::fopen("/proc/asound/cards", "r");
  if (!cards) return true;
  std::string first;
  for (int c = std::fgetc(cards); c != EOF && c != '\n'; c = std::fgetc(cards))
    first += static_cast<char>(c);
  std::fclose(cards);
  return first.find("no soundcards") != std::string::npos;
}

// The queue is looked at again this long after it should have drained: the device takes the
// last buffer a little after the clock says.
constexpr Micros kDrainSlack = 50'000;

}  // namespace

SdlAudio::SdlAudio(Log& log) : log_(log) {}

void SdlAudio::start() {
  if (started_) return;
  started_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (alsa_without_sound_card()) {
    log_.warning("no sound: no sound card");
    return;
  }
  if (!open_device()) {
    log_.warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  has_sound_ = true;
  dice_ = dice_rattle(kSampleRate);
}

SdlAudio::~SdlAudio() {
  close_device();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open_device() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  // Queued playback: `play` hands over the whole clip, and SDL converts it to whatever the
  // device really runs at. A new device starts paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  bytes_per_second_ = kSampleRate * static_cast<int>(sizeof(float));
  playing_ = false;
  drained_since_.reset();
  return device_ != 0;
}

void SdlAudio::close_device() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  playing_ = false;
  drained_since_.reset();
}

const std::vector<float>* SdlAudio::samples_of(std::string_view clip) {
  if (clip == "dice") return &dice_;
  if (auto it = sounds_.find(clip); it != sounds_.end()) return &it->second;
  std::vector<float> made = game_sound(clip, kSampleRate);
  if (made.empty()) return nullptr;
  return &sounds_.emplace(std::string(clip), std::move(made)).first->second;
}

void SdlAudio::set_muted(bool muted) {
  muted_ = muted;
  if (muted_ && device_ != 0) SDL_ClearQueuedAudio(device_);
}

void SdlAudio::set_volume(int percent) { volume_ = std::clamp(percent, 0, 100); }

std::vector<float> SdlAudio::at_volume(const std::vector<float>& samples, int percent) {
  const float gain = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  std::vector<float> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [gain](float s) { return s * gain; });
  return out;
}

void SdlAudio::play(std::string_view clip) {
  if (!has_sound_ || muted_ || volume_ == 0) return;
  const std::vector<float>* samples = samples_of(clip);
  if (!samples || samples->empty()) return;
  if (volume_ < 100) {
    scaled_ = at_volume(*samples, volume_);
    samples = &scaled_;
  }
  if (device_ == 0 && !open_device()) return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size() * sizeof(float)));
  SDL_PauseAudioDevice(device_, 0);
  playing_ = true;
  drained_since_.reset();
}

std::optional<Micros> SdlAudio::settle(Micros now, bool about_to_sleep) {
  if (device_ == 0) return std::nullopt;
  if (const Uint32 queued = SDL_GetQueuedAudioSize(device_); queued > 0 && bytes_per_second_ > 0)
    return now + static_cast<Micros>(queued) * 1'000'000 / bytes_per_second_ + kDrainSlack;
  if (playing_) {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
  if (!drained_since_) drained_since_ = now;
  if (now - *drained_since_ < kCloseAfter) return *drained_since_ + kCloseAfter;
  if (!about_to_sleep) return now;
  close_device();
  return std::nullopt;
}

}  // namespace souk::sdl
