// The dice clip, made by the program: a short rattle of a few noise bursts, each dying away
// quickly, as a die makes knocking on a board. Mono samples in [-1, 1]; the same rate always
// gives the same samples.
#pragma once

#include <vector>

namespace souk::sdl {

inline constexpr int kSampleRate = 48000;

std::vector<float> dice_rattle(int sample_rate = kSampleRate);

}  // namespace souk::sdl
