// The headless driver end to end through run_driver: exit codes, messages and the trace.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace souk {
namespace {

struct DriverRun {
  int status = -1;
  std::vector<nlohmann::json> trace;
  std::string err;

  // The trace events named `ev`.
  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace)
      if (e["ev"] == ev) out.push_back(e);
    return out;
  }
};

DriverRun run_script(const std::string& script, DriverOptions options = {}) {
  options.layout_dir = std::string(SOUK_ASSET_DIR) + "/layout";
  if (options.trace_path.empty()) options.trace_path = "-";
  std::istringstream in(script);
  std::ostringstream trace, err;
  DriverRun r;
  r.status = run_driver(options, in, trace, err);
  r.err = err.str();
  std::istringstream lines(trace.str());
  for (std::string line; std::getline(lines, line);) r.trace.push_back(nlohmann::json::parse(line));
  return r;
}

TEST(DriverTrace, EveryLineCarriesTimeFrameAndEventInTheOrderThingsHappened) {
  const DriverRun r = run_script("store HighScore 7\n"
                    "press btn_start\n"
                    "frame 0.05\n"
                    "frames 2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.trace.size(), 4u);
  double last_t = 0;
  std::uint64_t last_f = 0;
  for (const auto& e : r.trace) {
    ASSERT_TRUE(e.contains("t") && e.contains("f") && e.contains("ev")) << e;
    EXPECT_GE(e["t"].get<double>(), last_t) << e;
    EXPECT_GE(e["f"].get<std::uint64_t>(), last_f) << e;
    last_t = e["t"];
    last_f = e["f"];
  }
  // The store write comes before the first frame, at time 0; the first frame loads the menu;
  // the press takes effect in the second, which loads the game.
  std::vector<nlohmann::json> milestones;
  for (const auto& e : r.trace)
    if (e["ev"] == "store" || e["ev"] == "screen" || e["ev"] == "press") milestones.push_back(e);
  ASSERT_GE(milestones.size(), 4u);
  EXPECT_EQ(r.trace[0], nlohmann::json::parse(R"({"t":0,"f":0,"ev":"store","key":"HighScore","value":7})"));
  EXPECT_EQ(milestones[1], nlohmann::json::parse(R"({"t":0.02,"f":1,"ev":"screen","n":0})"));
  EXPECT_EQ(milestones[2], nlohmann::json::parse(R"({"t":0.04,"f":2,"ev":"press","el":"btn_start"})"));
  EXPECT_EQ(milestones[3], nlohmann::json::parse(R"({"t":0.04,"f":2,"ev":"screen","n":1})"));
  // The highscore label is written when the match is dealt, 0.1 s after the screen opened:
  // frames 3 and 4 last 0.05 s each.
  const auto texts = r.events("text");
  bool highscore = false;
  for (const auto& e : texts) {
    if (e["el"] != "txt_highscore") continue;
    highscore = true;
    EXPECT_EQ(e["text"], "7");
    EXPECT_EQ(e["shaped"], false);
    EXPECT_EQ(e["f"], 4);
    EXPECT_NEAR(e["t"].get<double>(), 0.14, 1e-9);
  }
  EXPECT_TRUE(highscore);
}

TEST(DriverTrace, WaitRunsWholeFramesUntilItsTimeHasPassed) {
  // The first frame runs at the wait, before its time starts; 0.1 s takes four frames of 0.03 s.
  const DriverRun r = run_script("frame 0.03\nwait 0.1\ndump\nwait 0\nframes 0\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["f"], 5);
  EXPECT_NEAR(dumps[0]["t"].get<double>(), 0.15, 1e-9);
  EXPECT_EQ(dumps[1]["f"], 5);
}

TEST(DriverTrace, ShapedCaptionsAndShownFlagsAreTraced) {
  const DriverRun r = run_script("store_text Language_Code \"ARA\"\npress btn_start\nwait 0.2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  bool play_caption = false;
  for (const auto& e : r.events("text"))
    if (e["el"] == "txtbtnplay") play_caption = e["text"] == "إلعب" && e["shaped"] == true;
  EXPECT_TRUE(play_caption);
  bool loading_hidden = false;
  for (const auto& e : r.events("hide")) loading_hidden = loading_hidden || e["el"] == "loadingpanel";
  EXPECT_TRUE(loading_hidden);
}

TEST(DriverTrace, BackQuitsTheMenuAndTheTraceSaysSo) {
  const DriverRun r = run_script("back\nexpect quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("back").size(), 1u);
  EXPECT_EQ(r.events("back")[0]["f"], 2);
  ASSERT_EQ(r.events("quit").size(), 1u);
  EXPECT_EQ(r.events("quit")[0]["f"], 2);
}

TEST(DriverTrace, DumpHoldsMatchSceneElementsAndStore) {
  const DriverRun r = run_script("store HighScore 40\npress btn_start\nwait 0.2\nset PlayerMoney[3] -50\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.events("dump").size(), 1u);
  const nlohmann::json state = r.events("dump")[0]["state"];
  EXPECT_EQ(state["screen"], 1);
  EXPECT_EQ(state["match"]["PlayerMoney"][3], -50);
  EXPECT_EQ(state["match"]["is_country_sold"].size(), 26u);
  EXPECT_EQ(state["scene"]["Language_Code"], "eng");
  EXPECT_EQ(state["elements"]["txt_mymoney"]["text"], "300");
  EXPECT_EQ(state["elements"]["loadingpanel"]["shown"], false);
  EXPECT_FALSE(state["elements"]["loadingpanel"].contains("text"));
  EXPECT_EQ(state["store"]["HighScore"], 40);
}

TEST(DriverTrace, NoTraceIsWrittenWithoutATracePath) {
  DriverOptions options;
  options.layout_dir = std::string(SOUK_ASSET_DIR) + "/layout";
  std::istringstream in("press btn_start\nwait 0.2\ndump\n");
  std::ostringstream trace, err;
  EXPECT_EQ(run_driver(options, in, trace, err), 0) << err.str();
  EXPECT_EQ(trace.str(), "");
}

struct Outcome {
  const char* script;
  int status;
  const char* message;  // the whole of standard error
};

TEST(DriverOutcome, ExitStatusAndMessageNameTheLine) {
  const Outcome cases[] = {
      {"press btn_start\nwait 0.2\nexpect text txt_mymoney \"300\"\n", 0, ""},
      {"press btn_start\nwait 0.2\n\nexpect text txt_mymoney \"250\"\nexpect screen 7\n", 1,
       "stdin:4: expect text txt_mymoney: expected \"250\", found \"300\"\n"},
      {"frames 1\nexpect screen 1\n", 1, "stdin:2: expect screen: expected screen 1, found screen 0\n"},
      {"expect screen 0\n", 1, "stdin:1: expect screen: expected screen 0, found no screen\n"},
      {"frames 1\nexpect quit\n", 1, "stdin:2: expect quit: expected the app to have quit, found it running on screen 0\n"},
      {"frames 1\nexpect shown btn_nowhere\n", 2, "stdin:2: expect shown btn_nowhere: no element \"btn_nowhere\" on screen 0\n"},
      {"# a comment\nteleport 3\n", 2, "stdin:2: unknown command \"teleport\"\n"},
      {"press btn_start\npress btn_play\n", 2,
       "stdin:2: press btn_play: covered by the shown modal panel loadingpanel\n"},
      {"press btn_start\nwait 0.2\npress txt_mymoney\n", 2, "stdin:3: press txt_mymoney: not a control\n"},
      {"press btn_start\nwait 0.2\npress cou_btnbuy\n", 2,
       "stdin:3: press cou_btnbuy: not shown: its ancestor CountryDialogPanel is hidden\n"},
      {"back\npress btn_start\n", 2, "stdin:2: press btn_start: the app has quit\n"},
      {"set Lost_players_nu 2\n", 2,
       "stdin:1: set Lost_players_nu: Lost_players_nu is a value of the game screen, which is not loaded\n"},
      {"set PlayerMoney[6] 1\n", 2, "stdin:1: set PlayerMoney[6]: index 6 is out of range 0..5\n"},
      {"set PlayerMoney 1\n", 2,
       "stdin:1: set PlayerMoney: PlayerMoney is a list of 6 entries: name one, as in PlayerMoney[0]\n"},
      {"set Oil[1] 1\n", 2, "stdin:1: set Oil[1]: Oil is a single value, not a list\n"},
      {"set Gold 1\n", 2, "stdin:1: set Gold: unknown field \"Gold\"\n"},
      {"set is_arab_mode 1\n", 2, "stdin:1: set is_arab_mode: expected a boolean, found 1\n"},
      {"expect state Oil \"10\"\n", 2, "stdin:1: expect state Oil: expected an integer, found \"10\"\n"},
      {"set Oil 2147483648\n", 2, "stdin:1: set Oil: expected a 32-bit integer, found 2147483648\n"},
      {"ads finish skip\n", 2, "stdin:1: ads finish: no rewarded video is on screen\n"},
      {"type \"Omar\"\n", 2, "stdin:1: type: no field is taking typed text (press one first)\n"},
      {"press btn_new_match\npress btn_table_name[0]\npress btn_table_name[0]\nerase 1\n", 2,
       "stdin:4: erase: no field is taking typed text (press one first)\n"},
      {"press btn_new_match\npress btn_table_name[0]\ntype \"Omar\"\nerase 2\n"
       "expect text txt_table_name[0] \"Om\"\n", 0, ""},
      // The human rolls with a die of 1 to 6: 7 cannot come out of it.
      {"press btn_start\nwait 0.2\nrand 7\npress btn_play\n", 2,
       "stdin:4: press btn_play: queued random value 7 is outside the draw [1, 7)\n"},
  };
  for (const auto& c : cases) {
    const DriverRun r = run_script(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.err, c.message) << c.script;
  }
}

// A script that never ends its line (`--script /dev/zero`) is refused at the limit, not read
// into memory whole; a trace that cannot be written (`--trace /dev/full`) is not a success.
TEST(DriverOutcome, UnboundedLinesAndAnUnwritableTraceAreRefused) {
  std::string endless = "frames 1\n" + std::string(kMaxScriptLineBytes + 10, '\0');
  DriverOptions options;
  options.layout_dir = std::string(SOUK_ASSET_DIR) + "/layout";
  {
    std::istringstream in(endless);
    std::ostringstream trace, err;
    EXPECT_EQ(run_driver(options, in, trace, err), 2);
    EXPECT_EQ(err.str(), "stdin:2: the line is longer than " + std::to_string(kMaxScriptLineBytes) +
                             " bytes\n");
  }
  {
    std::istringstream in(std::string(kMaxScriptLineBytes, '#') + "\nframes 1\n");
    std::ostringstream trace, err;
    EXPECT_EQ(run_driver(options, in, trace, err), 0) << "a line of exactly the limit is fine";
  }
  std::ofstream full("/dev/full");
  ASSERT_TRUE(full.is_open());
  options.trace_path = "/dev/full";
  std::istringstream in("press btn_start\nwait 0.2\n");
  std::ostringstream err;
  EXPECT_EQ(run_driver(options, in, full, err), 2);
  EXPECT_NE(err.str().find("the trace could not be written"), std::string::npos) << err.str();
}

TEST(DriverOutcome, SetWritesOnlyAndExpectStateReadsIt) {
  const DriverRun r = run_script("press btn_start\nwait 0.2\n"
                    "set PlayerMoney[0] -50\nset is_country_sold[7] true\nset Language_Code \"ARA\"\n"
                    "expect state PlayerMoney[0] -50\nexpect state is_country_sold[7] true\n"
                    "expect state Language_Code \"ARA\"\n"
                    "expect text txt_mymoney \"300\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(DriverOutcome, LogExpectationsLookOnlyAtNewLines) {
  // A position off the board makes the roll's move log the square it cannot reach.
  const std::string roll = "press btn_start\nwait 0.2\nset player_pos[0] -20\nrand 2\npress btn_play\n";
  EXPECT_EQ(run_script("expect nolog\n" + roll + "expect log \"error country :-18\"\nexpect nolog\n").status, 0);
  const DriverRun twice = run_script(roll + "expect log \"error country :-18\"\nexpect log \"error country :-18\"\n");
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "stdin:7: expect log: expected the log line \"error country :-18\", found no new log line\n");
  const DriverRun unexpected = run_script(roll + "expect nolog\n");
  EXPECT_EQ(unexpected.status, 1);
  EXPECT_EQ(unexpected.err, "stdin:6: expect nolog: expected no new log line, found \"error country :-18\"\n");
  ASSERT_EQ(unexpected.events("log").size(), 1u);
  EXPECT_EQ(unexpected.events("log")[0]["level"], "error");
}

TEST(DriverOutcome, StartIsRefusedForAStoreThatCannotOpenAndBadConfig) {
  // A data directory below a plain file can never be made, whoever runs the test.
  const std::string file = ::testing::TempDir() + "souk-driver-not-a-dir";
  { std::ofstream(file) << "x"; }
  DriverOptions on_disk;
  on_disk.data_dir = file + "/data";
  const DriverRun stored = run_script("frames 1\n", on_disk);
  EXPECT_EQ(stored.status, 2);
  EXPECT_NE(stored.err.find("--data-dir " + on_disk.data_dir + ": "), std::string::npos) << stored.err;
  EXPECT_TRUE(stored.trace.empty());

  DriverOptions configured;
  configured.config_path = "/nonexistent/souk.json";
  const DriverRun bad = run_script("frames 1\n", configured);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "souk: /nonexistent/souk.json: cannot read the configuration file\n");
}


// --- shapes ---

// A match played twice, once with the layouts' shape switched back and forth on the way (with
// the city dialog open, and in the middle of a rotation while the computer seats' tokens glide),
// as a window turned or resized would switch it. What the game and its elements went through,
// frame for frame, and the state it ends in are the same.
TEST(DriverShapes, SwitchingShapesChangesNothingTheGameOrItsElementsGoThrough) {
  const char* steps[] = {
      "seed 7", "press btn_start", "wait 0.3", "rand 4", "press btn_play", "wait 0.5",
      "@shape landscape", "wait 1.5", "expect shown CountryDialogPanel", "@shape tall",
      "frames 1", "@shape portrait", "press cou_btnpassturn", "wait 0.45", "@shape wide",
      "frames 3", "dump", "@shape landscape", "wait 0.3", "@shape portrait", "wait 0.2", "@shape tall",
      "wait 4", "@shape portrait", "dump"};
  std::string plain, switching;
  for (const char* step : steps) {
    const bool shape = step[0] == '@';
    switching += std::string(shape ? step + 1 : step) + "\n";
    if (!shape) plain += std::string(step) + "\n";
  }
  const DriverRun a = run_script(plain);
  const DriverRun b = run_script(switching);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<nlohmann::json> without_shapes;
  for (const auto& e : b.trace)
    if (e["ev"] != "shape") without_shapes.push_back(e);
  EXPECT_EQ(b.events("shape").size(), 8u);
  ASSERT_EQ(without_shapes.size(), a.trace.size());
  for (std::size_t i = 0; i < a.trace.size(); ++i) ASSERT_EQ(without_shapes[i], a.trace[i]) << "event " << i;
  // The switches came with the city dialog open and in the middle of the rotation, and the
  // rotation went on under them to the end: the turn came back.
  ASSERT_EQ(a.events("dump").size(), 2u);
  EXPECT_EQ(a.events("dump")[0]["state"]["elements"]["waitpanel"]["shown"], true);
  EXPECT_EQ(a.events("dump")[1]["state"]["elements"]["waitpanel"]["shown"], false);
  EXPECT_EQ(a.events("dump")[1]["state"]["elements"]["PlayPanel"]["shown"], true);
  EXPECT_GE(a.events("glide").size(), 3u);
}

TEST(DriverShapes, AnUnknownShapeIsRefusedNamingTheShapesThereAre) {
  const DriverRun r = run_script("press btn_start\nshape round\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(":2: shape round: no shape \"round\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("portrait"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace souk
