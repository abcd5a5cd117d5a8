// The saved match: what one save writes and when, continuing it in a later run, and what the
// load does with damaged values.
#include "screen/scene.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "screen/exit_dialog.h"
#include "screen/result_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::EventRecorder;
using testing::Harness;
using testing::copy_store;

std::string layouts() { return std::string(SOUK_ASSET_DIR) + "/layout"; }

// A memory store that also keeps the order of writes: one line per group, one per single write
// (a group of one integer counts as a single write).
class RecordingStore : public MemoryStore {
 public:
  bool write_group(const std::vector<StoreWrite>& writes) override {
    if (writes.size() == 1 && std::holds_alternative<std::int32_t>(writes[0].value)) {
      writes_.push_back(writes[0].key + " = " + std::to_string(std::get<std::int32_t>(writes[0].value)));
      return MemoryStore::write_group(writes);
    }
    writes_.push_back("group of " + std::to_string(writes.size()));
    groups.push_back(writes);
    if (refuse_groups) return false;
    return MemoryStore::write_group(writes);
  }
  std::vector<std::string> take_writes() { return std::exchange(writes_, {}); }

  std::vector<std::vector<StoreWrite>> groups;
  bool refuse_groups = false;

 private:
  std::vector<std::string> writes_;
};

// A harness whose application writes to a RecordingStore instead of `store`.
class RecordingHarness : public Harness {
 public:
  RecordingHarness() {
    app = std::make_unique<Application>(parts({.store = &recording}), Config{}, layouts());
    recorder = std::make_unique<EventRecorder>(app->clock());
    app->on_tree_created = [this](ElementTree& tree) { tree.set_observer(recorder.get()); };
  }
  RecordingStore recording;
};

// A match in play: four seats, the human in prison, seat 2 dropped out, cities of seats 0, 1
// and 3 on the board, and a square that was sold once and is unsold now.
struct MatchInPlay {
  int seats = 4;
  std::int32_t oil = 7;
  std::int32_t lost = 1;
  // Per seat; the last two count only in a match of six seats.
  std::array<std::int32_t, kSeats> money{-40, 510, -3, 275, 160, 200};
  std::array<std::int32_t, kSeats> assets{180, 100, 0, 440, 90, 30};
  std::array<std::int32_t, kSeats> score{2000, 1000, 0, 3000, 0, 1000};
  std::array<std::int32_t, kSeats> pos{19, 12, 20, 24, 6, 15};
  std::array<bool, kSeats> prison{true, false, true, false, false, true};
  std::vector<std::pair<int, int>> owned{{2, 0}, {7, 1}, {14, 3}, {23, 0}};
  int once_sold = 11;  // sold by seat 1, owner entry kept

  void apply(Harness& h) const {
    GameManager& gm = h.game();
    gm.number_of_players_1_6 = seats;
    gm.Oil = oil;
    h.scene().Lost_players_nu = lost;
    for (int s = 0; s < seats; ++s) {
      gm.PlayerMoney[s] = money[s];
      gm.PlayerAssets[s] = assets[s];
      gm.PlayerScore[s] = score[s];
      gm.player_pos[s] = pos[s];
      gm.PlayerRotation[s] = (s + 1) % 4;
      gm.set_prison_flag(s, prison[s]);
    }
    for (auto [square, owner] : owned) {
      gm.is_country_sold[square] = true;
      gm.CountryOwner[square] = owner;
    }
    gm.is_country_sold[once_sold] = false;
    gm.CountryOwner[once_sold] = 1;
  }
  int owner_of(int square) const {
    for (auto [q, owner] : owned)
      if (q == square) return owner;
    return -1;
  }
};

// Plays `match` into a harness, saves it through the exit dialog and waits for the main menu.
void save_through_exit_dialog(Harness& h, const MatchInPlay& match) {
  h.start_match();
  match.apply(h);
  h.back();
  h.press("btn_saveexit");
  h.wait(2.1);
  ASSERT_EQ(h.app->current_screen(), kMainMenuScreen);
}

// A text value, in a list of integer values.
constexpr std::int32_t kText = -999999;

// What a saved match is stored as: the key table, in the order of the save procedure.
std::vector<std::pair<std::string, std::int32_t>> expected_save(const GameManager& gm, std::int32_t lost) {
  std::vector<std::pair<std::string, std::int32_t>> keys{
      {"number_of_players", gm.number_of_players_1_6}, {"Oil", gm.Oil}, {"Lost_players_nu", lost}};
  for (int s = 0; s < gm.number_of_players_1_6; ++s) {
    const std::string n = std::to_string(s);
    keys.emplace_back("money" + n, gm.PlayerMoney[s]);
    keys.emplace_back("assets" + n, gm.PlayerAssets[s]);
    keys.emplace_back("score" + n, gm.PlayerScore[s]);
    keys.emplace_back("player_pos" + n, gm.player_pos[s]);
    keys.emplace_back("PlayerRotation" + n, gm.PlayerRotation[s]);
    keys.emplace_back("player_in_prison" + n, gm.prison_flag(s) ? 1 : 0);
  }
  for (int q = 0; q < kSquares; ++q) {
    const std::string n = std::to_string(q);
    keys.emplace_back("country_sold" + n, gm.is_country_sold[q] ? 1 : 0);
    keys.emplace_back("CountryOwner" + n, gm.is_country_sold[q] ? gm.CountryOwner[q] : 0);
  }
  keys.emplace_back("souk_turn", kText);   // where its turn stood
  keys.emplace_back("souk_story", kText);  // the match's story goes with it
  return keys;
}

// Every key of the match as the store holds it, against what a save of `gm` would write.
void expect_store_holds_match(SettingsStore& store, const GameManager& gm, std::int32_t lost) {
  for (const auto& [key, value] : expected_save(gm, lost)) EXPECT_EQ(store.get_int(key, -999999), value) << key;
}

std::vector<std::pair<std::string, std::int32_t>> as_pairs(const std::vector<StoreWrite>& writes) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (const auto& w : writes) {
    const auto* v = std::get_if<std::int32_t>(&w.value);
    out.emplace_back(w.key, v ? *v : kText);
  }
  return out;
}

// The seats whose glides started, in the order they started.
std::vector<int> glide_order(const Harness& h) {
  std::vector<int> seats;
  for (const auto& e : h.recorder->matching(" glide ")) seats.push_back(e[e.find(" glide ") + 7] - '0');
  return seats;
}

// Where a token stands on the board and which way it faces (degrees, and the stored facing code).
struct Place {
  float x, y, degrees;
  int facing;
};

void expect_token_at(Harness& h, int seat, Place place) {
  const Token* t = h.element("Players[" + std::to_string(seat) + "]").token();
  EXPECT_NEAR(t->position.x, place.x, 0.01) << "seat " << seat;
  EXPECT_NEAR(t->position.y, place.y, 0.01) << "seat " << seat;
  EXPECT_FLOAT_EQ(t->facing, place.degrees) << "seat " << seat;
  EXPECT_EQ(h.game().PlayerRotation[seat], place.facing) << "seat " << seat;
}

// The start square, up the left side: the person on the outer lane, a computer seat 0.3 in.
constexpr Place kPersonOnStart{-1.81f, -4.12f, 0.0f, 0};
constexpr Place kComputerOnStart{-1.51f, -4.12f, 0.0f, 0};

TEST(SavedMatch, SaveWritesTheWholeMatchInOneGroupThenTheFlagThenLeaves) {
  RecordingHarness h;
  h.start_match();
  MatchInPlay match;
  match.seats = 6;
  match.apply(h);
  const GameManager at_save = h.game();
  h.back();
  h.recording.take_writes();
  h.press("btn_saveexit");

  ASSERT_EQ(h.recording.groups.size(), 1u);
  EXPECT_EQ(as_pairs(h.recording.groups[0]), expected_save(at_save, match.lost));
  const auto turn = std::find_if(h.recording.groups[0].begin(), h.recording.groups[0].end(),
                                 [](const StoreWrite& w) { return w.key == "souk_turn"; });
  ASSERT_NE(turn, h.recording.groups[0].end());
  EXPECT_EQ(std::get<std::string>(turn->value), "1 Rolling 0 1 Roll 0 0 0 0 0");
  const std::size_t save_size = 3 + 6 * 6 + 2 * 26 + 2;
  EXPECT_EQ(h.recording.groups[0].size(), save_size);
  EXPECT_EQ(h.recording.get_int("CountryOwner11", -1), 0) << "an unsold square is stored with owner 0";
  // The facings MatchInPlay gave the tokens, seat by seat, as they were at the save.
  for (const auto& [key, facing] : {std::pair{"PlayerRotation0", 1}, {"PlayerRotation1", 2}, {"PlayerRotation3", 0},
                                    {"PlayerRotation5", 2}})
    EXPECT_EQ(h.recording.get_int(key, -1), facing) << key;

  // What changes during the two seconds is not stored.
  h.game().PlayerMoney[0] = 999;
  h.wait(2.0 - 0.02);
  EXPECT_FALSE(h.recording.find("is_saved"));
  EXPECT_EQ(h.app->current_screen(), kGameScreen);
  h.frames(1);
  EXPECT_EQ(h.recording.take_writes(), (std::vector<std::string>{"group of " + std::to_string(save_size), "is_saved = 1"}));
  EXPECT_EQ(h.app->current_screen(), kMainMenuScreen);
  EXPECT_EQ(h.recording.get_int("money0", 0), match.money[0]);
}

TEST(SavedMatch, SaveOfFewerSeatsLeavesTheKeysOfTheOtherSeatsAlone) {
  RecordingHarness h;
  h.recording.set_int("money5", 1234);
  save_through_exit_dialog(h, MatchInPlay{});
  EXPECT_EQ(h.recording.get_int("money3", -1), MatchInPlay{}.money[3]);
  EXPECT_FALSE(h.recording.find("money4"));
  EXPECT_EQ(h.recording.get_int("money5", 0), 1234);
}

// A refused save is told in the interface language, the game screen stays open, and the match
// saved earlier is still there, flag and all; once the store takes writes again, a second press
// saves and leaves.
TEST(SavedMatch, RefusedSaveIsToldAndTheGameScreenStaysWithTheEarlierSaveIntact) {
  const struct {
    StoreProblem problem;
    const char* language;
    const char* told;
  } cases[] = {
      {StoreProblem::DiskFull, "eng", "The match was not saved: the disk is full.\nYou can try again."},
      {StoreProblem::Busy, "eng",
       "The match was not saved: another program is using the game's file.\nYou can try again."},
      {StoreProblem::ReadOnly, "eng",
       "The match was not saved: the game's file cannot be written.\nYou can try again."},
      {StoreProblem::Failed, "eng",
       "The match was not saved: writing the game's file failed.\nYou can try again."},
      {StoreProblem::DiskFull, "ara", "لم تحفظ المباراة: القرص ممتلئ.\nيمكنك المحاولة مرة أخرى."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    const std::vector<StoreWrite> earlier = {{"is_saved", std::int32_t{1}},
                                             {"number_of_players", std::int32_t{2}},
                                             {"money0", std::int32_t{777}}};
    h.store.write_group(earlier);
    h.start_match();  // continues the earlier match
    h.wait(2.5);
    MatchInPlay{}.apply(h);
    h.store.refuse_writes(c.problem);
    h.back();
    h.press("btn_stay");  // a refusal brings the dialog back even after Stay
    h.back();
    h.press("btn_saveexit");
    h.wait(3.0);
    EXPECT_EQ(h.app->current_screen(), kGameScreen);
    EXPECT_TRUE(h.shown("panelexit"));
    EXPECT_TRUE(h.shown("txt_save_problem"));
    EXPECT_EQ(h.text("txt_save_problem"), c.told);
    EXPECT_FALSE(h.shown("saving_sign")) << "nothing says that it is saving any more";
    for (const auto& w : earlier) EXPECT_EQ(h.store.find(w.key), w.value) << w.key;
    EXPECT_EQ(h.take_log(), (std::vector<std::string>{"the saved match has no story (souk_story): its history begins afresh",
                                                      "the match could not be saved"}));

    h.store.refuse_writes(StoreProblem::None);
    h.press("btn_saveexit");
    EXPECT_FALSE(h.shown("txt_save_problem"));
    h.wait(2.1);
    EXPECT_EQ(h.app->current_screen(), kMainMenuScreen);
    EXPECT_EQ(h.store.get_int("money0", 0), MatchInPlay{}.money[0]);
    EXPECT_EQ(h.store.get_int("number_of_players", 0), MatchInPlay{}.seats);
  }
}

// A store that waits for its file answers frames later: the game goes on, leaves only once the
// match and then the flag are kept, and never raises the flag before the match is in.
TEST(SavedMatch, SlowStoreIsWaitedForFrameByFrameAndTheFlagFollowsTheMatch) {
  Harness h;
  h.start_match();
  MatchInPlay{}.apply(h);
  h.store.hold_groups(true);
  h.back();
  h.press("btn_saveexit");
  h.wait(5.0);
  EXPECT_EQ(h.app->current_screen(), kGameScreen);
  EXPECT_EQ(h.store.held_groups(), 1u) << "the flag waits for the match's answer";
  h.store.hold_groups(false);
  EXPECT_FALSE(h.store.find("is_saved"));
  h.frames(1);
  EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
  EXPECT_EQ(h.app->current_screen(), kMainMenuScreen);
  EXPECT_EQ(h.store.get_int("money0", 0), MatchInPlay{}.money[0]);
}

TEST(SavedMatch, StayDuringTheSaveStillEndsOnTheMainMenu) {
  Harness h;
  h.start_match();
  h.back();
  h.press("btn_saveexit");
  h.press("btn_stay");
  EXPECT_FALSE(h.shown("panelexit"));
  h.wait(2.1);
  EXPECT_EQ(h.app->current_screen(), kMainMenuScreen);
  EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
}

// The game going away without the player's say (the window closed, a signal, a hidden page):
// an open match is kept with its flag, so that the next start continues it; a Save and Exit in
// its pause keeps the match it captured; nothing is written where there is no match to lose.
TEST(SavedMatch, GoingAwayKeepsAnOpenMatchForTheNextStart) {
  enum class When { InPlay, InSavePause, WithResult, OnMenu, WhileLoading };
  const struct {
    const char* name;
    When when;
    bool kept;
  } cases[] = {
      {"in play", When::InPlay, true},
      {"in the save pause", When::InSavePause, true},
      {"with the result shown", When::WithResult, false},
      {"on the main menu", When::OnMenu, false},
      {"before the match is dealt", When::WhileLoading, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    MatchInPlay match;
    if (c.when == When::OnMenu) {
      h.frames(2);
    } else if (c.when == When::WhileLoading) {
      h.press("btn_start");
      h.frames(1);
    } else {
      h.start_match();
      match.apply(h);
    }
    if (c.when == When::InSavePause) {
      h.back();
      h.press("btn_saveexit");
      h.game().PlayerMoney[0] = 999;  // after the save's instant: not what Save and Exit keeps
      h.wait(1.0);
    }
    if (c.when == When::WithResult) h.scene().result_panel().win_action();
    h.app->keep_match_for_next_start();
    h.frames(1);

    EXPECT_EQ(h.store.get_int("is_saved", 0), c.kept ? 1 : 0);
    if (!c.kept) {
      EXPECT_FALSE(h.store.find("money0"));
      continue;
    }
    Harness next;
    copy_store(h.store, next.store);
    next.start_match();
    next.wait(2.5);
    EXPECT_EQ(next.game().PlayerMoney[0], match.money[0]);
    EXPECT_EQ(next.game().number_of_players_1_6, match.seats);
  }
}

// The exit dialog's words, as the person reads them.
std::vector<std::string> exit_dialog_words(Harness& h) {
  return {h.text("txtexit"), h.text("txtbtn_exit"), h.text("txtbtnsaveand_exit"), h.text("txtbtnstayno_exit")};
}

// A close the person asks for, with a match open, ends the game only once the store has kept
// the match; a store that answers at once lets it go in the same instant, and with nothing to
// keep (the menu, a finished match) it goes at once with nothing written.
TEST(ClosingTheWindow, EndsOnceTheMatchIsKept) {
  enum class Where { InPlay, OnMenu, WithResult };
  for (const Where where : {Where::InPlay, Where::OnMenu, Where::WithResult}) {
    SCOPED_TRACE(static_cast<int>(where));
    Harness h;
    MatchInPlay match;
    if (where == Where::OnMenu) {
      h.frames(2);
    } else {
      h.start_match();
      match.apply(h);
      if (where == Where::WithResult) h.scene().result_panel().Loss_action();
    }
    const auto before = h.store.entries();
    h.app->request_close();
    EXPECT_TRUE(h.app->has_quit());
    if (where == Where::InPlay) {
      EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
      expect_store_holds_match(h.store, h.game(), match.lost);
    } else {
      EXPECT_EQ(h.store.entries(), before) << "nothing to keep, nothing written";
    }
  }
}

// Before, a refused leaving save ended the game all the same and the match was gone without a
// word. Now the window stays, the exit dialog says why, in the interface language, and offers
// to try again, to leave without saving, or to stay.
TEST(ClosingTheWindow, ARefusedSaveKeepsTheGameOpenAndSaysWhy) {
  const struct {
    StoreProblem problem;
    const char* language;
    std::vector<std::string> words;
    const char* told;
  } cases[] = {
      {StoreProblem::DiskFull, "eng", {"Close the game ?", "Leave without saving", "Try again", "Stay"},
       "The match was not saved: the disk is full.\nYou can try again."},
      {StoreProblem::ReadOnly, "eng", {"Close the game ?", "Leave without saving", "Try again", "Stay"},
       "The match was not saved: the game's file cannot be written.\nYou can try again."},
      {StoreProblem::Failed, "eng", {"Close the game ?", "Leave without saving", "Try again", "Stay"},
       "The match was not saved: writing the game's file failed.\nYou can try again."},
      {StoreProblem::DiskFull, "ara", {"إغلاق اللعبة ؟", "خروج دون حفظ", "حاول مرة أخرى", "ابقى"},
       "لم تحفظ المباراة: القرص ممتلئ.\nيمكنك المحاولة مرة أخرى."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.start_match();
    MatchInPlay{}.apply(h);
    h.store.refuse_writes(c.problem);
    h.app->request_close();
    h.frames(2);
    EXPECT_FALSE(h.app->has_quit());
    EXPECT_TRUE(h.shown("panelexit"));
    EXPECT_EQ(exit_dialog_words(h), c.words);
    EXPECT_TRUE(h.shown("txt_save_problem"));
    EXPECT_EQ(h.text("txt_save_problem"), c.told);
    EXPECT_EQ(h.take_log(), std::vector<std::string>{"the match could not be kept for the close"});

    // Refused again: told again, still open.
    h.press("btn_saveexit");
    EXPECT_FALSE(h.app->has_quit());
    EXPECT_TRUE(h.shown("txt_save_problem"));

    // Once the store takes writes, the retry keeps the match and ends the game.
    h.store.refuse_writes(StoreProblem::None);
    h.press("btn_saveexit");
    EXPECT_TRUE(h.app->has_quit());
    EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
    EXPECT_EQ(h.store.get_int("money0", 0), MatchInPlay{}.money[0]);
  }
}

// Leaving without saving is the person's deliberate choice: the game ends and writes nothing,
// so the store keeps what it held (here an earlier save, flag and all). Stay gives the close up,
// and the back key brings the ordinary dialog back.
TEST(ClosingTheWindow, AfterARefusalThePersonLeavesWithoutSavingOrStays) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "leave without saving" : "stay");
    Harness h;
    h.store.write_group({{"is_saved", std::int32_t{1}}, {"number_of_players", std::int32_t{2}},
                         {"money0", std::int32_t{777}}});
    h.start_match();
    h.wait(2.5);
    MatchInPlay{}.apply(h);
    const auto before = h.store.entries();
    h.store.refuse_writes(StoreProblem::DiskFull);
    h.app->request_close();
    h.frames(1);
    ASSERT_TRUE(h.shown("panelexit"));
    h.store.refuse_writes(StoreProblem::None);
    h.press(leave ? "btn_exit" : "btn_stay");
    h.frames(1);
    EXPECT_EQ(h.app->has_quit(), leave);
    EXPECT_EQ(h.store.entries(), before);
    if (leave) continue;
    EXPECT_FALSE(h.shown("panelexit"));
    EXPECT_EQ(h.app->current_screen(), kGameScreen);
    h.back();
    EXPECT_EQ(exit_dialog_words(h),
              (std::vector<std::string>{"Do you want to Exit ?", "Exit", "Save and Exit", "Stay"}));
  }
}

// A store that does not answer (another program holds its file) is waited for three seconds of
// the frame clock, the game going on meanwhile; then the close is told as refused for a busy
// file. Before, a busy store made the close take 9 s.
TEST(ClosingTheWindow, ABusyStoreIsWaitedForAFewSecondsOnly) {
  Harness h;
  h.start_match();
  h.wait(0.5);
  h.store.hold_groups(true);
  h.app->request_close();
  const double asked = h.now();
  while (h.now() - asked < Application::kCloseWaitSeconds - 0.03) {
    h.frames(1);
    ASSERT_FALSE(h.shown("txt_save_problem")) << "told before the wait ended, at " << h.now() - asked;
  }
  EXPECT_TRUE(h.app->closing());
  h.frames(3);
  EXPECT_FALSE(h.app->closing());
  EXPECT_FALSE(h.app->has_quit());
  EXPECT_TRUE(h.shown("panelexit"));
  EXPECT_EQ(h.text("txt_save_problem"),
            "The match was not saved: another program is using the game's file.\nYou can try again.");
  // The file is let go: the held group is kept, and a retry ends the game.
  h.store.hold_groups(false);
  h.press("btn_saveexit");
  EXPECT_TRUE(h.app->has_quit());
  EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
}

class ContinuedMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness saver;
    save_through_exit_dialog(saver, match);
    copy_store(saver.store, h.store);
    h.store.set_int("HighScore", 8600);
    h.start_match();
    h.wait(2.5);  // the loading panel's two seconds and every glide
  }
  MatchInPlay match;
  Harness h;
};

TEST_F(ContinuedMatch, RestoresTheMatchStateAndTheScreenValues) {
  const GameManager& gm = h.game();
  EXPECT_EQ(gm.number_of_players_1_6, match.seats);
  EXPECT_EQ(gm.Oil, match.oil);
  EXPECT_EQ(h.scene().Lost_players_nu, match.lost);
  for (int s = 0; s < match.seats; ++s) {
    EXPECT_EQ(gm.PlayerMoney[s], match.money[s]) << s;
    EXPECT_EQ(gm.PlayerAssets[s], match.assets[s]) << s;
    EXPECT_EQ(gm.PlayerScore[s], match.score[s]) << s;
    EXPECT_EQ(gm.player_pos[s], match.pos[s]) << s;
    EXPECT_EQ(gm.prison_flag(s), match.prison[s]) << s;
  }
  EXPECT_FALSE(h.shown("loadingpanel"));
  EXPECT_FALSE(h.shown("prisonpanel")) << "the prison dialog waits for the turn to come back";
  EXPECT_EQ(h.text("txt_highscore"), "8600");
  EXPECT_EQ(h.text("txt_mymoney"), std::to_string(match.money[0]));
  EXPECT_EQ(h.text("txt_myassets"), std::to_string(match.assets[0]));
  EXPECT_EQ(h.text("txt_myscore"), std::to_string(match.score[0]));
  EXPECT_EQ(h.text("txtOil"), std::to_string(match.oil));
  // Seat 2 has dropped out and is drawn all the same; seats 4 and 5 are not in this match.
  for (int s = 1; s < kSeats; ++s) {
    const std::string i = "[" + std::to_string(s - 1) + "]";
    const bool in_match = s < match.seats;
    EXPECT_EQ(h.shown("txt_playersMoney" + i), in_match) << s;
    EXPECT_EQ(h.shown("txt_playersAssets" + i), in_match) << s;
    EXPECT_EQ(h.shown("imgs_of_players" + i), in_match) << s;
    if (!in_match) continue;
    EXPECT_EQ(h.text("txt_playersMoney" + i), std::to_string(match.money[s])) << s;
    EXPECT_EQ(h.text("txt_playersAssets" + i), std::to_string(match.assets[s])) << s;
  }
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(ContinuedMatch, RebuildsTheOwnerMarksFromTheSoldFlags) {
  for (int q = 0; q < kSquares; ++q) {
    const int owner = match.owner_of(q);
    const std::string mark = "lbls[" + std::to_string(q) + "]";
    EXPECT_EQ(h.game().is_country_sold[q], owner >= 0) << q;
    EXPECT_EQ(h.shown(mark), owner >= 0) << q;
    if (owner >= 0) {
      EXPECT_EQ(h.game().CountryOwner[q], owner) << q;
      EXPECT_EQ(h.element(mark).tint(), player_colors[owner]) << q;
    }
  }
  EXPECT_EQ(h.game().CountryOwner[match.once_sold], 0);
}

TEST_F(ContinuedMatch, GlidesTheComputerTokensFirstThenTheHumansToTheirSquares) {
  EXPECT_EQ(glide_order(h), (std::vector<int>{1, 2, 3, 0}));
  // MatchInPlay's squares 19, 12, 20 and 24: down the right side, along the top, down the right
  // side on the inner lane, along the bottom. Each token faces the way its side runs, whatever
  // facing was stored.
  const Place places[] = {{1.76f, -1.7f, 180.0f, 2}, {0.79f, 2.94f, 270.0f, 1}, {1.46f, -2.5f, 180.0f, 2},
                          {-0.04f, -3.98f, 90.0f, 3}};
  for (int s = 0; s < match.seats; ++s) expect_token_at(h, s, places[s]);
}

TEST_F(ContinuedMatch, LeavingWithoutTheExitDialogContinuesTheSameSaveAgain) {
  // Play on: a city changes hands and money moves; then the screen is left without the dialog.
  h.game().is_country_sold[20] = true;
  h.game().CountryOwner[20] = 1;
  h.game().is_country_sold[7] = false;
  h.game().PlayerMoney[0] = 5000;
  h.app->load_screen(kMainMenuScreen);
  h.frames(1);
  EXPECT_EQ(h.store.get_int("is_saved", 0), 1);

  h.start_match();
  h.wait(2.5);
  EXPECT_FALSE(h.game().is_country_sold[20]);
  EXPECT_EQ(h.game().CountryOwner[20], 0);
  EXPECT_FALSE(h.shown("lbls[20]"));
  EXPECT_TRUE(h.game().owns(1, 7));
  EXPECT_EQ(h.game().PlayerMoney[0], match.money[0]);
}

TEST_F(ContinuedMatch, ExitWithoutSavingClearsTheFlagAndTheNextOpeningDeals) {
  h.back();
  h.press("btn_exit");
  EXPECT_EQ(h.store.get_int("is_saved", 1), 0);
  h.start_match();
  EXPECT_EQ(h.game().PlayerMoney[0], neo_Money);
  EXPECT_FALSE(h.shown("lbls[7]"));
}

// Runs one rotation of the computer seats and waits until the turn is back with the person.
void play_rotation(Harness& h) {
  h.scene().Pass_the_turn();
  for (int i = 0; i < 1000 && !(h.shown("PlayPanel") || h.shown("prisonpanel")); ++i) h.frames(1);
  ASSERT_TRUE(h.shown("PlayPanel") || h.shown("prisonpanel")) << "the turn never came back";
}

// The match is in the store with its flag as the person's turn ends and again when the turn
// comes back, so that a crash loses at most the turn in play; while the seats play nothing is
// written. A store that answers frames later is waited for.
TEST(KeptAsPlayGoesOn, TheMatchAndItsFlagAreWrittenWhenTheTurnComesBack) {
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "a store that answers later" : "a store that answers at once");
    Harness h;
    h.start_match();
    MatchInPlay match;
    match.prison[0] = false;
    match.apply(h);
    h.store.hold_groups(slow);
    h.scene().Pass_the_turn();
    const auto kept_turn = [&] { return h.store.get_text("souk_turn", ""); };
    if (!slow) {
      EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
      EXPECT_EQ(kept_turn(), "1 Passing 0 1 None 0 0 0 0 1") << "the person's turn is over: the rotation is kept";
      EXPECT_EQ(h.store.get_int("money0", 0), match.money[0]);
    }
    h.wait(0.5);
    if (slow) {
      EXPECT_EQ(h.store.held_groups(), 1u) << "nothing is written while the seats play";
    } else {
      EXPECT_EQ(kept_turn(), "1 Passing 0 1 None 0 0 0 0 1") << "nothing is written while the seats play";
    }
    for (int i = 0; i < 1000 && !h.shown("PlayPanel"); ++i) h.frames(1);
    ASSERT_TRUE(h.shown("PlayPanel")) << "the turn never came back";
    if (slow) {
      EXPECT_EQ(h.store.held_groups(), 2u);
      h.store.hold_groups(false);
      h.frames(1);
    }
    EXPECT_EQ(h.store.get_int("is_saved", 0), 1);
    expect_store_holds_match(h.store, h.game(), h.scene().Lost_players_nu);
    EXPECT_TRUE(h.take_log().empty());

    Harness next;
    copy_store(h.store, next.store);
    next.start_match();
    next.wait(2.5);
    for (int s = 0; s < match.seats; ++s) {
      EXPECT_EQ(next.game().PlayerMoney[s], h.game().PlayerMoney[s]) << s;
      EXPECT_EQ(next.game().player_pos[s], h.game().player_pos[s]) << s;
    }
  }
}

// A refused write does not stop the match: it is logged every time and told once in the
// interface language, until a write is kept again; the match saved before stays whole.
TEST(KeptAsPlayGoesOn, ARefusedWriteIsToldOnceAndPlayGoesOn) {
  const struct {
    const char* language;
    const char* told;
  } cases[] = {
      {"eng", "The match could not be kept as you play: the disk is full."},
      {"ara", "تعذر حفظ المباراة أثناء اللعب: القرص ممتلئ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.start_match();
    h.wait(0.5);
    play_rotation(h);
    const std::int32_t kept_money = h.store.get_int("money1", -1);
    h.store.refuse_writes(StoreProblem::DiskFull);
    h.game().PlayerMoney[1] = kept_money + 1;
    const auto told = [&] { return h.recorder->matching(c.told).size(); };
    h.scene().Pass_the_turn();  // the first refusal comes as the rotation begins
    h.frames(1);
    EXPECT_EQ(told(), 1u);
    EXPECT_TRUE(h.shown("taostpanel"));
    for (int i = 0; i < 1000 && !h.shown("PlayPanel"); ++i) h.frames(1);
    play_rotation(h);
    EXPECT_EQ(told(), 1u) << "told once, not every rotation";
    // Each rotation's two writes, as it begins and as it ends.
    EXPECT_EQ(h.take_log(), std::vector<std::string>(4, "the match could not be kept as play went on"));
    EXPECT_EQ(h.store.get_int("money1", -1), kept_money) << "the earlier save stays whole";
    EXPECT_EQ(h.store.get_int("is_saved", 0), 1);

    h.store.refuse_writes(StoreProblem::None);
    play_rotation(h);
    expect_store_holds_match(h.store, h.game(), h.scene().Lost_players_nu);
    h.store.refuse_writes(StoreProblem::DiskFull);
    play_rotation(h);
    EXPECT_EQ(told(), 2u) << "a refusal after a kept write is news again";
  }
}

// Exit without saving means nothing more of the match is kept, even by a rotation ending in
// the same frame.
TEST(KeptAsPlayGoesOn, NothingIsKeptAfterTheMatchWasLeftWithoutSaving) {
  Harness h;
  h.start_match();
  h.wait(0.5);
  h.scene().exit_dialog().exit_action();
  h.scene().keep_as_play_goes_on();
  h.app->keep_match_for_next_start();
  h.frames(1);
  EXPECT_EQ(h.store.get_int("is_saved", -1), 0);
  EXPECT_FALSE(h.store.find("money0"));
}

// A match played to its end, won or lost, is never offered again: its flag is cleared as the
// result comes, its keys stay, and a close on the result panel keeps nothing. Before, a
// continued match came back from its last save after its end.
TEST(SavedMatch, AFinishedMatchIsNeverOfferedAgain) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    const MatchInPlay match;
    Harness saver;
    save_through_exit_dialog(saver, match);
    Harness h;
    copy_store(saver.store, h.store);
    h.start_match();
    h.wait(2.5);
    ASSERT_EQ(h.game().PlayerMoney[0], match.money[0]) << "the saved match was continued";
    if (won) {
      for (int s = 1; s < match.seats; ++s) h.scene().Ai_player_lost(s);
    } else {
      h.scene().result_panel().Loss_action();
    }
    ASSERT_TRUE(h.shown("result_panel"));
    EXPECT_EQ(h.store.get_int("is_saved", -1), 0);
    EXPECT_EQ(h.store.get_int("money0", 0), match.money[0]) << "the keys stay";
    h.app->keep_match_for_next_start();  // a close on the result panel
    h.frames(1);
    EXPECT_EQ(h.store.get_int("is_saved", -1), 0);

    Harness next;
    copy_store(h.store, next.store);
    next.frames(2);
    EXPECT_EQ(next.text("txt_btnstart"), "Play");
    next.start_match();
    next.wait(2.5);
    EXPECT_EQ(next.game().PlayerMoney[0], neo_Money) << "a new match is dealt";
  }
}

// A saved match this version cannot read is told on screen, copied under a name of its own,
// and never written over: not by the new match's saves, nor by a later one set aside.
TEST(SavedMatch, AMatchFromAnotherVersionIsToldAndSetAside) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> keys;
  } cases[] = {
      {"eight seats", {{"number_of_players", 8}, {"money6", 900}, {"money0", 444}}},
      {"no seat count", {{"money0", 444}, {"player_pos0", 3}}},
  };
  for (const char* language : {"eng", "ara"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + language);
      Harness h;
      h.store.set_text("Language_Code", language);
      h.store.set_int("is_saved", 1);
      for (const auto& [key, value] : c.keys) h.store.set_int(key, value);
      h.start_match();
      h.wait(0.5);
      EXPECT_EQ(h.game().PlayerMoney[0], neo_Money) << "a new match is dealt";
      EXPECT_TRUE(h.shown("taostpanel"));
      EXPECT_EQ(h.text("txttoast"), std::string(language) == std::string("ara")
                                        ? "هذه المباراة المحفوظة من إصدار آخر وتعذر إكمالها."
                                        : "This saved match is from another version and could not be continued.");
      EXPECT_EQ(h.store.get_int("is_saved", -1), 0);
      for (const auto& [key, value] : c.keys) EXPECT_EQ(h.store.get_int("set_aside1." + key, -1), value) << key;
      EXPECT_EQ(h.store.get_int("set_aside1.is_saved", -1), 1);

      // The new match's first save and a second unreadable match leave the copy alone.
      play_rotation(h);
      EXPECT_EQ(h.store.get_int("money0", -1), h.game().PlayerMoney[0]);
      h.store.set_int("number_of_players", 9);
      Harness next;
      copy_store(h.store, next.store);
      next.start_match();
      next.wait(0.5);
      for (const auto& [key, value] : c.keys) EXPECT_EQ(next.store.get_int("set_aside1." + key, -1), value) << key;
      EXPECT_EQ(next.store.get_int("set_aside2.number_of_players", -1), 9);
      EXPECT_FALSE(next.store.find("set_aside2.set_aside1.money0")) << "a copy is not copied again";
    }
  }
}

// A copy the store refused goes with the new match's first save: the unread match's keys are
// never written over while no copy of them is kept.
TEST(SavedMatch, ARefusedSetAsideGoesWithTheNewMatchsFirstSave) {
  Harness h;
  h.store.set_int("is_saved", 1);
  h.store.set_int("number_of_players", 8);
  h.store.set_int("money0", 444);
  h.store.refuse_writes(StoreProblem::Busy);
  h.start_match();
  h.wait(0.5);
  EXPECT_EQ(h.take_log(), (std::vector<std::string>{"damaged save: number_of_players 8",
                                                    "the unreadable saved match could not be set aside"}));
  h.store.refuse_writes(StoreProblem::None);
  play_rotation(h);
  EXPECT_EQ(h.store.get_int("set_aside1.money0", -1), 444);
  EXPECT_EQ(h.store.get_int("set_aside1.number_of_players", -1), 8);
  EXPECT_EQ(h.store.get_int("money0", -1), h.game().PlayerMoney[0]);
}

enum class Outcome { NewMatch, SeatOnStart, SquareUnowned, AmountZero, LostCounted };

struct DamageCase {
  const char* key;
  std::int32_t value;
  const char* log_line;
  Outcome outcome;
  int index;  // the seat or the square the outcome concerns
};

// A saved count of four dropped-out seats with one seat out: the next drop-out must not win the
// match (before the count was checked, the win came with four seats still playing, and the loss
// picture beside "You Win!").
TEST(SavedMatch, ACountThatDisagreesWithTheSeatsNeverWinsTheMatch) {
  const MatchInPlay match;
  Harness saver;
  save_through_exit_dialog(saver, match);
  Harness h;
  copy_store(saver.store, h.store);
  h.store.set_int("Lost_players_nu", 4);
  h.start_match();
  h.wait(2.5);
  ASSERT_EQ(h.scene().Lost_players_nu, 1);
  h.scene().Ai_player_lost(3);
  EXPECT_FALSE(h.scene().result_panel().result_given());
  EXPECT_FALSE(h.shown("result_panel"));
  for (int s = 1; s < match.seats; ++s)
    if (!h.game().seats[s].out) h.scene().Ai_player_lost(s);
  EXPECT_TRUE(h.scene().result_panel().result_given()) << "the last seat out wins";
  EXPECT_EQ(h.text("txt_result"), "You Win!");
}

TEST(SavedMatch, DamagedValuesNeverReachTheRules) {
  const MatchInPlay match;
  Harness saver;
  save_through_exit_dialog(saver, match);

  const DamageCase cases[] = {
      {"number_of_players", 0, "damaged save: number_of_players 0", Outcome::NewMatch, 0},
      {"number_of_players", 7, "damaged save: number_of_players 7", Outcome::NewMatch, 0},
      {"player_pos0", 30, "damaged save: player_pos0 30", Outcome::SeatOnStart, 0},
      {"player_pos3", 30, "damaged save: player_pos3 30", Outcome::SeatOnStart, 3},
      {"CountryOwner14", -1, "CountryOwner error 14", Outcome::SquareUnowned, 14},
      {"CountryOwner14", match.seats, "CountryOwner error 14", Outcome::SquareUnowned, 14},
      // Near the 32-bit limits the game's sums would overflow: such amounts are damage.
      {"money0", 2147483647, "damaged save: money0 2147483647", Outcome::AmountZero, 0},
      {"money2", -2147483647 - 1, "damaged save: money2 -2147483648", Outcome::AmountZero, 2},
      {"assets1", 1000000001, "damaged save: assets1 1000000001", Outcome::AmountZero, 1},
      {"score0", -2000000000, "damaged save: score0 -2000000000", Outcome::AmountZero, 0},
      {"Oil", 2147483647, "damaged save: Oil 2147483647", Outcome::AmountZero, -1},
      // One seat has dropped out (seat 2): the count is rebuilt from the seats.
      {"Lost_players_nu", 2147483647, "damaged save: Lost_players_nu 2147483647", Outcome::LostCounted, 1},
      {"Lost_players_nu", -1, "damaged save: Lost_players_nu -1", Outcome::LostCounted, 1},
      // In range but not what the seats say: as damaged as a count out of range.
      {"Lost_players_nu", 0, "damaged save: Lost_players_nu 0", Outcome::LostCounted, 1},
      {"Lost_players_nu", 4, "damaged save: Lost_players_nu 4", Outcome::LostCounted, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    Harness h;
    copy_store(saver.store, h.store);
    h.store.set_int(c.key, c.value);
    h.start_match();
    h.wait(2.5);
    EXPECT_EQ(h.take_log(), std::vector<std::string>{c.log_line});
    const GameManager& gm = h.game();
    switch (c.outcome) {
      case Outcome::NewMatch:
        EXPECT_EQ(gm.number_of_players_1_6, kSeats);
        EXPECT_EQ(gm.PlayerMoney[0], neo_Money);
        EXPECT_EQ(gm.Oil, neo_Oil);
        EXPECT_EQ(h.text("txt_mymoney"), std::to_string(neo_Money));
        EXPECT_TRUE(h.shown("txt_playersMoney[4]"));
        EXPECT_FALSE(h.shown("lbls[7]"));
        EXPECT_TRUE(glide_order(h).empty());
        break;
      case Outcome::SeatOnStart:
        EXPECT_EQ(gm.player_pos[c.index], 0);
        expect_token_at(h, c.index, c.index == 0 ? kPersonOnStart : kComputerOnStart);
        EXPECT_EQ(gm.PlayerMoney[0], match.money[0]) << "the rest of the match loads";
        break;
      case Outcome::SquareUnowned:
        EXPECT_FALSE(gm.is_country_sold[c.index]);
        EXPECT_EQ(gm.CountryOwner[c.index], 0);
        EXPECT_FALSE(h.shown("lbls[" + std::to_string(c.index) + "]"));
        EXPECT_TRUE(gm.owns(1, 7)) << "the other squares load";
        break;
      case Outcome::AmountZero:
        if (c.index < 0) {
          EXPECT_EQ(gm.Oil, 0);
        } else {
          const std::string key = c.key;
          const auto& list = key.starts_with("money") ? gm.PlayerMoney
                             : key.starts_with("assets") ? gm.PlayerAssets : gm.PlayerScore;
          EXPECT_EQ(list[c.index], 0);
        }
        EXPECT_EQ(gm.player_pos[3], match.pos[3]) << "the rest of the match loads";
        break;
      case Outcome::LostCounted:
        EXPECT_EQ(h.scene().Lost_players_nu, c.index);
        break;
    }
  }
}

}  // namespace
}  // namespace souk

namespace souk::testing {
namespace {

// A match closed at any point of the person's turn or of the computer seats' continues on the
// same seat, in the same phase, waiting for the same decision, with the same money: no roll
// undone, no debt left unpaid, no seat skipped or played twice, no way out of prison unpaid.
TEST(SavedMatch, AClosedMatchContinuesWhereItsTurnStood) {
  const struct {
    const char* name;
    void (*reach)(Harness&);
    Phase phase;
    DecisionKind waiting;
    const char* panel;  // shown once the match has been continued
  } cases[] = {
      {"to roll", [](Harness&) {}, Phase::Rolling, DecisionKind::Roll, "PlayPanel"},
      {"in the city dialog",
       [](Harness& h) {
         h.random.queue(1);
         h.press("btn_play");
       },
       Phase::Deciding, DecisionKind::BuyOrPass, "CountryDialogPanel"},
      {"in the luck panel",
       [](Harness& h) {
         h.random.queue(3);
         h.random.queue(17);
         h.press("btn_play");
       },
       Phase::Deciding, DecisionKind::CloseLuck, "luckpanel"},
      {"in debt over the city dialog",
       [](Harness& h) {
         h.game().PlayerMoney[0] = 1;
         h.game().is_country_sold[2] = true;
         h.game().CountryOwner[2] = 3;
         h.random.queue(2);
         h.press("btn_play");
       },
       Phase::Paying, DecisionKind::PayDebtOrSell, "forcepayPanel"},
      {"while the computer seats play",
       [](Harness& h) {
         h.random.queue(1);
         h.press("btn_play");
         h.wait(0.1);
         h.press("cou_btnpassturn");
         h.wait(0.5);  // seat 1 has played, seat 2 is on
       },
       Phase::Passing, DecisionKind::None, "waitpanel"},
      {"held in prison",
       [](Harness& h) {
         h.game().player_pos[0] = 13;
         h.random.queue(6);
         h.press("btn_play");
         h.wait(3.0);  // the whole rotation
       },
       Phase::InPrison, DecisionKind::PayFineOrStay, "prisonpanel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.start_match();
    c.reach(h);
    const Turn left = h.game().turn;
    ASSERT_EQ(left.current_phase(), c.phase);
    ASSERT_EQ(left.waiting_for().kind, c.waiting);
    const GameManager before = h.game();
    h.app->keep_match_for_next_start();
    h.frames(1);

    Harness next;
    copy_store(h.store, next.store);
    next.press("btn_start");
    while (next.app->current_screen() != kGameScreen || next.shown("loadingpanel")) next.frames(1);
    EXPECT_EQ(next.game().turn, left);
    EXPECT_EQ(next.game().PlayerMoney, before.PlayerMoney);
    EXPECT_EQ(next.game().player_pos, before.player_pos);
    EXPECT_EQ(next.game().seats, before.seats);
    EXPECT_TRUE(next.shown(c.panel));
    const ElementTree& tree = next.app->screen()->tree();
    EXPECT_EQ(tree.can_press(*tree.find("btn_play")), c.phase == Phase::Rolling) << "no roll before the turn is done";
  }
}

// The rotation left at seat 2 plays seats 2 to 5 once each, and seat 1 not again.
TEST(SavedMatch, ARotationLeftHalfwayPlaysOnlyTheSeatsStillToPlay) {
  Harness h;
  h.start_match();
  h.random.queue(1);
  h.press("btn_play");
  h.wait(0.1);
  h.press("cou_btnpassturn");
  while (h.game().turn.next_seat < 3) h.frames(1);
  const int next_seat = h.game().turn.next_seat;
  h.app->keep_match_for_next_start();
  h.frames(1);

  Harness next;
  copy_store(h.store, next.store);
  next.press("btn_start");
  while (next.app->current_screen() != kGameScreen || next.shown("loadingpanel")) next.frames(1);
  // The rotation takes about two seconds; ten are the bound of a rotation that never ends.
  for (int f = 0; f < 500 && next.game().turn.phase == Phase::Passing; ++f) next.frames(1);
  std::vector<int> rolled;
  for (const auto& e : next.recorder->matching(" glide ")) rolled.push_back(e[e.find(" glide ") + 7] - '0');
  // The continue glides every token to its square (seats 1..5, then 0), then the seats still to
  // play move once each.
  const std::vector<int> placed{1, 2, 3, 4, 5, 0};
  ASSERT_GE(rolled.size(), placed.size());
  EXPECT_EQ(std::vector<int>(rolled.begin(), rolled.begin() + 6), placed);
  std::vector<int> played(rolled.begin() + 6, rolled.end());
  std::vector<int> expected;
  for (int s = next_seat; s < kSeats; ++s) expected.push_back(s);
  EXPECT_EQ(played, expected);
  EXPECT_EQ(next.game().turn.phase, Phase::Rolling);
}

// A store of an earlier version, or a turn that does not fit the match beside it, continues as
// the person's roll: nothing of it is trusted.
TEST(SavedMatch, ATurnThatIsMissingOrDoesNotFitTheMatchIsTheRoll) {
  const struct {
    const char* name;
    const char* text;  // nullptr: no key
    bool logged;
  } cases[] = {
      {"an earlier version", nullptr, false},
      {"damaged", "1 Deciding 0 1 BuyOrPass", true},
      {"a dialog on a square the person is not on", "1 Deciding 0 1 BuyOrPass 9 0 0 0 3", true},
      {"prison for a person who is free", "1 InPrison 0 1 PayFineOrStay 0 0 0 0 3", true},
      {"a computer seat's dialog", "1 Deciding 2 1 BuyOrPass 0 0 0 0 3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness saver;
    MatchInPlay free_person;
    free_person.prison[0] = false;
    save_through_exit_dialog(saver, free_person);
    Harness h;
    for (const auto& [key, value] : saver.store.entries()) {
      if (key == "souk_turn") continue;
      if (const auto* i = std::get_if<std::int32_t>(&value)) h.store.set_int(key, *i);
      else h.store.set_text(key, std::get<std::string>(value));
    }
    if (c.text) h.store.set_text("souk_turn", c.text);
    h.take_log();
    h.start_match();
    h.wait(2.5);
    EXPECT_EQ(h.game().turn, Turn{});
    EXPECT_TRUE(h.shown("PlayPanel"));
    const auto log = h.take_log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("damaged save: souk_turn") != std::string::npos; }),
              c.logged ? 1 : 0);
  }
}

}  // namespace
}  // namespace souk::testing

namespace souk::testing {
namespace {

// The panel that shows what the turn waits for, once a continued match is up.
const char* panel_of(const Turn& turn) {
  if (turn.debt) return "forcepayPanel";
  switch (turn.waiting_for().kind) {
    case DecisionKind::Roll: return "PlayPanel";
    case DecisionKind::BuyOrPass: return "CountryDialogPanel";
    case DecisionKind::CloseLuck: return "luckpanel";
    case DecisionKind::PayFineOrStay: return "prisonpanel";
    default: return "waitpanel";
  }
}

// Matches played by a buyer's presses, closed at moments spread over every phase of the
// person's and the computer seats' turns: each continues with the same match, on the same seat
// and phase, waiting for the same decision, and that decision's panel up.
TEST(SavedMatch, ClosedAtAnyMomentAMatchContinuesAsItStood) {
  std::map<Phase, int> closed_in;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Harness h;
    h.random.reseed(seed);
    h.start_match();
    if (seed % 2 == 0) h.game().PlayerMoney[0] = 40;  // poorer: debts come sooner
    bool was_in_debt = false;
    for (int step = 0; step < 600 && !h.shown("result_panel"); ++step) {
      const std::string press = next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1);
      else h.press(press);
      // Every 23rd step, and as each debt or stay in prison begins (the buyer settles them at once).
      const Turn& turn = h.game().turn;
      const bool debt_or_prison = turn.debt || turn.phase == Phase::InPrison;
      const bool moment = step % 23 == 11 || (debt_or_prison && !was_in_debt);
      was_in_debt = debt_or_prison;
      if (!moment || h.shown("loadingpanel") || turn.phase == Phase::Over) continue;

      const GameManager left = h.game();
      h.app->keep_match_for_next_start();
      ++closed_in[left.turn.current_phase()];
      Harness next;
      copy_store(h.store, next.store);
      next.press("btn_start");
      next.wait(0.5);  // the match is read back under the loading cover
      SCOPED_TRACE(turn_to_text(left.turn));
      ASSERT_EQ(next.game().turn, left.turn);
      EXPECT_EQ(next.game().PlayerMoney, left.PlayerMoney);
      EXPECT_EQ(next.game().player_pos, left.player_pos);
      EXPECT_EQ(next.game().seats, left.seats);
      EXPECT_EQ(next.game().is_country_sold, left.is_country_sold);
      for (int f = 0; f < 200 && next.shown("loadingpanel"); ++f) next.frames(1);
      EXPECT_TRUE(next.shown(panel_of(left.turn)));
      EXPECT_EQ(next.game().turn.waiting_for(), left.turn.waiting_for());
    }
  }
  // Every phase a close can meet, met more than once.
  for (const Phase phase : {Phase::Rolling, Phase::Deciding, Phase::Passing, Phase::Paying}) {
    EXPECT_GT(closed_in[phase], 1) << phase_name(phase);
    ::testing::Test::RecordProperty(std::string("closed_") + std::string(phase_name(phase)), closed_in[phase]);
  }
}


// A table of two people and three computer seats, closed at moments spread over every phase of
// each person's and each computer seat's turn: each continues with the same table, names, seat
// states and drop-out order, on the same seat and phase, waiting for the same decision.
TEST(SavedMatch, ATableMatchClosedAtAnyMomentContinuesAsItStood) {
  Table table = *table_from_letters("pcpcc");
  table.seats[0].name = "Omar";
  table.seats[2].name = "ليلى";
  std::map<int, int> closed_on_seat;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Harness h;
    h.random.reseed(seed);
    h.app->run_choices().next_table = table;
    h.start_match();
    ASSERT_EQ(h.game().table, table);
    if (seed % 2 == 0) h.game().PlayerMoney[2] = 40;  // the second person poorer: debts come sooner
    for (int step = 0; step < 900 && !h.shown("result_panel"); ++step) {
      const std::string press = next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1);
      else h.press(press);
      const Turn& turn = h.game().turn;
      if (step % 29 != 13 || h.shown("loadingpanel") || turn.phase == Phase::Over) continue;

      const GameManager left = h.game();
      h.app->keep_match_for_next_start();
      ++closed_on_seat[left.turn.seat];
      Harness next;
      copy_store(h.store, next.store);
      next.press("btn_start");  // a continued match needs no table chosen: it is stored
      next.wait(0.5);
      SCOPED_TRACE(turn_to_text(left.turn));
      ASSERT_EQ(next.game().turn, left.turn);
      EXPECT_EQ(next.game().table, table);
      EXPECT_EQ(next.game().seats, left.seats);
      EXPECT_EQ(next.game().out_order, left.out_order);
      EXPECT_EQ(next.game().PlayerMoney, left.PlayerMoney);
      EXPECT_EQ(next.game().player_pos, left.player_pos);
      for (int f = 0; f < 200 && next.shown("loadingpanel"); ++f) next.frames(1);
      // While the computer seats play, no panel acts for a person.
      if (left.turn.phase != Phase::Passing) {
        EXPECT_EQ(next.scene().person(), left.turn.seat);
        EXPECT_TRUE(next.shown("panel_handoff")) << "the device goes to whoever's turn it was";
      }
      EXPECT_EQ(next.game().turn.waiting_for(), left.turn.waiting_for());
    }
  }
  for (const int seat : {0, 1, 2, 3, 4}) EXPECT_GT(closed_on_seat[seat], 0) << "seat " << seat;
}

// A store holding a table that is damaged, or of another size than the match beside it, is read
// as the quick match's seats, with a log line: the Part's keys still make a whole match.
TEST(SavedMatch, ADamagedTableContinuesAsTheSinglePersonsMatch) {
  for (const char* text : {"1;p0:c0:", "2;p0:c0:c0:c0:c0:c0:", "1;x0:"}) {
    SCOPED_TRACE(text);
    Harness saver;
    save_through_exit_dialog(saver, MatchInPlay{});
    Harness h;
    copy_store(saver.store, h.store);
    h.store.set_text("souk_table", text);
    h.take_log();
    h.start_match();
    h.wait(2.5);
    EXPECT_TRUE(h.game().table.is_quick());
    EXPECT_TRUE(h.game().is_person(0));
    EXPECT_FALSE(h.game().is_person(2));
    const auto log = h.take_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "damaged save: souk_table"), log.end());
  }
}

}  // namespace
}  // namespace souk::testing
