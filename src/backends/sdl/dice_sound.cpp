#include "backends/sdl/dice_sound.h"

#include <cmath>
#include <cstdint>

namespace souk::sdl {

namespace {

struct Knock {
  float at;      // seconds from the start
  float volume;  // 0..1
  float decay;   // seconds for the burst to fall to 1/e
};

// Louder first knocks, then the die settles.
constexpr Knock kKnocks[] = {
    {0.000f, 0.90f, 0.010f}, {0.065f, 0.65f, 0.008f}, {0.120f, 0.80f, 0.009f},
    {0.195f, 0.45f, 0.007f}, {0.250f, 0.35f, 0.006f}, {0.290f, 0.20f, 0.005f},
};
constexpr float kLength = 0.36f;

}  // namespace

std::vector<float> dice_rattle(int sample_rate) {
  if (sample_rate <= 0) return {};
  const auto n = static_cast<std::size_t>(kLength * static_cast<float>(sample_rate));
  std::vector<float> out(n, 0.0f);
  Noise noise(0x9e3779b9u);
  const float rate = static_cast<float>(sample_rate);
  for (const Knock& k : kKnocks) {
    const auto start = static_cast<std::size_t>(k.at * rate);
    const auto length = static_cast<std::size_t>(k.decay * 6 * rate);
    float previous = 0;
    for (std::size_t i = 0; i < length && start + i < n; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float white = noise.next();
      // A first difference tilts the noise toward the highs: a click rather than a hiss.
      const float bright = 0.5f * (white - previous);
      previous = white;
      out[start + i] += k.volume * std::exp(-t / k.decay) * bright;
    }
  }
  for (float& s : out) s = std::tanh(s);  // overlapping knocks stay within [-1, 1]
  return out;
}

}  // namespace souk::sdl
