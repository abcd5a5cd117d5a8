#include "backends/sdl/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace souk::sdl {

namespace {

constexpr float kTwoPi = 6.2831853f;

// One note: a pitch with a few overtones, a quick attack and an exponential fall.
struct Note {
  float at;        // seconds from the clip's start
  float hz;        // pitch
  float length;    // seconds
  float volume;    // 0..1
  float decay;     // seconds to fall to 1/e
  float overtone;  // how much of the octave and the twelfth (0 pure, 1 bright)
};

std::vector<float> silence(float seconds, int rate) {
  return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

void add_note(std::vector<float>& out, const Note& n, int rate) {
  const float r = static_cast<float>(rate);
  const auto start = static_cast<std::size_t>(n.at * r);
  const auto count = static_cast<std::size_t>(n.length * r);
  const float attack = 0.004f;
  for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    // The last 30 ms fade to nothing, so a note that stops before it has died away does not click.
    const float release = std::clamp((n.length - t) / 0.03f, 0.0f, 1.0f);
    const float envelope = std::min(1.0f, t / attack) * std::exp(-t / n.decay) * release;
    const float phase = kTwoPi * n.hz * t;
    const float tone = std::sin(phase) + n.overtone * (0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase));
    out[start + i] += n.volume * envelope * tone / (1 + 0.75f * n.overtone);
  }
}

void add_noise(std::vector<float>& out, float at, float length, float volume, float decay, int rate) {
  Noise noise(0x2545f491u);
  const float r = static_cast<float>(rate);
  const auto start = static_cast<std::size_t>(at * r);
  const auto count = static_cast<std::size_t>(length * r);
  float previous = 0;
  for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    const float white = noise.next();
    out[start + i] += volume * std::exp(-t / decay) * 0.5f * (white - previous);
    previous = white;
  }
}

std::vector<float> notes(float seconds, std::initializer_list<Note> list, int rate) {
  std::vector<float> out = silence(seconds, rate);
  for (const Note& n : list) add_note(out, n, rate);
  return out;
}

std::vector<float> make(std::string_view name, int rate) {
  if (name == "sfx/press") {
    std::vector<float> out = silence(0.05f, rate);
    add_noise(out, 0, 0.02f, 0.5f, 0.003f, rate);
    add_note(out, {0, 1500, 0.05f, 0.25f, 0.008f, 0.2f}, rate);
    return out;
  }
  if (name == "sfx/buy")  // a till's two bells
    return notes(0.45f, {{0, 1319, 0.25f, 0.45f, 0.09f, 0.6f}, {0.08f, 1760, 0.37f, 0.5f, 0.14f, 0.6f}}, rate);
  if (name == "sfx/rent")  // coins changing hands, falling
    return notes(0.4f, {{0, 2093, 0.1f, 0.35f, 0.03f, 0.8f}, {0.07f, 1760, 0.1f, 0.35f, 0.03f, 0.8f},
                        {0.14f, 1568, 0.1f, 0.35f, 0.03f, 0.8f}, {0.21f, 1319, 0.19f, 0.4f, 0.05f, 0.8f}},
                 rate);
  if (name == "sfx/luck")  // a rising chime
    return notes(0.5f, {{0, 784, 0.2f, 0.35f, 0.08f, 0.3f}, {0.08f, 988, 0.2f, 0.35f, 0.08f, 0.3f},
                        {0.16f, 1175, 0.34f, 0.4f, 0.12f, 0.3f}},
                 rate);
  if (name == "sfx/tax")  // a falling buzz
    return notes(0.45f, {{0, 392, 0.2f, 0.4f, 0.1f, 1.0f}, {0.16f, 294, 0.29f, 0.45f, 0.12f, 1.0f}}, rate);
  if (name == "sfx/prison") {  // a door's clank
    std::vector<float> out = silence(0.5f, rate);
    add_noise(out, 0, 0.2f, 0.9f, 0.02f, rate);
    add_note(out, {0, 110, 0.5f, 0.5f, 0.15f, 1.0f}, rate);
    add_note(out, {0, 587, 0.4f, 0.2f, 0.1f, 0.5f}, rate);
    return out;
  }
  if (name == "sfx/win")  // a fanfare up the chord
    return notes(0.8f, {{0, 523, 0.2f, 0.35f, 0.1f, 0.5f}, {0.12f, 659, 0.2f, 0.35f, 0.1f, 0.5f},
                        {0.24f, 784, 0.2f, 0.35f, 0.1f, 0.5f}, {0.36f, 1047, 0.44f, 0.45f, 0.2f, 0.5f}},
                 rate);
  if (name == "sfx/loss")  // a tune falling in a minor key
    return notes(0.9f, {{0, 392, 0.3f, 0.35f, 0.15f, 0.4f}, {0.22f, 311, 0.3f, 0.35f, 0.15f, 0.4f},
                        {0.44f, 262, 0.46f, 0.4f, 0.25f, 0.4f}},
                 rate);
  return {};
}

}  // namespace

std::vector<float> game_sound(std::string_view name, int sample_rate) {
  if (sample_rate <= 0) return {};
  std::vector<float> out = make(name, sample_rate);
  for (float& s : out) s = std::tanh(s);  // overlapping notes stay within [-1, 1]
  return out;
}

}  // namespace souk::sdl
