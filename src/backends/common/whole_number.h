// How every settings store reads a number that was stored as text: a hand-edited or damaged
// store may hold "5000" where the game wrote 5000, and the stores of every kind must agree on
// which texts count as that number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace souk {

// The 32-bit integer that `text` is exactly: an optional minus sign and decimal digits, nothing
// before or after them. Nothing for an empty text, spaces, a sign alone, a fraction, or a value
// outside 32 bits.
std::optional<std::int32_t> whole_number(std::string_view text);

}  // namespace souk
