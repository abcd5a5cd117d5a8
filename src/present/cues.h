// The small rules behind the game screen's cues: how a money change is written, the number a
// money label shows (for its red wash), and the cue texts in either interface language. Pure functions of their arguments; no screen. (What happened in
// the match comes to the cues as typed events, match_events.h, never from the texts on screen.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace souk {

// "+37" for a gain, "−37" (with the minus sign U+2212, as a person writes it) for a loss, and
// "+0" for no change. Wide, so that the change between any two amounts of money fits.
std::string signed_amount(std::int64_t delta);

// The number a label shows: an optional minus sign and decimal digits, nothing else. Nothing
// for any other text (empty, spaces, letters, a value outside 32 bits).
std::optional<std::int32_t> shown_number(std::string_view text);

// The cue texts of the game screen, each in English and in Arabic.
enum class CueText { StartBonus, Out, Square, Price, Rent, Owner, NoOwner, StartSquare,
                     LuckSquare, TaxSquare, PrisonSquare, Score, Best, Saving };
std::string_view cue_text(CueText which, bool arabic);

}  // namespace souk
