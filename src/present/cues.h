// The small rules behind the game screen's cues: how a money change is written, which seat a
// turn caption names, what kind of event a notice announces, and the cue texts in either
// interface language. Pure functions of their arguments; no screen.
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

// The seat a turn caption names: the decimal digits it ends with ("Turn Player 3" in English,
// the Arabic caption with the digit right after its last word). Nothing when the caption does
// not end in a seat number 0..5.
std::optional<int> seat_in_caption(std::string_view caption);

// What a notice of the match announces, told by its opening words (notices are always English).
enum class Notice { Rent, Purchase, Luck, Tax, Prison, DropOut, Other };
Notice notice_kind(std::string_view notice);

// The cue texts of the game screen, each in English and in Arabic.
enum class CueText { StartBonus, Out, Square, Price, Rent, Owner, NoOwner, StartSquare,
                     LuckSquare, TaxSquare, PrisonSquare, Score, Best, Saving };
std::string_view cue_text(CueText which, bool arabic);

}  // namespace souk
