// The connectivity gate: the probe result, when the panel is shown and hidden, the periodic
// probe, and the leave control.
#include "net/connectivity.h"

#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::EventRecorder;
using testing::Harness;

// The frame length in seconds. It is also the unit of the tolerances below, since an answer is
// collected a frame after its probe.
constexpr double kFrame = 0.02;

// Repeats whole pieces, so with a letter of two bytes the count is in characters and the string is
// twice as many bytes long. A count of zero gives an empty string.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kArabicLetter = "ش";  // two bytes of UTF-8, one character
// Taken from the default configuration so that the answers served here keep matching what the
// application looks for. It must stay above kMarkerChars, because globals of one file are
// initialised in order.
const std::string kMarker = Config{}.probe.marker;
const int kMarkerChars = static_cast<int>(kMarker.size());  // the built-in marker is ASCII

// --- the probe result ---

struct ResultCase {
  // The answer lists, in order, whether one came at all, its status and its body.
  const char* what;
  HttpResult answer;
  std::string expected;
};

TEST(ProbeResult, IsEmptyOrExactlyEightyCharacters) {
  // Built by count because a "\0" literal would convert to an empty string, and repeating that
  // would add nothing.
  const std::string nul(1, '\0');
  // Only statuses 200 to 298 count as an answer. A short body is padded with NULs: the 6
  // characters of <html> take 74. The length is in characters, not bytes, so 90 Arabic letters are
  // cut to 80, which are 160 bytes. An answer without a body gives 80 NULs, which keeps it apart
  // from the empty string of no answer.
  const ResultCase cases[] = {
      {"no answer", {false, 0, "<html>"}, ""},
      {"status 199", {true, 199, "<html>"}, ""},
      {"status 299", {true, 299, "<html>"}, ""},
      {"status 500", {true, 500, "<html>"}, ""},
      {"short body", {true, 200, "<html>"}, "<html>" + repeat(nul, 74)},
      {"status 298", {true, 298, "<html>"}, "<html>" + repeat(nul, 74)},
      {"204, no body", {true, 204, ""}, repeat(nul, 80)},
      {"long body", {true, 200, repeat("a", 100)}, repeat("a", 80)},
      {"arabic body", {true, 200, repeat(kArabicLetter, 90)}, repeat(kArabicLetter, 80)},
      {"arabic, short", {true, 200, repeat(kArabicLetter, 70)}, repeat(kArabicLetter, 70) + repeat(nul, 10)},
  };
  for (const auto& c : cases) EXPECT_EQ(z_internet::probe_result(c.answer), c.expected) << c.what;
}

// --- the panel ---

TEST(Connectivity, OfflineAtCreationShowsThePanelOnEitherScreen) {
  for (const int screen : {kMainMenuScreen, kGameScreen}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    Harness h;
    if (screen == kGameScreen) {
      // The menu first runs online so that it comes up without the panel. The network is cut only
      // before the press, so it is the game screen's own creation probe that fails.
      h.frames(3);
      ASSERT_FALSE(h.shown("panelchknet"));
      h.http.offline();
      h.press("btn_start");
    } else {
      h.http.offline();
      h.frames(1);
    }
    ASSERT_EQ(h.app->current_screen(), screen);
    // Read before another frame runs, so that the creation probe is already counted and the probe
    // of the first frame is not.
    const int at_creation = h.http.fetches();
    EXPECT_FALSE(h.shown("panelchknet")) << "the answer comes in the next frame";
    h.frames(1);
    EXPECT_TRUE(h.shown("panelchknet"));
    EXPECT_EQ(h.http.fetches(), at_creation + 1) << "the first frame probes again";
    h.wait(10);
    EXPECT_TRUE(h.shown("panelchknet"));
  }
}

TEST(Connectivity, OnlyTheRecheckControlHidesThePanel) {
  Harness h;
  h.http.offline();
  h.frames(3);
  ASSERT_TRUE(h.shown("panelchknet"));
  h.http.respond(200, "<p>" + kMarker + "</p>");
  const int before = h.http.fetches();
  // 322 seconds hold two periods of 160 with 2 seconds to spare for answers and frames, and are
  // too short for a third probe.
  h.wait(2 * 161);
  EXPECT_EQ(h.http.fetches(), before + 2) << "two periodic probes, both online";
  // A periodic probe can bring the panel up but does not take it down, even when it finds the
  // probe page.
  EXPECT_TRUE(h.shown("panelchknet"));

  h.press("btn_recheck");
  EXPECT_TRUE(h.shown("panelchknet")) << "the answer comes in the next frame";
  h.frames(1);
  EXPECT_FALSE(h.shown("panelchknet"));
}

// The two checks ask different things of one answer. The automatic check shows the panel only when
// the probe result is empty, while a recheck hides it only when the marker is found, so a sign-in
// page does neither.
struct AnswerCase {
  const char* what;
  int status;  // -1: no answer at all
  std::string body;
  bool automatic_check_shows;
  bool recheck_hides;
};

TEST(Connectivity, WhatEachAnswerDoesToThePanel) {
  // The marker must lie wholly within the first 80 characters. Preceded by 80 minus its length in
  // letters, it ends on the 80th and is found; with one letter more its last character is the 81st
  // and is cut off. The two-byte letters would expose a cut made by bytes.
  const AnswerCase cases[] = {
      {"probe page", 200, "<html><title>" + kMarker + "</title></html>", false, true},
      {"page of the marker alone", 200, kMarker, false, true},
      {"status 298", 298, kMarker, false, true},
      {"marker after the first 80 characters", 200, repeat("x", 80) + kMarker, false, false},
      {"marker ending on the 80th character, after letters of two bytes", 200,
       repeat(kArabicLetter, 80 - kMarkerChars) + kMarker, false, true},
      {"marker cut by the 80th character", 200, repeat(kArabicLetter, 81 - kMarkerChars) + kMarker, false,
       false},
      {"204 without a body", 204, "", false, false},
      {"sign-in page", 200, "<!DOCTYPE html><title>Sign in to the network</title>", false, false},
      {"status 299", 299, kMarker, true, false},
      {"status 199", 199, kMarker, true, false},
      {"offline", -1, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    if (c.status < 0)
      h.http.offline();
    else
      h.http.respond(c.status, c.body);
    // Three frames leave room for the creation probe, the first frame's probe and the collection
    // of both answers.
    h.frames(3);
    EXPECT_EQ(h.shown("panelchknet"), c.automatic_check_shows);

    // The panel is forced up so that the recheck has something to hide even in the cases where the
    // automatic check left it hidden.
    h.element("panelchknet").show();
    h.press("btn_recheck");
    h.frames(1);
    EXPECT_EQ(h.shown("panelchknet"), !c.recheck_hides);
  }
}

// Try Again says that it is checking, and then, while the panel stays, what it found, in the
// interface language; once the probe page is found, the panel goes and its words are its first
// ones again for the next time it comes up.
TEST(Connectivity, TryAgainSaysItIsCheckingAndThenWhatItFound) {
  // The last column holds the panel's words as it first comes up, which must also be back after a
  // successful check.
  const struct {
    const char* language;
    const char* checking;
    const char* none;
    const char* other_page;
    const char* first_words;
  } languages[] = {
      {"eng", "Checking the connection…", "Still no connection.\nCheck your network and try again.",
       "A page answered, but not the game's:\nthe network may ask you to sign in.",
       "Connect to the internet\nand try again."},
      {"ara", "جارٍ التحقق من الاتصال…", "لا يزال الاتصال مقطوعا.\nتحقق من شبكتك ثم حاول مرة أخرى.",
       "أجابت صفحة ليست صفحة اللعبة:\nقد تطلب الشبكة تسجيل الدخول.", "اتصل بالإنترنت\nثم حاول مرة أخرى"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    Harness h;
    h.store.set_text("Language_Code", l.language);
    h.http.offline();
    h.frames(3);
    ASSERT_TRUE(h.shown("panelchknet"));
    EXPECT_EQ(h.text("txtchknet"), l.first_words);

    h.press("btn_recheck");
    // No frame is run between the press and this check, since one more would collect the answer
    // and replace the words.
    EXPECT_EQ(h.text("txtchknet"), l.checking) << "in the frame of the press, before any answer";
    h.frames(1);
    EXPECT_TRUE(h.shown("panelchknet"));
    EXPECT_EQ(h.text("txtchknet"), l.none);

    h.http.respond(200, "<!DOCTYPE html><title>Sign in to the network</title>");
    h.press("btn_recheck");
    h.frames(1);
    EXPECT_TRUE(h.shown("panelchknet"));
    EXPECT_EQ(h.text("txtchknet"), l.other_page);

    h.http.respond(200, kMarker);
    h.press("btn_recheck");
    h.frames(1);
    EXPECT_FALSE(h.shown("panelchknet"));
    // The words are read although the panel is hidden: whatever is left in them would be what the
    // player sees when it next comes up.
    EXPECT_EQ(h.text("txtchknet"), l.first_words);
  }
}

// The times at which the probe was fetched, frame by frame, until `until` seconds.
std::vector<double> fetch_times(Harness& h, double until) {
  std::vector<double> at;
  // Starts from the present count, so fetches made before the call are not given a time.
  int seen = h.http.fetches();
  while (h.now() < until) {
    h.frames(1, kFrame);
    // Adds one entry for each new fetch, so two in the same frame give the same time twice. The
    // times are those of the clock after the frame, exact only to a frame.
    for (; seen < h.http.fetches(); ++seen) at.push_back(h.now());
  }
  return at;
}

TEST(Connectivity, ProbesAtCreationInTheFirstFrameThenEvery160Seconds) {
  Harness h;
  const auto at = fetch_times(h, 500);
  // Five within 500 seconds: at creation, in the first frame, then near 160, 320 and 480. The next
  // would come near 640.
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(at[1] - at[0], kFrame, 1e-9);
  for (std::size_t i = 2; i < at.size(); ++i) {
    const double gap = at[i] - at[i - 1];
    EXPECT_GE(gap, z_internet::kRecheckSeconds) << i;
    // A gap may run over by three frames, 0.06 seconds, but the check above allows none to be
    // shorter than the period.
    EXPECT_LE(gap, z_internet::kRecheckSeconds + 3 * kFrame) << "the probe's answer and one frame";
  }
  EXPECT_FALSE(h.shown("panelchknet"));
}

TEST(Connectivity, GoingOfflineDuringPlayShowsThePanelAtTheNextPeriodicProbe) {
  Harness h;
  h.start_match();
  h.wait(10);
  h.http.offline();
  const double went_offline = h.now();
  const int before = h.http.fetches();
  // The time limit ends the loop if the periodic probe never comes; the check after it then fails
  // instead of the test hanging.
  while (h.http.fetches() == before && h.now() < went_offline + 200) {
    EXPECT_FALSE(h.shown("panelchknet"));
    h.frames(1);
  }
  // The loop stops in the frame that sent the probe, and its failure is only seen in the next one.
  h.frames(1);
  EXPECT_TRUE(h.shown("panelchknet"));
  EXPECT_LE(h.now() - went_offline, z_internet::kRecheckSeconds + 3 * kFrame);
}

TEST(Connectivity, AProbeInFlightKeepsTheFrameLoopAwake) {
  Harness h;
  h.frames(3);
  // With no probe in flight the next wake is the moment of the next periodic probe, kept here for
  // comparison at the end.
  const auto idle = h.app->next_wake();
  ASSERT_TRUE(idle);
  EXPECT_GT(*idle, h.app->clock().now) << "only the periodic pause is due";
  h.element("panelchknet").show();
  h.press("btn_recheck");
  ASSERT_TRUE(h.app->next_wake());
  // A wake time that is not in the future asks for a frame at once. If the loop slept until the
  // periodic probe instead, the panel would stay on "checking" long after the answer had come.
  EXPECT_LE(*h.app->next_wake(), h.app->clock().now) << "the answer is collected next frame";
  h.frames(2);
  // The same time as before: a recheck by hand does not put off the periodic probe.
  EXPECT_EQ(h.app->next_wake(), idle);
}

// An HTTP client whose probes hang until released, counting the fetches it was asked for.
class HangingHttp : public HttpClient {
 public:
  // Holds a reference to the client's flag, not a copy, so setting it once completes every fetch
  // in flight. The client must therefore outlive its fetches.
  struct Fetch : HttpFetch {
    explicit Fetch(const bool& released) : released_(released) {}
    bool ready() override { return released_; }
    HttpResult result() override { return {true, 200, Config{}.probe.marker}; }
    const bool& released_;
  };
  // Both arguments are ignored, so whatever address is asked for, the answer is the probe page
  // once released.
  std::unique_ptr<HttpFetch> get(const std::string&, int) override {
    ++fetches;
    return std::make_unique<Fetch>(released);
  }
  int fetches = 0;
  bool released = false;
};

// A harness whose application probes through `hanging`, with the configuration given.
class GateHarness : public Harness {
 public:
  // The base has already built an application over its own HTTP client, and this one replaces it.
  // The recorder reads the application's clock and the observer is set through the application, so
  // both have to be set up again for the new one.
  explicit GateHarness(Config config = Config{}) {
    app = std::make_unique<Application>(parts({.http = &hanging}), std::move(config),
                                        std::string(SOUK_ASSET_DIR) + "/layout");
    recorder = std::make_unique<EventRecorder>(app->clock());
    app->on_tree_created = [this](ElementTree& tree) { tree.set_observer(recorder.get()); };
  }
  HangingHttp hanging;
};

TEST(Connectivity, PressesDuringAHangingRecheckWaitForItsAnswer) {
  GateHarness h;
  h.frames(2);
  // These two stay unanswered during the presses, which shows that only a recheck in flight holds
  // back another recheck, not an automatic probe.
  const int automatic = h.hanging.fetches;  // the creation and first-frame probes, still hanging
  EXPECT_EQ(automatic, 2);
  h.element("panelchknet").show();
  for (int i = 0; i < 300; ++i) h.press("btn_recheck");
  EXPECT_EQ(h.hanging.fetches, automatic + 1) << "one recheck in flight, whatever the presses";
  // Releases all three fetches together. Automatic answers alone would leave the panel up, so its
  // going away is the recheck's doing.
  h.hanging.released = true;
  h.frames(1);
  EXPECT_FALSE(h.shown("panelchknet")) << "the one answer hides the panel as a recheck does";
  h.element("panelchknet").show();
  h.press("btn_recheck");
  EXPECT_EQ(h.hanging.fetches, automatic + 2) << "once answered, the next press probes again";
}

TEST(Connectivity, AnEmptyProbeUrlTurnsTheGateOff) {
  Config off;
  off.probe.url = "";
  GateHarness h(off);
  // Steps of one second keep the long wait cheap. 400 seconds cover two periods, and the same wait
  // is repeated on the game screen because each screen has its own checks.
  h.wait(400.0, 1.0);
  h.start_match();
  h.wait(400.0, 1.0);
  EXPECT_EQ(h.hanging.fetches, 0);
  EXPECT_FALSE(h.shown("panelchknet"));
  // Nothing can show the panel then; should a layout show it, Try Again lets the person by.
  h.element("panelchknet").show();
  h.press("btn_recheck");
  // No frame is run after the press: without a probe there is no answer to wait for, so the panel
  // goes at once.
  EXPECT_FALSE(h.shown("panelchknet"));
  EXPECT_EQ(h.hanging.fetches, 0);
}

TEST(Connectivity, LeaveControlLoadsTheMainMenu) {
  Harness h;
  h.start_match();
  h.http.offline();
  h.element("panelchknet").show();
  // A failed recheck keeps the panel up, so the leave control is pressed in the state an offline
  // player would be in.
  h.press("btn_recheck");
  h.frames(1);
  ASSERT_TRUE(h.shown("panelchknet"));
  h.press("btn_out");
  EXPECT_EQ(h.app->current_screen(), kMainMenuScreen);
}

// A player with no network: Play offline hides the panel, and for the rest of the run no
// automatic check brings it back, on either screen, so that a match can be started and played.
// Try Again still tells a failed probe; a new run starts with the gate as before.
TEST(Connectivity, PlayOfflineKeepsTheAutomaticChecksQuietForTheRestOfTheRun) {
  Harness h;
  h.http.offline();
  h.frames(3);
  ASSERT_TRUE(h.shown("panelchknet"));
  h.press("btn_play_offline");
  EXPECT_FALSE(h.shown("panelchknet"));
  // The count shows that the probes themselves continue. Without it, the hidden panel could just
  // as well mean that checking had stopped.
  const int before = h.http.fetches();
  h.wait(2 * 161, 1.0);
  EXPECT_GT(h.http.fetches(), before) << "the periodic probes go on";
  EXPECT_FALSE(h.shown("panelchknet"));

  h.press("btn_start");
  h.wait(3);
  ASSERT_EQ(h.app->current_screen(), kGameScreen);
  EXPECT_FALSE(h.shown("panelchknet")) << "the game screen's creation check keeps quiet too";
  h.press("btn_play");
  h.wait(2 * 161, 1.0);
  EXPECT_FALSE(h.shown("panelchknet"));

  // The panel has to be forced up, as no automatic check will show it any more in this run.
  h.element("panelchknet").show();
  h.press("btn_recheck");
  h.frames(1);
  EXPECT_TRUE(h.shown("panelchknet")) << "Try Again keeps its meaning";

  Harness next_run;
  next_run.http.offline();
  next_run.frames(3);
  EXPECT_TRUE(next_run.shown("panelchknet"));
}

TEST(Connectivity, ThePanelSpeaksTheInterfaceLanguageOnEitherScreen) {
  // The heading, the message and the captions of the three controls, looked up under the same
  // names on both screens.
  const char* captions[] = {"txtchknet_head", "txtchknet", "txtbtnrecheck", "txtbtnout",
                            "txtbtnplayoffline"};
  for (const char* language : {"eng", "ara"}) {
    SCOPED_TRACE(language);
    Harness h;
    h.store.set_text("Language_Code", language);
    h.frames(2);
    for (const int screen : {kMainMenuScreen, kGameScreen}) {
      if (screen == kGameScreen) h.start_match();
      for (const char* c : captions) {
        const std::string text = h.text(c);
        // Looks for the UTF-8 lead bytes D8 and D9, which begin the characters U+0600 to U+067F.
        // The basic Arabic letters lie there, so one is enough to tell an Arabic caption from an
        // English one.
        const bool arabic = text.find("\xD8") != std::string::npos || text.find("\xD9") != std::string::npos;
        EXPECT_EQ(arabic, std::string(language) == "ara") << screen << " " << c << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace souk
