// The match record: what the game screen keeps of a match's past, its stored text, and the
// story told again from it.
#include "match/match_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "present/story.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Keeps every event it is told, in order.
struct Heard : MatchEventListener {
  std::vector<MatchEvent> events;
  void on_match_event(const MatchEvent& event) override { events.push_back(event); }
};

std::vector<std::string> story_pages(const std::vector<MatchEvent>& events, bool arabic, std::size_t left_out = 0) {
  MatchStory story(arabic, false);
  story.set_rotations_left_out(left_out);
  for (const MatchEvent& e : events) story.tell(e);
  std::vector<std::string> pages;
  for (std::size_t i = 0; i < story.rotations().size(); ++i) pages.push_back(story.rotation_text(i));
  return pages;
}

MatchRecord decoded(const std::string& text) {
  std::string problem;
  const std::optional<MatchRecord> record = decode_match_record(text, problem);
  EXPECT_TRUE(record) << problem << "\n" << text.substr(0, 200);
  return record.value_or(MatchRecord{});
}

std::string refusal(const std::string& text) {
  std::string problem;
  const std::optional<MatchRecord> record = decode_match_record(text, problem);
  EXPECT_FALSE(record) << text.substr(0, 200);
  EXPECT_FALSE(problem.empty()) << text.substr(0, 200);
  return problem;
}

// A match of `rotations` rotations of six seats: each seat rolls, moves, and every third seat
// buys or pays rent; the human lands on luck now and then.
MatchRecord made_match(int rotations) {
  MatchRecord record;
  for (int r = 0; r < rotations; ++r) {
    for (int s = 0; s < kSeats; ++s) {
      const int face = 1 + (r + s) % 6;
      const int to = (r * 7 + s * 3) % kSquares;
      record.events.push_back(TurnBegan{s});
      record.events.push_back(Rolled{s, face});
      record.events.push_back(Moved{s, (to + kSquares - face) % kSquares, to});
      if ((r + s) % 3 == 0) record.events.push_back(Bought{s, to, 100 + r});
      if ((r + s) % 3 == 1) record.events.push_back(RentPaid{s, (s + 1) % kSeats, to, 25});
      if (s == 0 && r % 5 == 0) record.events.push_back(LuckDrawn{0, to, 20});
      record.last_faces[static_cast<std::size_t>(s)] = face;
    }
  }
  return record;
}

// Whole matches played by a buyer, in both languages: the screen's record holds every event
// the match reported, its text comes back event for event with the seats' last faces, and the
// story told again from it is the story told as the match was played.
TEST(MatchRecord, WholeMatchesComeBackEventForEventAndTellTheSameStory) {
  std::size_t longest = 0;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Harness h;
    h.random.reseed(seed);
    h.start_match();
    Heard heard;
    h.scene().match_events().add_listener(heard);
    for (int frame = 0; frame < 2'000'000 && !h.shown("result_panel"); ++frame) {
      const std::string press = testing::next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1, 0.05);
      else h.press(press, 0.05);
    }
    EXPECT_TRUE(h.shown("result_panel")) << "the match ended";
    h.scene().match_events().remove_listener(heard);
    const MatchRecord& record = h.scene().match_record();
    ASSERT_GT(record.events.size(), 100u);
    EXPECT_EQ(record.events, heard.events);
    EXPECT_TRUE(std::holds_alternative<MatchEnded>(record.events.back()));

    const std::string text = encode_match_record(record);
    longest = std::max(longest, text.size());
    EXPECT_LE(text.size(), kMostRecordBytes);
    const MatchRecord back = decoded(text);
    if (back.rotations_left_out == 0) {
      EXPECT_EQ(back, record);
    }
    for (int s = 1; s < kSeats; ++s) EXPECT_GE(back.last_faces[static_cast<std::size_t>(s)], 1) << s;
    EXPECT_EQ(back.last_faces, record.last_faces);
    for (bool arabic : {false, true}) {
      const auto played = story_pages(record.events, arabic);
      const auto told = story_pages(back.events, arabic);
      ASSERT_LE(told.size(), played.size());
      EXPECT_EQ(back.rotations_left_out + told.size(), played.size());
      EXPECT_TRUE(std::equal(told.begin(), told.end(), played.end() - static_cast<std::ptrdiff_t>(told.size())));
    }
    std::cout << "seed " << seed << ": " << record.events.size() << " events, "
              << story_pages(record.events, false).size() << " rotations, " << text.size() << " bytes\n";
  }
  std::cout << "longest text " << longest << " bytes\n";
}

// A match too long for the bound keeps its newest whole rotations within it and counts the
// ones it left out, so that the history still numbers its pages as they were; a record that
// was continued and grew again counts the rotations left out both times.
TEST(MatchRecord, ALongMatchKeepsItsNewestRotationsWithinTheBound) {
  const MatchRecord record = made_match(2000);
  const auto played = story_pages(record.events, false);
  ASSERT_EQ(played.size(), 2000u);
  for (std::size_t bound : {kMostRecordBytes, std::size_t{4096}, std::size_t{700}}) {
    SCOPED_TRACE("bound " + std::to_string(bound));
    const std::string text = encode_match_record(record, bound);
    EXPECT_LE(text.size(), bound);
    EXPECT_GT(text.size(), bound * 3 / 4) << "the bound is used";
    const MatchRecord back = decoded(text);
    EXPECT_GT(back.rotations_left_out, 0u);
    EXPECT_EQ(back.last_faces, record.last_faces);
    const auto* first = std::get_if<Rolled>(&back.events.front());
    ASSERT_TRUE(first && first->seat == 0) << "whole rotations, from the human's roll";
    const auto tail = std::vector<MatchEvent>(record.events.end() - static_cast<std::ptrdiff_t>(back.events.size()),
                                              record.events.end());
    EXPECT_EQ(back.events, tail);
    const auto told = story_pages(back.events, false);
    EXPECT_EQ(back.rotations_left_out + told.size(), played.size());

    // Continued, played on for 10 more rotations, and kept again.
    MatchRecord again = back;
    const MatchRecord more = made_match(10);
    again.events.insert(again.events.end(), more.events.begin(), more.events.end());
    const MatchRecord twice = decoded(encode_match_record(again, bound));
    EXPECT_EQ(twice.rotations_left_out + story_pages(twice.events, false).size(), played.size() + 10);
  }
  // A bound below the header keeps the faces and the count alone.
  const MatchRecord none = decoded(encode_match_record(record, 0));
  EXPECT_TRUE(none.events.empty());
  EXPECT_EQ(none.rotations_left_out, 2000u);
  EXPECT_EQ(none.last_faces, record.last_faces);
}

TEST(MatchRecord, EveryKindOfEventAndTheEmptyRecordComeBack) {
  MatchRecord record;
  record.events = {TurnBegan{0},        Rolled{0, 6},         Moved{0, 20, 0},           StartBonus{0, 130, 1000},
                   RentPaid{0, 5, 25, -2147483647 - 1},     Bought{3, 1, 150},         Sold{3, 1, 2147483647},
                   LuckDrawn{2, 3, 0},  TaxDrawn{2, 9, 40},  FinePaid{4, 50},           SentToPrison{4},
                   DroppedOut{5},       RewardPaid{0, 200},  MatchEnded{MatchResult::Won}, MatchEnded{MatchResult::Lost}};
  record.rotations_left_out = 12;
  record.last_faces = {6, 0, 1, 2, 3, 4};
  EXPECT_EQ(decoded(encode_match_record(record)), record);
  EXPECT_EQ(decoded(encode_match_record(MatchRecord{})), MatchRecord{});
  EXPECT_EQ(encode_match_record(MatchRecord{}), "story 1 0 000000 0\n\n");
}

// Texts that are not one whole record of this version are refused with a reason, never read
// in part: cut anywhere, another version, counts past any match, values outside the board,
// numbers past 32 bits, garbage.
TEST(MatchRecord, DamagedTextsAreRefused) {
  const std::string whole = encode_match_record(made_match(3));
  decoded(whole);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    refusal(whole.substr(0, cut));
  }

  const std::string header = "story 1 0 123456 ";
  const struct {
    std::string text;
    const char* why;  // a part of the reason
  } cases[] = {
      {"", "cut short"},
      {"story 2 0 000000 0\n\n", "another version (2)"},
      {"story 0 0 000000 0\n\n", "another version"},
      {"story 1x 0 000000 0\n\n", "another version"},
      {"tale 1 0 000000 0\n\n", "not a story"},
      {"story 1 -1 000000 0\n\n", "rotations left out"},
      {"story 1 99999999999 000000 0\n\n", "rotations left out"},
      {"story 1 0 00000 0\n\n", "faces"},
      {"story 1 0 0000007 0\n\n", "faces"},
      {"story 1 0 00000x 0\n\n", "faces"},
      {header + "99999999999\nr0,1\n", "count of events"},
      {header + "1000000000\nr0,1\n", "cut short: 1 of 1000000000"},
      {header + "-1\n\n", "count of events"},
      {header + "1 2\nr0,1\n", "count of events"},
      {header + "1\nr0,1 r1,2\n", "more events than its count"},
      {header + "2\nr0,1\n", "cut short: 1 of 2"},
      {header + "1\nz0,1\n", "damaged event (z0,1)"},
      {header + "1\nr0\n", "damaged event"},
      {header + "1\nr0,1,2\n", "damaged event"},
      {header + "1\nr6,1\n", "damaged event"},
      {header + "1\nr-1,1\n", "damaged event"},
      {header + "1\nr1,7\n", "damaged event"},
      {header + "1\nr1,0\n", "damaged event"},
      {header + "1\nm0,0,26\n", "damaged event"},
      {header + "1\ne2\n", "damaged event"},
      {header + "1\ns0,2147483648,0\n", "damaged event"},
      {header + "1\ns0,-2147483649,0\n", "damaged event"},
      {header + "1\ns0,99999999999999999999,0\n", "damaged event"},
      {header + "1\nr0,+1\n", "damaged event"},
      {header + "1\nr0,a\n", "damaged event"},
      {header + "1\nr0,\n", "damaged event"},
      {header + "1\nr0,1 \n", "more events than its count"},
      {header + "2\nr0,1 \n", "damaged event"},
      {header + "2\nr0,1  r0,1\n", "damaged event"},
      {header + "1\nr0,1\n\n", "damaged event"},
      {header + "1\nr0,1", "cut short in its events"},
      {"story 1 0 000000 0\n" + std::string(70'000, 't') + "\n", "longer than any story"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    const std::string why = refusal(c.text);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }

  // Garbage and single damaged bytes: refused, or a record every field of which is in range
  // (it comes back whole from its own text).
  std::mt19937 random(17);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = whole;
    if (i < 1000) {
      text.assign(random() % 300, '\0');
      for (char& c : text) c = static_cast<char>(random() % 256);
      if (i % 2 == 0) text = "story 1 0 000000 3\n" + text;
    } else {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    std::string problem;
    const auto record = decode_match_record(text, problem);
    if (!record) {
      ++refused;
      continue;
    }
    EXPECT_EQ(decoded(encode_match_record(*record)), *record) << text;
  }
  EXPECT_GT(refused, 1000);
}

// The record a screen keeps: every event it hears, the last face of each seat, and a restored
// past that replaces it.
TEST(MatchRecord, TheRecorderKeepsWhatItHearsUntilItGoes) {
  MatchEvents events;
  MatchRecord restored;
  {
    MatchRecorder recorder(events);
    events.emit(Rolled{0, 4});
    events.emit(Rolled{3, 2});
    events.emit(Rolled{3, 5});
    events.emit(Bought{3, 7, 90});
    EXPECT_EQ(recorder.record().events.size(), 4u);
    const std::array<int, kSeats> faces{4, 0, 0, 5, 0, 0};
    EXPECT_EQ(recorder.record().last_faces, faces);
    restored = made_match(2);
    restored.rotations_left_out = 3;
    recorder.restore(restored);
    EXPECT_EQ(recorder.record(), restored);
    events.emit(Rolled{1, 6});
    EXPECT_EQ(recorder.record().events.back(), (MatchEvent{Rolled{1, 6}}));
    EXPECT_EQ(recorder.record().last_faces[1], 6);
    EXPECT_EQ(recorder.record().rotations_left_out, 3u);
  }
  events.emit(Rolled{2, 1});  // the recorder has gone: nobody is told
}

}  // namespace
}  // namespace souk
