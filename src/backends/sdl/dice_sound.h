// The dice clip, made by the program: a short rattle of a few noise bursts, each dying away
// quickly, as a die makes knocking on a board. Mono samples in [-1, 1]; the same rate always
// gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace souk::sdl {

inline constexpr int kSampleRate = 48000;

// A small deterministic noise source (xorshift32) for the program's clips, so a clip is the same
// on every run: values in [-1, 1). The seed must not be 0.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

std::vector<float> dice_rattle(int sample_rate = kSampleRate);

}  // namespace souk::sdl
