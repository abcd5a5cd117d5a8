// What the game leaves for its next start when a signal ended it and the store would not keep
// the match on the way out: a note in the data directory that says why, for the next start to
// tell the person on screen. The note is an empty file whose name holds the reason, because a
// full disk often still takes a name when it takes no more bytes.
#pragma once

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace souk {

// Leaves the note for `problem` (not StoreProblem::None) in `data_dir`, making the directory
// again when it went away. False when even that could not be done.
bool leave_exit_note(const std::string& data_dir, StoreProblem problem);

// The note an earlier run left in `data_dir`, removed as it is taken (the worst reason when
// there are several); nothing when there is none.
std::optional<StoreProblem> take_exit_note(const std::string& data_dir);

}  // namespace souk
