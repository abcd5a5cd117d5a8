/*
 * Formats the clock's current second, in local time, as text.
 */
#include "backends/common/aside_stamp.h"

#include <ctime>

namespace souk {

std::string aside_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A stamp takes 16 bytes, terminator included.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace souk
