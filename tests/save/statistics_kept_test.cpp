// The statistics kept as matches end: each match counted once, in the same group as the store's
// note that it is over, whichever way it ended and however many runs it took.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/statistics.h"
#include "screen/result_panel.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// A memory store that keeps every group it is handed, in order.
class GroupsStore : public MemoryStore {
 public:
  bool write_group(const std::vector<StoreWrite>& writes) override {
    groups.push_back(writes);
    return MemoryStore::write_group(writes);
  }
  std::vector<std::vector<StoreWrite>> groups;
};

class GroupsHarness : public Harness {
 public:
  GroupsHarness() {
    app = std::make_unique<Application>(parts({.store = &kept}), Config{}, std::string(SOUK_ASSET_DIR) + "/layout");
  }
  GroupsStore kept;
};

void copy_store(SettingsStore& from, SettingsStore& to) {
  for (const auto& [key, value] : from.entries()) to.write_group({StoreWrite{key, value}});
}

std::string stats(SettingsStore& store) { return store.get_text(std::string(kStatisticsKey), "none"); }

std::size_t human_rolls(Harness& h) {
  std::size_t rolls = 0;
  for (const MatchEvent& e : h.scene().match_record().events)
    if (const auto* r = std::get_if<Rolled>(&e); r && r->seat == 0) ++rolls;
  return rolls;
}

// Plays as a buyer until the human has rolled `rolls` more times and the turn is back with it
// (the match is then kept in the store, its flag raised).
void play_rotations(Harness& h, std::size_t rolls) {
  const std::size_t until = human_rolls(h) + rolls;
  const ElementTree& tree = h.app->screen()->tree();
  for (int frame = 0; frame < 200000; ++frame) {
    if (human_rolls(h) >= until && tree.can_press(h.element("btn_play"))) return;
    const std::string press = testing::next_press_of_a_buyer(h);
    if (press.empty()) h.frames(1);
    else h.press(press);
  }
  FAIL() << "the turn did not come back after " << rolls << " rolls";
}

void win(Harness& h) {
  for (int seat = 1; seat < h.game().number_of_players_1_6; ++seat) h.scene().Ai_player_lost(seat);
  ASSERT_TRUE(h.scene().result_panel().result_given());
}

void lose(Harness& h) {
  h.scene().sell_panel().no_money_sell_something_me();
  h.press("btn_lose_force");
  ASSERT_TRUE(h.scene().result_panel().result_given());
}

// A won, a lost and a left match: one more played each; the result panel's Exit after a result
// counts nothing more; the left match counts its length but no score.
TEST(StatisticsKept, AWonALostAndALeftMatchAreEachCountedOnce) {
  Harness h;
  h.game().number_of_players_1_6 = 3;
  h.start_match();
  play_rotations(h, 2);
  h.game().PlayerScore[0] = 700;
  win(h);
  h.frames(1);
  EXPECT_EQ(stats(h.store), "stats 1 1 1 1 700 700 2");

  h.press("btn_result_restart");
  h.wait(0.2);
  play_rotations(h, 1);
  h.game().PlayerScore[0] = 300;
  lose(h);
  h.frames(1);
  EXPECT_EQ(stats(h.store), "stats 1 2 1 2 700 1000 2");
  h.press("btn_result_exit");
  h.wait(0.2);
  EXPECT_EQ(stats(h.store), "stats 1 2 1 2 700 1000 2") << "the Exit after a result counts nothing";

  h.start_match();
  play_rotations(h, 3);
  h.game().PlayerScore[0] = 9000;
  h.back();
  h.press("btn_exit");
  h.wait(0.2);
  EXPECT_EQ(stats(h.store), "stats 1 3 1 2 700 1000 3");
  EXPECT_EQ(h.store.get_int("is_saved", -1), 0);

  h.start_match();
  h.back();
  h.press("btn_exit");
  h.wait(0.2);
  EXPECT_EQ(stats(h.store), "stats 1 3 1 2 700 1000 3") << "opened and left before a roll: no match";
  EXPECT_TRUE(h.take_log().empty());
}

// The figures go in the one group that also clears the saved match's flag: a run stopped at any
// instant either still offers the match and has not counted it, or counted it and offers it no
// more.
TEST(StatisticsKept, TheFiguresGoWithTheFlagInOneGroup) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    GroupsHarness h;
    h.game().number_of_players_1_6 = 2;
    h.start_match();
    play_rotations(h, 1);
    ASSERT_EQ(h.kept.get_int("is_saved", 0), 1);
    const std::size_t before = h.kept.groups.size();
    if (won) win(h);
    else lose(h);
    h.frames(2);
    std::vector<std::vector<StoreWrite>> with_figures;
    for (std::size_t i = before; i < h.kept.groups.size(); ++i)
      for (const StoreWrite& w : h.kept.groups[i])
        if (w.key == kStatisticsKey) with_figures.push_back(h.kept.groups[i]);
    ASSERT_EQ(with_figures.size(), 1u) << "counted once";
    const std::vector<StoreWrite>& group = with_figures.front();
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].key, "is_saved");
    EXPECT_EQ(group[0].value, StoreValue{std::int32_t{0}});
    EXPECT_EQ(group[1].key, kStatisticsKey);
  }
}

// A match kept as play went on and continued in a later run (the first one killed, or left with
// Save and Exit) is counted once, when it ends; the run after that counts nothing more and deals
// a new match.
TEST(StatisticsKept, AContinuedMatchIsCountedOnceWhenItEnds) {
  for (const bool saved_and_left : {false, true}) {
    SCOPED_TRACE(saved_and_left ? "Save and Exit" : "killed");
    Harness first;
    first.game().number_of_players_1_6 = 3;
    first.start_match();
    play_rotations(first, 2);
    if (saved_and_left) {
      first.back();
      first.press("btn_saveexit");
      first.wait(2.5);
    }
    EXPECT_EQ(stats(first.store), "none") << "nothing counted before the end";
    ASSERT_EQ(first.store.get_int("is_saved", 0), 1);

    Harness second;
    copy_store(first.store, second.store);
    second.start_match();
    second.wait(2.5);
    play_rotations(second, 1);
    second.game().PlayerScore[0] = 450;
    lose(second);
    second.frames(2);
    EXPECT_EQ(stats(second.store), "stats 1 1 0 1 450 450 3") << "three rotations over two runs";

    Harness third;
    copy_store(second.store, third.store);
    third.start_match();
    third.wait(2.5);
    EXPECT_EQ(human_rolls(third), 0u) << "a new match is dealt";
    EXPECT_EQ(stats(third.store), "stats 1 1 0 1 450 450 3");
  }
}

// Damaged stored figures do not stop a match: they read as none, with a log line, and the end
// writes whole figures over them.
TEST(StatisticsKept, DamagedFiguresAreCountedAfreshWithALogLine) {
  Harness h;
  h.store.set_text(std::string(kStatisticsKey), "stats 1 2 x");
  h.game().number_of_players_1_6 = 2;
  h.start_match();
  play_rotations(h, 1);
  h.game().PlayerScore[0] = 80;
  win(h);
  h.frames(1);
  EXPECT_EQ(h.take_log(), std::vector<std::string>{
                              "the stored statistics are damaged (a figure is missing or not a whole "
                              "number): counting from none"});
  EXPECT_EQ(stats(h.store), "stats 1 1 1 1 80 80 1");
}

}  // namespace
}  // namespace souk
