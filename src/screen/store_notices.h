// What the player is told when the settings store lets them down: a match or a best score that
// could not be kept, and a store file that could not be read and was put aside. Plain, short
// sentences in the interface language (Arabic when `arabic`, else English), so that the player
// knows what was lost and what was not, and what to do.
#pragma once

#include <string>

#include "platform/settings_store.h"

namespace souk {

// Why a write was refused, as the end of a sentence ("the disk is full."). StoreProblem::None
// has no reason and gives an empty text.
std::string store_problem_reason(StoreProblem problem, bool arabic);

// The exit dialog's line after a refused save: the match was not saved, why, and that the game
// stays open. Empty for StoreProblem::None.
std::string match_not_saved_text(StoreProblem problem, bool arabic);

// The toast after the match could not be kept as play went on (at the end of a rotation): the
// match goes on, but a crash now would lose more than the turn. Empty for StoreProblem::None.
std::string match_not_kept_text(StoreProblem problem, bool arabic);

// The toast after a saved match this version cannot read was set aside and a new one dealt.
std::string match_from_another_version_text(bool arabic);

// The store key through which a run that ended by a signal, its match not kept, tells the next
// start why (the StoreProblem as a number; 0 or missing: nothing to tell).
inline constexpr const char* kUnkeptAtExitKey = "unkept_at_exit";

// The main menu's line after the last run ended by a signal without keeping the match. Empty for
// StoreProblem::None.
std::string last_moments_not_kept_text(StoreProblem problem, bool arabic);

// The result panel's line after a best score could not be stored. Empty for StoreProblem::None.
std::string score_not_kept_text(StoreProblem problem, bool arabic);

// The main menu's line after the store file was unreadable: where the old file now is, and that
// a new store was started. `kept_as` is the path of the set-aside file.
std::string store_set_aside_text(const std::string& kept_as, bool arabic);

}  // namespace souk
