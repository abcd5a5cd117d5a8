#include "runtime/config_loader.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>
#include <span>

#include <nlohmann/json.hpp>

#include "base/file_text.h"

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

// Refuses a key that comes twice in one object: the library would keep the last one silently,
// and a person who edited the file would not get what they read first.
class DuplicateKeys {
 public:
  explicit DuplicateKeys(const std::string& file) : file_(file) {}
  bool operator()(int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        open_.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open_.empty()) open_.pop_back();
        break;
      case json::parse_event_t::key: {
        const std::string key = parsed.get<std::string>();
        if (!open_.empty() && !open_.back().insert(key).second)
          fail(file_, "the key \"" + key + "\" is given twice");
        break;
      }
      default:
        break;
    }
    return true;
  }

 private:
  const std::string& file_;
  std::vector<std::set<std::string>> open_;
};

}  // namespace

Config parse_config(std::string_view text, const std::string& source_name) {
  json root;
  try {
    root = json::parse(text, DuplicateKeys(source_name));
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
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    fail(path, "not a file");
  // One byte past the limit tells a file that is too large without reading the whole of it.
  std::optional<FileText> read = read_file_at_most(path, kMaxConfigBytes + 1);
  if (!read) fail(path, "cannot read the configuration file");
  const std::string text = std::move(read->text);
  if (text.size() > kMaxConfigBytes)
    fail(path, "larger than " + std::to_string(kMaxConfigBytes) + " bytes");
  return parse_config(text, path);
}

}  // namespace souk
