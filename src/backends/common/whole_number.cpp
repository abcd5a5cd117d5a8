/*
 * Parses a text into a 32-bit integer, all or nothing.
 */
#include "backends/common/whole_number.h"

#include <charconv>
#include <system_error>

namespace souk {

std::optional<std::int32_t> whole_number(std::string_view text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, number);
  // "12x" parses as 12 without error, but leaves `at` on the x.
  if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
  return number;
}

}  // namespace souk
