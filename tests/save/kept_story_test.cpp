// The story kept with the saved match: the history, the log and the computer seats' last rolls
// come back when the match is continued in a later run, whichever way it was left, and in the
// language of the run that continues it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sqlite/sqlite_store.h"
#include "match/match_record.h"
#include "present/story.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

void copy_store(SettingsStore& from, SettingsStore& to, const std::string& except = "") {
  for (const auto& [key, value] : from.entries()) {
    if (key == except) continue;
    if (const auto* i = std::get_if<std::int32_t>(&value))
      to.set_int(key, *i);
    else
      to.set_text(key, std::get<std::string>(value));
  }
}

std::size_t human_rolls(Harness& h) {
  std::size_t rolls = 0;
  for (const MatchEvent& e : h.scene().match_record().events)
    if (const auto* r = std::get_if<Rolled>(&e); r && r->seat == 0) ++rolls;
  return rolls;
}

// Plays as a buyer until the human has rolled `rolls` times and the turn is back with it.
void play_rotations(Harness& h, std::size_t rolls) {
  const ElementTree& tree = h.app->screen()->tree();
  for (int frame = 0; frame < 200000; ++frame) {
    if (human_rolls(h) >= rolls && tree.can_press(h.element("btn_play"))) return;
    const std::string press = testing::next_press_of_a_buyer(h);
    if (press.empty()) h.frames(1);
    else h.press(press);
  }
  FAIL() << "the turn did not come back after " << rolls << " rolls";
}

// Every page of the history, the newest first: its heading, a line break, its text.
std::vector<std::string> history(Harness& h) {
  std::vector<std::string> pages;
  h.press("btn_history");
  for (;;) {
    pages.push_back(h.text("txt_history_head") + "\n" + h.text("txt_history"));
    const std::string head = h.text("txt_history_head");
    h.press("btn_history_earlier");
    if (h.text("txt_history_head") == head) break;
  }
  h.press("btn_history_close");
  return pages;
}

// The computer seats' dice in the strip: "" for a hidden one, else its picture.
std::vector<std::string> last_rolls(Harness& h) {
  std::vector<std::string> dice;
  for (int s = 1; s < kSeats; ++s) {
    const Element& die = h.element("seat_die[" + std::to_string(s - 1) + "]");
    dice.push_back(die.shown() ? die.picture() : "");
  }
  return dice;
}

// The history as a story in `arabic` tells `events`, newest page first.
std::vector<std::string> told(const std::vector<MatchEvent>& events, bool arabic) {
  MatchStory story(arabic, false);
  for (const MatchEvent& e : events) story.tell(e);
  std::vector<std::string> pages;
  const std::size_t n = story.rotations().size();
  for (std::size_t i = n; i-- > 0;) {
    const std::string head = arabic ? "الجولة " + std::to_string(i + 1) + " من " + std::to_string(n)
                                    : "Rotation " + std::to_string(i + 1) + " of " + std::to_string(n);
    pages.push_back(head + "\n" + story.rotation_text(i));
  }
  return pages;
}

TEST(KeptStory, TheHistoryTheLogAndTheLastRollsComeBackInTheNextRun) {
  enum class Leave { SaveAndExit, Close };
  const struct {
    const char* name;
    Leave leave;
    const char* next_language;
  } cases[] = {
      {"save and exit", Leave::SaveAndExit, "eng"},
      {"a close", Leave::Close, "eng"},
      {"save and exit, then the Arabic interface", Leave::SaveAndExit, "ara"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.random.reseed(3);
    h.start_match();
    play_rotations(h, 5);
    const std::vector<MatchEvent> events = h.scene().match_record().events;
    const auto pages = history(h);
    const auto dice = last_rolls(h);
    const std::string log = h.text("txt_toast_log");
    ASSERT_EQ(pages.size(), 5u);
    ASSERT_EQ(pages, told(events, false));
    ASSERT_NE(dice, std::vector<std::string>(5, "")) << "the seats have rolled";
    ASSERT_FALSE(log.empty());
    if (c.leave == Leave::SaveAndExit) {
      h.back();
      h.press("btn_saveexit");
      h.wait(2.1);
      ASSERT_EQ(h.app->current_screen(), kMainMenuScreen);
    } else {
      h.app->keep_match_for_next_start();
      h.frames(1);
    }

    Harness next;
    copy_store(h.store, next.store);
    next.store.set_text("Language_Code", c.next_language);
    next.start_match();
    next.wait(2.5);
    EXPECT_TRUE(next.take_log().empty());
    EXPECT_EQ(last_rolls(next), dice);
    if (std::string(c.next_language) == "eng") {
      EXPECT_EQ(history(next), pages);
      EXPECT_EQ(next.text("txt_toast_log"), log);
    } else {
      EXPECT_EQ(history(next), told(events, true));
      EXPECT_NE(next.text("txt_toast_log"), log);
    }
    EXPECT_TRUE(next.shown("toast_log")) << "the log comes up as the turn is back";

    // Play goes on from there: the next rotation is the sixth, the fifth reads as it did.
    play_rotations(next, 6);
    const auto after = history(next);
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[1], history(next)[1]);
    if (std::string(c.next_language) == "eng") {
      EXPECT_EQ(after.front().substr(0, after.front().find('\n')), "Rotation 6 of 6");
      EXPECT_EQ(after[1].substr(after[1].find('\n')), pages[0].substr(pages[0].find('\n')));
    }
  }
}

// A story that is missing (a save of an earlier version) or damaged is told in the log, and the
// match goes on as saved, with nothing in its history and no die in the strip.
TEST(KeptStory, AMissingOrDamagedStoryIsLoggedAndTheMatchGoesOnWithoutIt) {
  Harness saver;
  saver.random.reseed(3);
  saver.start_match();
  play_rotations(saver, 2);
  const std::int32_t money = saver.game().PlayerMoney[0];
  saver.back();
  saver.press("btn_saveexit");
  saver.wait(2.1);

  const struct {
    const char* name;
    std::optional<StoreValue> story;
    const char* log;
  } cases[] = {
      {"missing", std::nullopt, "the saved match has no story (souk_story): its history begins afresh"},
      {"garbage", StoreValue{std::string("\x01\xff garbage")}, "damaged save: souk_story: cut short in its header"},
      {"a number", StoreValue{std::int32_t{5}}, "damaged save: souk_story: not a text"},
      {"another version", StoreValue{std::string("story 9 0 000000 0\n\n")},
       "damaged save: souk_story: a story of another version (9)"},
      {"cut short", StoreValue{std::string("story 1 0 123456 3\nr0,1 m0,0,1\n")},
       "damaged save: souk_story: cut short: 2 of 3 events"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    copy_store(saver.store, h.store, "souk_story");
    if (c.story) h.store.write_group({StoreWrite{"souk_story", *c.story}});
    h.start_match();
    h.wait(2.5);
    EXPECT_EQ(h.take_log(), std::vector<std::string>{c.log});
    EXPECT_EQ(h.game().PlayerMoney[0], money) << "the match is continued";
    EXPECT_EQ(history(h), std::vector<std::string>{"Nothing yet\n"});
    EXPECT_EQ(last_rolls(h), std::vector<std::string>(5, ""));
    EXPECT_FALSE(h.shown("toast_log"));
  }
}

// A continued story whose oldest rotations were left out numbers its pages as the match did.
TEST(KeptStory, AStoryWithoutItsOldestRotationsNumbersThemAsTheMatchDid) {
  Harness saver;
  saver.random.reseed(3);
  saver.start_match();
  play_rotations(saver, 2);
  saver.back();
  saver.press("btn_saveexit");
  saver.wait(2.1);
  std::string problem;
  std::optional<MatchRecord> kept = decode_match_record(saver.store.get_text("souk_story", ""), problem);
  ASSERT_TRUE(kept) << problem;
  kept->rotations_left_out = 40;

  Harness h;
  copy_store(saver.store, h.store);
  h.store.set_text("souk_story", encode_match_record(*kept));
  h.start_match();
  h.wait(2.5);
  const auto pages = history(h);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].substr(0, pages[0].find('\n')), "Rotation 42 of 42");
  EXPECT_EQ(pages[1].substr(0, pages[1].find('\n')), "Rotation 41 of 42");
  EXPECT_EQ(pages[1].substr(pages[1].find('\n') + 1).rfind("You rolled", 0), 0u) << pages[1];
}

// The story at its bound goes into the on-disk store with the match and comes back whole after
// the store is opened again; a text past the store's own limit of a value would be written and
// then read as damage (missing) by the next start, which is why the story is bounded.
TEST(KeptStory, TheLongestStoryIsKeptByTheOnDiskStore) {
  char pattern[] = "/tmp/souk-story-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  MatchRecord record;
  for (int r = 0; r < 3000; ++r)
    for (int s = 0; s < kSeats; ++s)
      record.events.insert(record.events.end(), {TurnBegan{s}, Rolled{s, 1 + (r + s) % 6}, Moved{s, 0, (r + s) % kSquares},
                                                 RentPaid{s, (s + 1) % kSeats, (r + s) % kSquares, 1000 + r}});
  const std::string longest = encode_match_record(record);
  ASSERT_GT(longest.size(), kMostRecordBytes - 1024);
  {
    CapturedLog log;
    auto store = SqliteStore::open(dir.string(), log).store;
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->write_group({{"money0", std::int32_t{5}},
                                    {"souk_story", longest},
                                    {"unbounded_story", encode_match_record(record, 70 * 1024)}}));
  }
  {
    CapturedLog log;
    auto store = SqliteStore::open(dir.string(), log).store;
    ASSERT_TRUE(store);
    EXPECT_EQ(store->find("souk_story"), std::optional<StoreValue>(longest));
    EXPECT_EQ(store->get_int("money0", 0), 5);
    EXPECT_FALSE(store->find("unbounded_story")) << "past the store's limit";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace souk
