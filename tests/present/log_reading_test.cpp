// What a person reads of each rotation from the game screen's log without pressing anything:
// whole matches played as a person would (testing::next_press_of_a_buyer), in the four
// configurations of language and board and with two, four and six seats, each rotation read
// from the log when the turn is back with the person (after the advert that ends the first
// rotation, and again after the person has looked away for a while), and every sentence of the
// story checked for its script. Prints the shares it measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "present/story.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

constexpr double kFrame = 0.02;
constexpr double kAdvertSeconds = 30;  // a person watching the advert that ends a rotation
constexpr double kAwaySeconds = 15;    // a person who looks away before reading the log

// The sentences each event made, rotation by rotation, in the form the log tells them (an
// entry's first sentence, then the others without the seat's name), told by a story of its own:
// an event's sentences are those that are new in its rotation once it is told (a move completes
// its roll's sentence, which counts for both).
struct Told : MatchEventListener {
  struct Event {
    std::string kind;
    std::vector<std::string> sentences;
  };
  MatchStory story;
  std::vector<std::vector<Event>> rotations;
  Told(bool arabic, bool arab_board) : story(arabic, arab_board) {}

  static std::vector<std::string> sentences_of(const MatchStory& s) {
    std::vector<std::string> out;
    if (s.rotations().empty()) return out;
    for (const StoryEntry& entry : s.rotations().back())
      for (std::size_t i = 0; i < entry.sentences.size(); ++i)
        out.push_back(i == 0 ? entry.opening.at(i) : entry.following.at(i));
    return out;
  }

  void on_match_event(const MatchEvent& event) override {
    const std::size_t count = story.rotations().size();
    std::vector<std::string> before = sentences_of(story);
    story.tell(event);
    if (story.rotations().size() != count) before.clear();
    if (const auto* r = std::get_if<Rolled>(&event); r && r->seat == 0) rotations.emplace_back();
    if (rotations.empty()) return;
    Event told{std::string(event_name(event)), {}};
    for (const std::string& s : sentences_of(story)) {
      const auto it = std::find(before.begin(), before.end(), s);
      if (it != before.end()) before.erase(it);
      else told.sentences.push_back(s);
    }
    if (!told.sentences.empty()) rotations.back().push_back(told);
  }
};

struct Share {
  int seen = 0, all = 0;
  void add(bool on_screen) {
    ++all;
    seen += on_screen ? 1 : 0;
  }
  double value() const { return all == 0 ? 1.0 : static_cast<double>(seen) / all; }
};

bool holds_latin_letter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}
bool holds_arabic_letter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xD8 && b <= 0xDB;
  });
}

struct Reading {
  Share at_return, after_away;
  double worst_rotation = 1.0;
  std::map<std::string, Share> by_kind;  // at the turn's return
  Share own_script;
  int rotations = 0;
};

// What the window draws of a label that keeps its newest paragraphs: the last ones that fit its
// box at its size, taking a character of the font as 0.58 of its size wide and a line as 1.17
// of it high (the window's font, DejaVu Sans, measured on the game's English and Arabic lines,
// rounded to the wide side).
std::string drawn_of_log(const Element& label) {
  const float size = label.style.font_size;
  const int lines = static_cast<int>(label.rect.h / (size * 1.17f));
  const int line_chars = static_cast<int>(label.rect.w / (size * 0.58f));
  std::vector<std::string> paragraphs;
  std::string text = label.displayed_text();
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    paragraphs.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  std::string drawn;
  int used = 0;
  for (auto it = paragraphs.rbegin(); it != paragraphs.rend(); ++it) {
    const int chars = static_cast<int>(std::count_if(it->begin(), it->end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    used += std::max(1, (chars + line_chars - 1) / std::max(1, line_chars));
    if (used > lines && !drawn.empty()) break;
    drawn = *it + (drawn.empty() ? "" : "\n") + drawn;
  }
  return drawn;
}

// Reads rotation `index` from the log as it stands.
void read_log(Harness& h, const Told& told, std::size_t index, Share& share, Reading* reading) {
  const bool up = h.shown("toast_log");
  const std::string log = drawn_of_log(h.element("txt_toast_log"));
  Share rotation;
  for (const Told::Event& e : told.rotations[index]) {
    const bool seen = up && std::all_of(e.sentences.begin(), e.sentences.end(),
                                        [&](const std::string& s) { return log.find(s) != std::string::npos; });
    share.add(seen);
    rotation.add(seen);
    if (reading) reading->by_kind[e.kind].add(seen);
  }
  if (reading) reading->worst_rotation = std::min(reading->worst_rotation, rotation.value());
}

void play_and_read(const char* shape, const char* language, int arab_board, int seats, unsigned seed,
                   Reading& reading) {
  const bool arabic = std::string(language) == "ara";
  Harness h;
  ASSERT_TRUE(h.app->set_shape(shape));
  h.store.set_text("Language_Code", language);
  h.store.set_int("is_arab_mode", arab_board);
  h.ads.set_fill(ScriptedAds::Placement::Interstitial, true);
  h.random.reseed(seed);
  h.game().number_of_players_1_6 = seats;
  h.start_match();
  Told told(arabic, arab_board != 0);
  h.scene().match_events().add_listener(told);
  bool passed = false, advert_watched = false;
  for (int frame = 0, rotations = 0; frame < 400000 && !h.shown("result_panel") && rotations < 150; ++frame) {
    passed |= h.shown("waitpanel");
    std::string press = testing::next_press_of_a_buyer(h);
    if (!press.empty() && passed && !told.rotations.empty()) {
      // The turn is back with the person: the rotation just played is read before the next roll.
      passed = false;
      if (h.ads.interstitial_on_screen() && !advert_watched) {
        advert_watched = true;
        h.wait(kAdvertSeconds);
      }
      const std::size_t last = told.rotations.size() - 1;
      read_log(h, told, last, reading.at_return, &reading);
      h.wait(kAwaySeconds);
      read_log(h, told, last, reading.after_away, nullptr);
      ++reading.rotations;
      ++rotations;
      press = testing::next_press_of_a_buyer(h);
    }
    if (press.empty()) h.frames(1, kFrame);
    else h.press(press, kFrame);
  }
  h.scene().match_events().remove_listener(told);
  // The history's sentences and the log's.
  for (const StoryRotation& rotation : told.story.rotations())
    for (const StoryEntry& entry : rotation)
      for (const auto* forms : {&entry.sentences, &entry.opening, &entry.following})
        for (const std::string& s : *forms) reading.own_script.add(arabic ? !holds_latin_letter(s) : !holds_arabic_letter(s));
}

TEST(LogReading, EveryRotationIsOnScreenWithoutAPressInTheInterfaceScript) {
  struct Config {
    const char* language;
    int arab_board;
  };
  Reading all;
  for (const char* shape : {"portrait", "tall", "landscape", "wide"}) {
    for (const Config& config : {Config{"eng", 0}, Config{"eng", 1}, Config{"ara", 0}, Config{"ara", 1}}) {
      Reading reading;
      for (const int seats : {2, 4, 6})
        for (const unsigned seed : {5u, 11u})
          play_and_read(shape, config.language, config.arab_board, seats, seed, reading);
      std::cout << std::fixed << std::setprecision(1) << shape << ", " << config.language
                << (config.arab_board ? ", Arab board" : ", world board") << ": " << reading.rotations
                << " rotations; events in the log as the turn is back " << 100 * reading.at_return.value()
                << "% (worst rotation " << 100 * reading.worst_rotation << "%), " << kAwaySeconds
                << " s later " << 100 * reading.after_away.value() << "%; sentences in the interface's script "
                << 100 * reading.own_script.value() << "%\n";
      SCOPED_TRACE(std::string(shape) + ", " + config.language + (config.arab_board ? ", Arab board" : ", world board"));
      // The phone shapes' log box holds about nine lines: the six seats of a long rotation
      // need more, and its oldest lines are left to the history there.
      const bool roomy = std::string(shape) == "landscape" || std::string(shape) == "wide";
      EXPECT_GE(reading.at_return.value(), roomy ? 0.97 : 0.85);
      EXPECT_GE(reading.after_away.value(), roomy ? 0.97 : 0.85);
      EXPECT_EQ(reading.own_script.seen, reading.own_script.all);
      EXPECT_GT(reading.rotations, 20);
      if (!roomy) continue;
      for (const auto& [kind, share] : reading.by_kind) {
        all.by_kind[kind].seen += share.seen;
        all.by_kind[kind].all += share.all;
      }
    }
  }
  std::cout << "landscape and wide, by kind:\n";
  for (const auto& [kind, share] : all.by_kind)
    std::cout << "  " << kind << ": " << share.seen << " of " << share.all << "\n";
  // In the shapes with room, every kind of event reaches the log: prison, sales, drop-outs too.
  for (const char* kind : {"Rolled", "Moved", "RentPaid", "Bought", "Sold", "LuckDrawn", "TaxDrawn",
                           "SentToPrison", "FinePaid", "DroppedOut"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(all.by_kind.count(kind)) << "no such event in the matches played";
    EXPECT_GE(all.by_kind[kind].value(), 0.9);
  }
}

}  // namespace
}  // namespace souk
