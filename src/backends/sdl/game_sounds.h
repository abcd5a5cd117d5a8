// The game's event sounds, made by the program like the dice: a click for a press, a coin chime
// for a purchase, falling coins for rent, a rising chime for a luck draw, a falling buzz for a
// tax, a clank for prison, a fanfare for a win and a falling tune for a loss. Mono samples in
// [-1, 1], each well under a second; the same name and rate always give the same samples.
#pragma once

#include <string_view>
#include <vector>

#include "backends/sdl/dice_sound.h"

namespace souk::sdl {

// The clip names: "sfx/press", "sfx/buy", "sfx/rent", "sfx/luck", "sfx/tax", "sfx/prison",
// "sfx/win", "sfx/loss".
inline constexpr std::string_view kGameSounds[] = {"sfx/press", "sfx/buy",    "sfx/rent",
                                                   "sfx/luck",  "sfx/tax",    "sfx/prison",
                                                   "sfx/win",   "sfx/loss"};

// The samples of the named clip; empty for a name that is not one of them, or a rate below 1.
std::vector<float> game_sound(std::string_view name, int sample_rate = kSampleRate);

}  // namespace souk::sdl
