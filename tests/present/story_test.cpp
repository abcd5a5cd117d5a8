// The match's story: each event's sentence in both languages, and over whole matches, one
// sentence for every money change the rules make, none ever dropped.
#include "present/story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/board.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

TEST(MatchStory, EachEventIsOneSentenceInEitherLanguage) {
  const struct {
    std::vector<MatchEvent> events;
    const char* english;
    const char* arabic;
  } cases[] = {
      {{Rolled{0, 4}, Moved{0, 10, 14}}, "You rolled 4: square 14, Moscow.", "رميت 4: المربع 14، موسكو."},
      {{Rolled{2, 3}, Moved{2, 4, 7}}, "Player 2 rolled 3: square 7, Buenos Aires.",
       "اللاعب 2 رمى 3: المربع 7، بوينس آيرس."},
      {{Rolled{0, 1}, Moved{0, 25, 0}}, "You rolled 1: square 0, Start.\nThe start square: roll again.",
       "رميت 1: المربع 0، البداية.\nمربع البداية: ارمِ مرة أخرى."},
      {{StartBonus{3, 140, 1000}}, "Player 3 passed the start: +140.", "اللاعب 3 مر بالبداية: +140."},
      {{RentPaid{0, 2, 5, 22}}, "You paid 22 rent to Player 2.", "دفعت 22 إيجارًا للاعب 2."},
      {{RentPaid{4, 0, 5, 22}}, "Player 4 paid 22 rent to you.", "اللاعب 4 دفع 22 إيجارًا لك."},
      {{Bought{0, 1, 150}}, "You bought London for 150.", "اشتريت لندن بـ 150."},
      {{Sold{5, 1, 112}}, "Player 5 sold London for 112.", "اللاعب 5 باع لندن بـ 112."},
      {{LuckDrawn{1, 3, 12}}, "Player 1 won 12 (luck).", "اللاعب 1 ربح 12 (حظ)."},
      {{TaxDrawn{0, 8, 7}}, "You paid 7 tax.", "دفعت 7 ضريبة."},
      {{FinePaid{2, 200}}, "Player 2 paid the prison fine of 200.", "اللاعب 2 دفع غرامة السجن 200."},
      {{SentToPrison{0}}, "You went to prison.", "دخلت السجن."},
      {{DroppedOut{3}}, "Player 3 is out of the match.", "اللاعب 3 خرج من المباراة."},
      {{RewardPaid{0, 220}}, "You got 220 for watching the advert.", "حصلت على 220 مقابل الإعلان."},
      {{MatchEnded{MatchResult::Won}}, "You won the match!", "فزت بالمباراة!"},
      {{TurnBegan{2}}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    for (const bool arabic : {false, true}) {
      MatchStory story(arabic, false);
      for (const MatchEvent& e : c.events) story.tell(e);
      EXPECT_EQ(story.rotation_text(story.rotations().size() - 1), arabic ? c.arabic : c.english);
    }
  }
}

TEST(MatchStory, TheArabBoardNamesItsOwnCities) {
  MatchStory story(true, true);
  story.tell(Bought{0, 1, 150});
  EXPECT_EQ(story.rotation_text(0), "اشتريت " + std::string(square_name(1, true)) + " بـ 150.");
}

TEST(MatchStory, RotationsBeginWithTheHumansRollAndASeatKeepsOneEntryInEach) {
  MatchStory story(false, false);
  story.tell(Rolled{0, 2});
  story.tell(Moved{0, 0, 2});
  story.tell(Rolled{1, 3});
  story.tell(Moved{1, 0, 3});
  story.tell(Rolled{2, 1});
  story.tell(Sold{1, 5, 50});  // seat 1 sells while seat 2 plays: still seat 1's entry
  ASSERT_EQ(story.rotations().size(), 1u);
  ASSERT_EQ(story.rotations()[0].size(), 3u);
  EXPECT_EQ(story.rotations()[0][1].sentences.back(), "Player 1 sold Tokyo for 50.");
  story.tell(Rolled{0, 5});
  EXPECT_EQ(story.rotations().size(), 2u);
  // The log: the rotation going on, one entry a line.
  EXPECT_EQ(story.log_text(), "You rolled 5");
  story.tell(Rolled{1, 1});
  EXPECT_EQ(story.log_text(), "You rolled 5\nPlayer 1 rolled 1");
}

// The log's form of an entry: one line, the square by its name alone, the seat named once.
TEST(MatchStory, TheLogTellsEachEntryOnOneShorterLine) {
  const struct {
    bool arabic;
    const char *first, *second;
  } cases[] = {
      {false, "You rolled 2: Canberra. Bought it for 50.",
       "Player 1 rolled 2: Canberra. Rent 12 to you. Sold Canberra for 37. Out of the match."},
      {true, "رميت 2: كانبرا. اشتريتها بـ 50.",
       "اللاعب 1 رمى 2: كانبرا. دفع 12 إيجارًا لك. باع كانبرا بـ 37. خرج من المباراة."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    MatchStory story(c.arabic, false);
    for (const MatchEvent& e : std::vector<MatchEvent>{Rolled{0, 2}, Moved{0, 0, 2}, Bought{0, 2, 50}, Rolled{1, 2},
                                                       Moved{1, 0, 2}, RentPaid{1, 0, 2, 12}, Sold{1, 2, 37},
                                                       DroppedOut{1}})
      story.tell(e);
    EXPECT_EQ(story.log_text(), std::string(c.first) + "\n" + c.second);
    // The history keeps the full sentences.
    EXPECT_EQ(story.rotations()[0][0].sentences.size(), 2u);
  }
}

// Every kind of event the log tells, after the seat's roll onto Dubai, in its shorter form.
TEST(MatchStory, EveryKindOfEventStandsInTheLog) {
  const struct {
    MatchEvent event;
    const char* english;
    const char* arabic;
  } cases[] = {
      {StartBonus{2, 140, 1000}, "Start: +140.", "البداية: +140."},
      {RentPaid{2, 0, 4, 22}, "Rent 22 to you.", "دفع 22 إيجارًا لك."},
      {RentPaid{2, 3, 4, 22}, "Rent 22 to Player 3.", "دفع 22 إيجارًا للاعب 3."},
      {Bought{2, 4, 110}, "Bought it for 110.", "اشتراها بـ 110."},
      {Bought{0, 4, 110}, "Bought it for 110.", "اشتريتها بـ 110."},
      {Sold{2, 1, 112}, "Sold London for 112.", "باع لندن بـ 112."},
      {LuckDrawn{2, 3, 12}, "Won 12 (luck).", "ربح 12 (حظ)."},
      {TaxDrawn{2, 8, 7}, "Paid 7 tax.", "دفع 7 ضريبة."},
      {FinePaid{2, 200}, "Paid the prison fine of 200.", "دفع غرامة السجن 200."},
      {SentToPrison{2}, "Went to prison.", "دخل السجن."},
      {SentToPrison{0}, "Went to prison.", "دخلت السجن."},
      {DroppedOut{2}, "Out of the match.", "خرج من المباراة."},
      {RewardPaid{0, 220}, "You got 220 for watching the advert.", "حصلت على 220 مقابل الإعلان."},
      {MatchEnded{MatchResult::Lost}, "You lost the match.", "خسرت المباراة."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    for (const bool arabic : {false, true}) {
      MatchStory story(arabic, false);
      const int seat = std::visit([](const auto& e) {
        if constexpr (requires { e.payer; }) return e.payer;
        else if constexpr (requires { e.seat; }) return e.seat;
        else return 0;
      }, c.event);
      story.tell(Rolled{0, 3});
      story.tell(Moved{0, 1, 4});
      if (seat != 0) {
        story.tell(Rolled{seat, 3});
        story.tell(Moved{seat, 1, 4});
      }
      story.tell(c.event);
      const std::string roll = seat == 0 ? (arabic ? "رميت 3: دبي." : "You rolled 3: Dubai.")
                                         : (arabic ? "اللاعب 2 رمى 3: دبي." : "Player 2 rolled 3: Dubai.");
      const std::string log = story.log_text();
      const std::string line = log.substr(log.rfind('\n') == std::string::npos ? 0 : log.rfind('\n') + 1);
      EXPECT_EQ(line, roll + " " + (arabic ? c.arabic : c.english));
    }
  }
}

// Once several people share the device, every seat is told by its name and nobody as "You".
TEST(MatchStory, SeveralPeopleAreToldByTheirNamesNeverAsYou) {
  const struct {
    bool arabic;
    const char* log;
  } cases[] = {
      {false, "Omar rolled 3: Dubai. Rent 22 to Sara. Went to prison.\n"
              "Player 1 rolled 5: London.\n"
              "Sara rolled 2: Tokyo. Got 220 for watching the advert."},
      {true, "Omar رمى 3: دبي. دفع 22 إيجارًا لـ Sara. دخل السجن.\n"
             "اللاعب 1 رمى 5: لندن.\n"
             "Sara رمى 2: طوكيو. حصل على 220 مقابل الإعلان."},
  };
  for (const auto& c : cases) {
    MatchStory story(c.arabic, false);
    story.name_every_seat({"Omar", "", "Sara"});
    story.tell(Rolled{0, 3});
    story.tell(Moved{0, 1, 4});
    story.tell(RentPaid{0, 2, 4, 22});
    story.tell(SentToPrison{0});
    story.tell(Rolled{1, 5});
    story.tell(Moved{1, 0, 1});
    story.tell(Rolled{2, 2});
    story.tell(Moved{2, 3, 5});
    story.tell(RewardPaid{2, 220});
    EXPECT_EQ(story.log_text(), c.log);
  }
}

// Once the first seat has dropped out, a rotation opens when the turn comes round to the lowest
// seat still playing; a seat's second roll in one turn (from the start square) opens none.
TEST(MatchStory, RotationsOpenWhenTheTurnComesRoundWithoutTheFirstSeat) {
  const std::vector<MatchEvent> events{Rolled{0, 2}, Rolled{1, 4}, Rolled{2, 1}, DroppedOut{0}, Rolled{1, 2},
                                       Rolled{1, 3}, Rolled{2, 5}, Rolled{1, 6}};
  MatchStory story(false, false);
  story.name_every_seat({"Omar", "Sara", ""});
  for (const MatchEvent& e : events) story.tell(e);
  ASSERT_EQ(story.rotations().size(), 3u);
  EXPECT_EQ(story.rotations()[1].size(), 2u) << "Sara's two rolls and seat 2's";
  EXPECT_EQ(rotations_of(MatchRecord{events}), 3u);
}

// Every square of both boards has our name in both languages, each in its language's script,
// and the tiles keep the board's own names.
TEST(MatchStory, EverySquareOfBothBoardsHasOurNameInBothLanguages) {
  const auto latin = [](std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
  };
  const auto arabic_letter = [](std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xFC) == 0xD8; });
  };
  for (const bool arab_board : {false, true}) {
    for (int k = 0; k < kSquares; ++k) {
      SCOPED_TRACE(std::to_string(k) + (arab_board ? " Arab board" : " world board"));
      const std::string_view en = told_square_name(k, arab_board, false);
      const std::string_view ar = told_square_name(k, arab_board, true);
      EXPECT_FALSE(en.empty());
      EXPECT_FALSE(ar.empty());
      EXPECT_FALSE(arabic_letter(en)) << en;
      EXPECT_TRUE(latin(en)) << en;
      EXPECT_FALSE(latin(ar)) << ar;
      EXPECT_TRUE(arabic_letter(ar)) << ar;
      EXPECT_EQ(square_name(k, arab_board), (arab_board ? countryname_ar : countryname_inter)[static_cast<std::size_t>(k)]);
    }
    // The special squares are named alike wherever they stand.
    for (const bool arabic : {false, true}) {
      for (const auto& squares : {std::vector<int>(indexesof_luck_countries.begin(), indexesof_luck_countries.end()),
                                  std::vector<int>(indexesof_tax_countries.begin(), indexesof_tax_countries.end())})
        for (int k : squares) EXPECT_EQ(told_square_name(k, arab_board, arabic), told_square_name(squares[0], arab_board, arabic));
    }
  }
  EXPECT_EQ(told_square_name(7, false, true), "بوينس آيرس");
  EXPECT_EQ(told_square_name(1, true, false), "Jerusalem");
  EXPECT_EQ(told_square_name(prison_index, false, true), "السجن");
}

// Whatever the board and the language, every sentence the story makes of a square (moves,
// purchases, sales) is in the interface's own script.
TEST(MatchStory, SquaresAreToldInTheInterfacesScript) {
  for (const bool arabic : {false, true})
    for (const bool arab_board : {false, true}) {
      MatchStory story(arabic, arab_board);
      for (int k = 0; k < kSquares; ++k) {
        story.tell(Rolled{1, 1});
        story.tell(Moved{1, 0, k});
        story.tell(Bought{1, k, 50});
        story.tell(Sold{1, k, 37});
      }
      for (const StoryEntry& entry : story.rotations().back())
        for (const auto* forms : {&entry.sentences, &entry.opening, &entry.following})
          for (const std::string& s : *forms) {
            const bool other_script = arabic ? std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })
                                             : std::any_of(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xFC) == 0xD8; });
            EXPECT_FALSE(other_script) << s;
          }
    }
}

// A name in the other script stands whole in a line: its spaces do not break.
TEST(MatchStory, ANameInTheOtherScriptIsKeptWhole) {
  const struct {
    const char* name;
    bool arabic;
    const char* kept;
  } cases[] = {
      {"washington dc", true, "washington\u00A0dc"},
      {"Buenos Aires", true, "Buenos\u00A0Aires"},
      {"الدار البيضاء", false, "الدار\u00A0البيضاء"},
      {"الدار البيضاء", true, "الدار البيضاء"},
      {"Buenos Aires", false, "Buenos Aires"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kept_whole(c.name, c.arabic), c.kept);
  }
  // A mixed line: an Arabic sentence naming a Latin square keeps the name's words together,
  // so that only the spaces of the Arabic words remain to break at.
  const std::string line = "اللاعب 2 اشترى " + kept_whole("San Francisco", true) + " بـ 150.";
  EXPECT_NE(line.find("San\u00A0Francisco"), std::string::npos);
  EXPECT_EQ(line.find("San Francisco"), std::string::npos);
}

// Counts the sentences the events of a whole match must have made.
struct Expected : MatchEventListener {
  int sentences = 0;
  int money_events = 0;
  void on_match_event(const MatchEvent& event) override {
    const auto moved = money_changes(event);
    const bool money = std::any_of(moved.begin(), moved.end(), [](std::int64_t m) { return m != 0; });
    money_events += money ? 1 : 0;
    if (std::holds_alternative<TurnBegan>(event)) return;
    if (const auto* m = std::get_if<Moved>(&event)) {
      sentences += (m->seat == 0 && m->to == 0) ? 1 : 0;  // the roll's own sentence takes the move
      return;
    }
    ++sentences;
  }
};


// Whole matches in either language, played by pressing what a person could: the story holds one
// sentence for every event that tells something, every money event among them, and nothing of
// the match is lost from its rotations.
TEST(MatchStory, WholeMatchesLoseNothingInEitherLanguage) {
  for (const char* language : {"eng", "ara"}) {
    SCOPED_TRACE(language);
    Harness h;
    h.store.set_text("Language_Code", language);
    h.random.reseed(3);
    h.start_match();
    MatchStory story(std::string(language) == "ara", h.game().is_arab_mode);
    struct Teller : MatchEventListener {
      MatchStory& story;
      explicit Teller(MatchStory& s) : story(s) {}
      void on_match_event(const MatchEvent& e) override { story.tell(e); }
    } teller(story);
    Expected expected;
    h.scene().match_events().add_listener(teller);
    h.scene().match_events().add_listener(expected);
    for (int frame = 0; frame < 400000 && !h.shown("result_panel"); ++frame) {
      const std::string press = testing::next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1);
      else h.press(press);
    }
    ASSERT_TRUE(h.shown("result_panel")) << "the match came to its end";
    int told = 0;
    for (const StoryRotation& rotation : story.rotations())
      for (const StoryEntry& entry : rotation) told += static_cast<int>(entry.sentences.size());
    EXPECT_EQ(told, expected.sentences);
    EXPECT_GT(expected.money_events, 50);
    EXPECT_GT(story.rotations().size(), 5u);
  }
}

}  // namespace
}  // namespace souk
