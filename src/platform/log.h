// The diagnostic log: lines for developers, never shown to the player.
#pragma once

#include <string_view>

namespace souk {

enum class LogLevel { Error, Warning };

inline const char* log_level_name(LogLevel level) {
  return level == LogLevel::Error ? "error" : "warning";
}

class Log {
 public:
  virtual ~Log() = default;
  // Writes one line. The text carries no line break of its own.
  virtual void write(LogLevel level, std::string_view text) = 0;

  void error(std::string_view text) { write(LogLevel::Error, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
};

}  // namespace souk
