// Sound through SDL audio: the clips the game names, played on the default output device at
// 48 kHz. Without a device (no sound card, no driver) the game plays silently; the reason is
// written once to the diagnostic log.
//
// Idle costs nothing: SDL's audio thread wakes for every buffer the device plays, silence
// included, even while the device is paused. So the device is paused as soon as its queue has
// drained, and closed once it has stayed drained for a while and the frame loop is about to
// sleep (closing waits for SDL's thread, about two buffers); `play` opens it again when it is
// closed (a fraction of a millisecond) and resumes it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace souk::sdl {

class SdlAudio : public Audio {
 public:
  // How long a drained device stays open, for the next sound to start at once.
  static constexpr Micros kCloseAfter = 2'000'000;

  // Silent until `start`: the sound system is no part of the first frame, and connecting to it
  // (a sound server, a device) can take longer than everything else there.
  explicit SdlAudio(Log& log);
  // Opens the audio subsystem and checks that a device opens; never fails, at worst it stays
  // silent. Once only; later calls do nothing.
  void start();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // "dice" plays the rattle, "sfx/..." the event sounds of game_sounds.h (each made the first
  // time it plays); a new clip cuts the one playing short. Other names play nothing, and nothing
  // plays while muted.
  void play(std::string_view clip) override;
  // Muting stops the clip that is playing.
  void set_muted(bool muted) override;
  bool muted() const { return muted_; }
  void set_volume(int percent) override;
  int volume() const { return volume_; }
  // `samples` at `percent` (0 to 100) of their loudness: what a clip queues at that volume.
  static std::vector<float> at_volume(const std::vector<float>& samples, int percent);
  bool has_sound() const { return has_sound_; }
  // Whether the device is open now (playing, or drained not long ago), and whether it plays
  // (not paused).
  bool device_open() const { return device_ != 0; }
  bool playing() const { return playing_; }

  // Called by the frame loop after each frame, `now` on the monotonic clock of its own: pauses
  // a drained device, and closes one drained for `kCloseAfter` when `about_to_sleep` (nothing
  // else is due). Returns when it wants to be called again: when the queue should have
  // drained, or when the device may be closed; nothing when the device is closed.
  std::optional<Micros> settle(Micros now, bool about_to_sleep);

 private:
  bool open_device();
  // The clip's samples, made on first use; null for a name without a clip.
  const std::vector<float>* samples_of(std::string_view clip);
  void close_device();

  Log& log_;
  bool started_ = false;
  bool subsystem_ = false;
  bool has_sound_ = false;
  std::uint32_t device_ = 0;
  bool playing_ = false;
  std::optional<Micros> drained_since_;
  int bytes_per_second_ = 0;
  bool muted_ = false;
  int volume_ = 100;
  std::vector<float> scaled_;  // the clip queued last, at the volume, while below 100
  std::vector<float> dice_;
  std::map<std::string, std::vector<float>, std::less<>> sounds_;
};

}  // namespace souk::sdl
