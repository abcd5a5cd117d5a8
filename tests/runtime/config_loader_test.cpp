// The deployment configuration read onto the built-in defaults.
#include "runtime/config_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace souk {
namespace {

// Checks that configuration text is laid over a default-constructed Config and that bad input ends
// in a ConfigError. The first tests hand JSON text straight to parse_config, with a name used only
// for messages; the later ones write real files under the test temp directory and go through
// load_config_file. The refusal tests catch ConfigError and compare its text, so the wording of
// the messages is part of what is held fixed here.
TEST(ConfigLoader, KeysTheFileLeavesOutKeepTheirDefaults) {
  const Config defaults;
  // Compared with a fresh Config rather than literals, so changing a default does not break this
  // test.
  const Config empty = parse_config("{}", "cfg.json");
  EXPECT_EQ(empty.ads.app_id, defaults.ads.app_id);
  EXPECT_EQ(empty.probe.url, defaults.probe.url);

  // Defaults hold key by key, not section by section: setting probe.marker leaves probe.url alone,
  // and an empty "ads" object clears nothing.
  const Config partial = parse_config(R"({"probe": {"marker": "ok"}, "ads": {}})", "cfg.json");
  EXPECT_EQ(partial.probe.marker, "ok");
  EXPECT_EQ(partial.probe.url, defaults.probe.url);
  EXPECT_EQ(partial.ads.rewarded_unit, defaults.ads.rewarded_unit);
}

TEST(ConfigLoader, EveryKeyReachesItsField) {
  // The values all differ, so two keys wired to each other's fields would fail.
  const Config c = parse_config(R"({
    "ads": {"app_id": "app", "banner_unit": "ban", "interstitial_unit": "int", "rewarded_unit": "rew"},
    "probe": {"url": "http://example.test/p", "marker": "<!doctype"}
  })", "cfg.json");
  EXPECT_EQ(c.ads.app_id, "app");
  EXPECT_EQ(c.ads.banner_unit, "ban");
  EXPECT_EQ(c.ads.interstitial_unit, "int");
  EXPECT_EQ(c.ads.rewarded_unit, "rew");
  EXPECT_EQ(c.probe.url, "http://example.test/p");
  EXPECT_EQ(c.probe.marker, "<!doctype");
}

struct BadConfig {
  const char* text;
  const char* message_start;  // every message begins with the file name
};

TEST(ConfigLoader, BadFilesAreRefusedWithAMessageNamingTheFile) {
  const BadConfig cases[] = {
      {"{\"ads\": ", "cfg.json: malformed JSON: "},
      {"", "cfg.json: malformed JSON: "},
      {"[]", "cfg.json: the file: expected an object, found array"},
      {R"({"ads": "souk"})", "cfg.json: ads: expected an object, found string"},
      {R"({"ads": {"app_id": 3}})", "cfg.json: ads.app_id: expected a string, found number"},
      {R"({"probe": {"url": null}})", "cfg.json: probe.url: expected a string, found null"},
      {R"({"ads": {"appid": "x"}})", "cfg.json: unknown key \"ads.appid\""},
      {R"({"probe": {"marker": "m", "timeout": "5"}})", "cfg.json: unknown key \"probe.timeout\""},
      {R"({"Ads": {}})", "cfg.json: unknown key \"Ads\""},
      // A key given twice: the library would keep the last one without a word.
      {R"({"probe": {"url": "http://a/", "url": "http://b/"}})",
       "cfg.json: the key \"url\" is given twice"},
      {R"({"ads": {}, "probe": {}, "ads": {}})", "cfg.json: the key \"ads\" is given twice"},
  };
  for (const auto& c : cases) {
    try {
      parse_config(c.text, "cfg.json");
      // Reached only if nothing was thrown; it records the failure without stopping, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ConfigError& e) {
      // rfind from position 0 can match only at the very start, which makes this a prefix test;
      // the JSON library's own words may follow "malformed JSON: ".
      EXPECT_EQ(std::string(e.what()).rfind(c.message_start, 0), 0u) << e.what();
    }
  }
}

TEST(ConfigLoader, AFileTooLargeOrNotAFileIsRefusedWithoutReadingIt) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "souk_config_loader_limits";
  std::filesystem::create_directories(dir);
  const std::string large = (dir / "large.json").string();
  {
    // The inner block closes the stream, so the whole file is on disk before it is loaded.
    std::ofstream out(large);
    // The marker alone fills the limit and the JSON around it adds 25 bytes. The text is well
    // formed, so size is the only ground for refusal.
    out << R"({"probe": {"marker": ")" << std::string(kMaxConfigBytes, 'x') << R"("}})";
  }
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {large, large + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes"},
      {dir.string(), dir.string() + ": not a file"},
  };
  for (const auto& c : cases) {
    try {
      load_config_file(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ConfigLoader, ReadsAFileAndNamesAMissingOne) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "souk_config_loader_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "souk.json").string();
  // The temporary stream is destroyed at the end of this statement, which flushes the file before
  // the next line reads it.
  std::ofstream(path) << R"({"probe": {"marker": "here"}})";
  EXPECT_EQ(load_config_file(path).probe.marker, "here");

  const std::string missing = (dir / "absent.json").string();
  try {
    load_config_file(missing);
    ADD_FAILURE() << "read a missing file";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot read the configuration file");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace souk
