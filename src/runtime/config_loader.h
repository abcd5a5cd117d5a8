// Reading the deployment configuration (`--config FILE`) onto the built-in defaults:
//
//   {"ads": {"app_id", "banner_unit", "interstitial_unit", "rewarded_unit"},
//    "probe": {"url", "marker"}}
//
// Every key is optional and every value a string. A key the file leaves out keeps its default.
// A key given twice in one object is refused, and so is a file larger than kMaxConfigBytes.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/config.h"

namespace souk {

// An unreadable file, malformed JSON, an unknown key or a value of the wrong type; the message
// names the file and, where there is one, the key.
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

Config load_config_file(const std::string& path);
// `source_name` is the file name used in error messages.
Config parse_config(std::string_view text, const std::string& source_name);

}  // namespace souk
