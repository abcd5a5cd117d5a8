// The driver's script language, parsed without an application.
#include "driver/script.h"

#include <gtest/gtest.h>

namespace souk {
namespace {

using K = CommandKind;

// A script line that must parse, with the whole command it must become. Rows use designated
// initializers, so a field left out takes Command's own default and the comparison holds the
// parser to that default too.
struct GoodLine {
  const char* line;
  Command expected;  // its line number is 1
};

// Each row goes through parse_line by itself, so no row depends on an earlier one. Designators
// have to follow the order in which Command declares its members, which is why text stands before
// number in the net respond rows; a new row in another order does not compile.
TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  // Durations are held in microseconds: 0.05 seconds becomes 50000 and 3 becomes 3000000. The seed
  // row uses 4294967295, the largest 32-bit unsigned number, so number has to be wider than a
  // signed 32-bit integer. Integer values are written as std::int64_t and texts as std::string to
  // pick the kind of value the parser must produce, since 1, true and "1" are different values. A
  // # starts a comment only outside quotes, and the on flag also carries reward (true) and skip
  // (false).
  const GoodLine cases[] = {
      {"frame 0.05", {.kind = K::Frame, .line = 1, .duration = 50000}},
      {"wait 0.2", {.kind = K::Wait, .line = 1, .duration = 200000}},
      {"wait 0", {.kind = K::Wait, .line = 1, .duration = 0}},
      {"wait 3", {.kind = K::Wait, .line = 1, .duration = 3000000}},
      {"frames 12", {.kind = K::Frames, .line = 1, .number = 12}},
      {"seed 4294967295", {.kind = K::Seed, .line = 1, .number = 4294967295}},
      {"rand 1 6 -2", {.kind = K::Rand, .line = 1, .queued = {1, 6, -2}}},
      {"store HighScore -7", {.kind = K::Store, .line = 1, .name = "HighScore", .value = std::int64_t{-7}}},
      {"store_text Language_Code \"ARA\"",
       {.kind = K::StoreText, .line = 1, .name = "Language_Code", .text = "ARA"}},
      {"set is_country_sold[7] true", {.kind = K::Set, .line = 1, .name = "is_country_sold[7]", .value = true}},
      {"set PlayerMoney[0] -50",
       {.kind = K::Set, .line = 1, .name = "PlayerMoney[0]", .value = std::int64_t{-50}}},
      {"set Language_Code \"ara\"",
       {.kind = K::Set, .line = 1, .name = "Language_Code", .value = std::string("ara")}},
      {"press btn_start   # the menu's start control",
       {.kind = K::Press, .line = 1, .name = "btn_start"}},
      {"\t back  ", {.kind = K::Back, .line = 1}},
      {"type \"Layla ليلى\"", {.kind = K::Type, .line = 1, .text = "Layla ليلى"}},
      {"erase 3", {.kind = K::Erase, .line = 1, .number = 3}},
      {"ads fill rewarded on", {.kind = K::AdsFill, .line = 1, .name = "rewarded", .on = true}},
      {"ads fill banner off", {.kind = K::AdsFill, .line = 1, .name = "banner", .on = false}},
      {"ads finish reward", {.kind = K::AdsFinish, .line = 1, .on = true}},
      {"ads finish skip", {.kind = K::AdsFinish, .line = 1, .on = false}},
      {"net respond 503 \"down\"", {.kind = K::NetRespond, .line = 1, .text = "down", .number = 503}},
      {"net respond 200 \"\"", {.kind = K::NetRespond, .line = 1, .text = "", .number = 200}},
      {"net offline", {.kind = K::NetOffline, .line = 1}},
      {"expect shown PlayPanel", {.kind = K::ExpectShown, .line = 1, .name = "PlayPanel"}},
      {"expect hidden loadingpanel", {.kind = K::ExpectHidden, .line = 1, .name = "loadingpanel"}},
      {"expect text txt_mymoney \"300\"", {.kind = K::ExpectText, .line = 1, .name = "txt_mymoney", .text = "300"}},
      {R"(expect text t "a \"b\" \\ c\nd")",
       {.kind = K::ExpectText, .line = 1, .name = "t", .text = "a \"b\" \\ c\nd"}},
      {"expect text t \"#1 # not a comment\" # a comment",
       {.kind = K::ExpectText, .line = 1, .name = "t", .text = "#1 # not a comment"}},
      {"expect text txtbtnplay \"إلعب\"", {.kind = K::ExpectText, .line = 1, .name = "txtbtnplay", .text = "إلعب"}},
      {"expect state PlayerMoney[2] 300",
       {.kind = K::ExpectState, .line = 1, .name = "PlayerMoney[2]", .value = std::int64_t{300}}},
      {"expect state is_arab_mode false", {.kind = K::ExpectState, .line = 1, .name = "is_arab_mode", .value = false}},
      {"expect store is_saved 1", {.kind = K::ExpectStore, .line = 1, .name = "is_saved", .value = std::int64_t{1}}},
      {"expect store k \"v\"", {.kind = K::ExpectStore, .line = 1, .name = "k", .value = std::string("v")}},
      {"expect store_text Language_Code \"eng\"",
       {.kind = K::ExpectStoreText, .line = 1, .name = "Language_Code", .text = "eng"}},
      {"expect store_missing is_saved", {.kind = K::ExpectStoreMissing, .line = 1, .name = "is_saved"}},
      {"expect screen 1", {.kind = K::ExpectScreen, .line = 1, .number = 1}},
      {"expect log \"error country :30\"", {.kind = K::ExpectLog, .line = 1, .text = "error country :30"}},
      {"expect nolog", {.kind = K::ExpectNolog, .line = 1}},
      {"expect token 2 -1.5 3 270",
       {.kind = K::ExpectToken, .line = 1, .number = 2, .x = -1.5, .y = 3, .facing = 270}},
      {"expect quit", {.kind = K::ExpectQuit, .line = 1}},
      {"dump", {.kind = K::Dump, .line = 1}},
  };
  for (const auto& c : cases) {
    // The second argument is the line number the command will carry; the rows expect 1 to match
    // it.
    const LineResult r = parse_line(c.line, 1);
    // Checked before the command so that a refused row shows the parser's reason as well as the
    // line.
    EXPECT_EQ(r.error, "") << c.line;
    // The next check dereferences the command, so an empty one has to stop the test here; the rows
    // after it are then not tried.
    ASSERT_TRUE(r.command.has_value()) << c.line;
    // Compared as a whole inside EXPECT_TRUE, so a mismatch prints the script line and not the
    // fields that differ.
    EXPECT_TRUE(*r.command == c.expected) << c.line;
  }
}

TEST(ScriptParser, BlankAndCommentLinesHoldNoCommand) {
  // The lone quote in the indented comment must not open a text, or the line would be refused as
  // not closed. The single carriage return is what an empty line of a CRLF script leaves once it
  // is split at the line feed.
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented \"comment", "\r"}) {
    const LineResult r = parse_line(line, 4);
    // An empty line is a third outcome beside a command and an error: both are absent, and a
    // caller has to test for that before using the command.
    EXPECT_EQ(r.error, "") << line;
    EXPECT_FALSE(r.command.has_value()) << line;
  }
}

// A script line that must be refused, with the exact message. The message holds no line number;
// parse_script reports that beside it, in its error's line.
struct BadLine {
  const char* line;
  const char* message;
};

// Most messages follow one pattern: the command read so far, what was expected, what was found. A
// second word joins the front only once it is recognised, so "ads play" is reported under ads but
// "ads fill video on" under ads fill. A quoted argument is reported as "the text", which tells
// press "btn_start" apart from the bare name.
TEST(ScriptParser, MalformedLinesSayWhatWasExpectedAndFound) {
  // Several rows sit just past a limit: 2147483648 is one above the largest 32-bit integer, seat 6
  // follows seats 0 to 5, and status 1000 follows 999. A frame of 0.0000001 seconds is a tenth of
  // a microsecond and is refused like 0, although wait accepts 0. Errors in the line's text
  // itself, such as an open quote, an unknown escape, a missing space or bad UTF-8, carry no
  // command name. The row ending in a backslash counts as not closed because the escape has no
  // character after it.
  const BadLine cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"Press btn_start", "unknown command \"Press\""},
      {"\"press\" btn_start", "expected a command, found the text \"press\""},
      {"wait", "wait: expected a number of seconds, found the end of the line"},
      {"wait -1", "wait: expected a number of seconds, found \"-1\""},
      {"wait 1e3", "wait: expected a number of seconds, found \"1e3\""},
      {"wait .5", "wait: expected a number of seconds, found \".5\""},
      {"frame 0", "frame: expected a frame duration above 0 seconds, found \"0\""},
      {"frame 0.0000001", "frame: expected a frame duration above 0 seconds, found \"0.0000001\""},
      {"frames 2.5", "frames: expected a number of frames, found \"2.5\""},
      {"frames -1", "frames: expected a number of frames, found \"-1\""},
      {"seed -1", "seed: expected a seed from 0 to 4294967295, found \"-1\""},
      {"rand", "rand: expected a 32-bit integer to queue, found the end of the line"},
      {"rand 1 x", "rand: expected a 32-bit integer to queue, found \"x\""},
      {"rand 2147483648", "rand: expected a 32-bit integer to queue, found \"2147483648\""},
      {"store HighScore", "store: expected a 32-bit integer, found the end of the line"},
      {"store HighScore \"5\"", "store: expected a 32-bit integer, found the text \"5\""},
      {"store_text Language_Code ARA", "store_text: expected a quoted text, found \"ARA\""},
      {"set Oil yes", "set: expected a value (an integer, true, false or a quoted text), found \"yes\""},
      {"set Oil", "set: expected a value (an integer, true, false or a quoted text), found the end of the line"},
      {"press", "press: expected an element name, found the end of the line"},
      {"type Layla", "type: expected a quoted text to type, found \"Layla\""},
      {"erase", "erase: expected a number of characters from 1 to 1000, found the end of the line"},
      {"erase 0", "erase: expected a number of characters from 1 to 1000, found \"0\""},
      {"press \"btn_start\"", "press: expected an element name, found the text \"btn_start\""},
      {"press btn_start btn_play", "press: expected the end of the line, found \"btn_play\""},
      {"back now", "back: expected the end of the line, found \"now\""},
      {"dump all", "dump: expected the end of the line, found \"all\""},
      {"ads", "ads: expected fill or finish, found the end of the line"},
      {"ads play", "ads: expected fill or finish, found \"play\""},
      {"ads fill video on", "ads fill: expected rewarded, interstitial or banner, found \"video\""},
      {"ads fill banner yes", "ads fill: expected on or off, found \"yes\""},
      {"ads finish", "ads finish: expected reward or skip, found the end of the line"},
      {"net online", "net: expected respond or offline, found \"online\""},
      {"net respond 200", "net respond: expected a quoted body, found the end of the line"},
      {"net respond 1000 \"\"", "net respond: expected an HTTP status from 0 to 999, found \"1000\""},
      {"net offline now", "net offline: expected the end of the line, found \"now\""},
      {"expect", "expect: expected shown, hidden, text, state, store, store_text, store_missing, screen, log, "
                 "nolog, token or quit, found the end of the line"},
      {"expect colour x", "expect: expected shown, hidden, text, state, store, store_text, store_missing, "
                          "screen, log, nolog, token or quit, found \"colour\""},
      {"expect text txt_mymoney 300", "expect text: expected a quoted text, found \"300\""},
      {"expect store HighScore true", "expect store: expected an integer or a quoted text, found \"true\""},
      {"expect screen", "expect screen: expected a screen number, found the end of the line"},
      {"expect log error", "expect log: expected a quoted log line, found \"error\""},
      {"expect token 6 0 0 0", "expect token: expected a seat from 0 to 5, found \"6\""},
      {"expect token 0 1 2", "expect token: expected a facing in degrees, found the end of the line"},
      {"expect token 0 1,5 2 0", "expect token: expected an x position, found \"1,5\""},
      {"expect quit now", "expect quit: expected the end of the line, found \"now\""},
      {"expect text t \"abc", "a text is not closed: expected a closing \""},
      {"expect text t \"abc\\", "a text is not closed: expected a closing \""},
      {"expect text t \"a\\tb\"", "unknown escape \\t in a text (use \\n, \\\" or \\\\)"},
      {"expect text t \"a\"b", "expected a space after the text \"a\""},
      {"expect text t\"a\"", "expected a space between t and the text that follows"},
      {"expect text t \"\xff\"", "the line is not valid UTF-8"},
      {"expect text t \"\xc0\xaf\"", "the line is not valid UTF-8"},  // an overlong '/'
  };
  for (const auto& c : cases) {
    const LineResult r = parse_line(c.line, 1);
    // A refusal must leave no command behind, so a caller cannot run one that was read in part.
    EXPECT_FALSE(r.command.has_value()) << c.line;
    // The full wording is compared, so changing a message in the parser means changing its row
    // here.
    EXPECT_EQ(r.error, c.message) << c.line;
  }
}

// Commands read before the malformed line are kept and the error is returned beside them, so a
// caller has to look at error even when commands is not empty.
TEST(ScriptParser, ScriptNumbersLinesAndStopsAtTheFirstMalformedOne) {
  const ScriptResult r = parse_script("press btn_start\n\n# wait a little\nwait 0.2\r\nwait x\nback\n");
  // Has to stop the test on a wrong size, because the checks below index both entries.
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].line, 1);
  EXPECT_EQ(r.commands[1].kind, K::Wait);
  EXPECT_EQ(r.commands[1].line, 4);
  // The lines below read through the optional, so a missing error must end the test here.
  ASSERT_TRUE(r.error.has_value());
  EXPECT_EQ(r.error->line, 5);
  EXPECT_EQ(r.error->message, "wait: expected a number of seconds, found \"x\"");
}

// quote_text and the parser have to agree on the escapes: what one writes, the other must read
// back unchanged.
TEST(ScriptParser, QuotedTextsReadBackAsWritten) {
  // The text ending in a backslash is the sharpest case: left unescaped, that backslash would join
  // the closing quote and the text would never close. The line break has to be written as an
  // escape as well, because a script is split into lines before its texts are read.
  for (const std::string text : {"", "plain", "two\nlines", "a \"quote\"", "back\\slash\\", "عليك دفع الديون"}) {
    // expect log takes one quoted text and nothing after it, so the result depends on the quoting
    // alone.
    const LineResult r = parse_line("expect log " + quote_text(text), 1);
    ASSERT_TRUE(r.command.has_value()) << r.error;
    EXPECT_EQ(r.command->text, text);
  }
}

}  // namespace
}  // namespace souk
