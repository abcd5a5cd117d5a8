#include "runtime/config_loader.h"

#include <fstream>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

namespace souk {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw ConfigError(file + ": " + what);
}

const json& object_at(const json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) fail(file, where + ": expected an object, found " + std::string(j.type_name()));
  return j;
}

// Copies every key of `section` onto the matching string of `fields`; `path` is the section's
// name in messages ("ads").
using Field = std::pair<std::string_view, std::string*>;

void read_section(const json& section, const std::string& file, const std::string& path,
                  std::span<const Field> fields) {
  object_at(section, file, path);
  for (const auto& [key, value] : section.items()) {
    std::string* target = nullptr;
    for (const auto& [name, field] : fields)
      if (name == key) target = field;
    if (!target) fail(file, "unknown key \"" + path + "." + key + "\"");
    if (!value.is_string())
      fail(file, path + "." + key + ": expected a string, found " + std::string(value.type_name()));
    *target = value.get<std::string>();
  }
}

}  // namespace

Config parse_config(std::string_view text, const std::string& source_name) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // out-of-range numbers as well as bad syntax
    // The library's message starts with its own exception tag, which tells a person nothing.
    std::string what = e.what();
    if (const auto tag_end = what.find("] "); what.starts_with("[json.") && tag_end != std::string::npos)
      what.erase(0, tag_end + 2);
    fail(source_name, "malformed JSON: " + what);
  }
  Config config;
  object_at(root, source_name, "the file");
  for (const auto& [key, value] : root.items()) {
    if (key == "ads") {
      const Field fields[] = {
          {"app_id", &config.ads.app_id},
          {"banner_unit", &config.ads.banner_unit},
          {"interstitial_unit", &config.ads.interstitial_unit},
          {"rewarded_unit", &config.ads.rewarded_unit},
      };
      read_section(value, source_name, key, fields);
    } else if (key == "probe") {
      const Field fields[] = {
          {"url", &config.probe.url},
          {"marker", &config.probe.marker},
      };
      read_section(value, source_name, key, fields);
    } else {
      fail(source_name, "unknown key \"" + key + "\"");
    }
  }
  return config;
}

Config load_config_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot read the configuration file");
  std::ostringstream text;
  text << in.rdbuf();
  return parse_config(text.str(), path);
}

}  // namespace souk
