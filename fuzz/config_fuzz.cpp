// The configuration loader on arbitrary text: it returns a configuration or throws ConfigError
// with a message that names the file, and nothing else escapes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/config_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const souk::Config config = souk::parse_config(text, "fuzz.json");
    (void)config;
  } catch (const souk::ConfigError& e) {
    if (!std::string_view(e.what()).starts_with("fuzz.json: ")) std::abort();
  }
  return 0;
}
