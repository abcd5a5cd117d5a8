// The invariant checker: each kind of breach is caught, on the frame it happens, with its rule;
// the same moves made by the rules pass; and real play passes.
#include "sim/invariants.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using ::testing::HasSubstr;
using testing::Harness;

constexpr double kFrame = 0.02;

// A dealt match on the game screen with a checker that has taken its shadow.
class Checked {
 public:
  Checked() : checker(*h.app) {
    h.press("btn_start");
    expect_clean(step());
    for (int i = 0; i < 50 && h.shown("loadingpanel"); ++i) expect_clean(step());
    // The frame that hid the loading panel gave the shadow; from here on frames are judged.
    expect_clean(step());
  }

  // One frame of the idle human turn, judged.
  std::optional<Breach> step() {
    h.frames(1, kFrame);
    return checker.after_frame();
  }
  static void expect_clean(const std::optional<Breach>& b) {
    EXPECT_FALSE(b) << (b ? b->message() : "");
  }
  // A change made between frames, then the frame that judges it.
  std::optional<Breach> after(const std::function<void()>& change) {
    change();
    return step();
  }

  GameManager& gm() { return h.game(); }
  Scene& scene() { return h.scene(); }

  // What the rules do when `seat` buys the city `square`.
  void buy(int seat, int square) {
    scene().show_sold_label(square, seat);
    gm().is_country_sold[square] = true;
    gm().CountryOwner[square] = seat;
    gm().PlayerMoney[seat] -= square_price(square, false);
  }
  // Moves `seat` from where it stands to `square` as a roll would, with no landing effect.
  void walk(int seat, std::initializer_list<int> squares) {
    for (int q : squares) expect_clean(after([&] { gm().player_pos[seat] = q; }));
  }

  Harness h;
  InvariantChecker checker;
};

struct Fault {
  const char* name;
  std::function<void(Checked&)> setup;  // legitimate moves, each judged clean
  std::function<void(Checked&)> change;
  std::optional<std::string_view> rule;  // nothing: the change follows the rules
};

const std::vector<Fault>& faults() {
  static const std::vector<Fault> table{
      {"a token on square 26", {}, [](Checked& c) { c.gm().player_pos[1] = 26; }, rule::kPosition},
      {"a token jumping 7 squares", {}, [](Checked& c) { c.gm().player_pos[1] = 7; }, rule::kMove},
      {"an owner mark shown for an unowned square", {}, [](Checked& c) { c.h.element("lbls[4]").show(); },
       rule::kOwnerMark},
      {"Lost_players_nu one too many", {}, [](Checked& c) { ++c.scene().Lost_players_nu; }, rule::kDroppedOutCount},
      {"money created from nothing", {}, [](Checked& c) { c.gm().PlayerMoney[3] += 50; }, rule::kBankPayments},
      {"money lost", {}, [](Checked& c) { c.gm().PlayerMoney[0] -= 50; }, rule::kBankPayments},
      {"a seat counted out twice",
       [](Checked& c) { c.expect_clean(c.after([&] { c.scene().Ai_player_lost(3); })); },
       [](Checked& c) {
         c.gm().seats[3].out = false;
         c.scene().Ai_player_lost(3);
       },
       rule::kCountedTwice},
      {"a dropped-out seat back in the match",
       [](Checked& c) { c.expect_clean(c.after([&] { c.scene().Ai_player_lost(2); })); },
       [](Checked& c) { c.gm().seats[2].out = false; }, rule::kStaysOut},
      {"a city changing hands without a sale",
       [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) { c.gm().CountryOwner[5] = 3; }, rule::kOwnership},
      // Rent: seat 1 lands on tokyo (300) of seat 2 and owes it 75.
      {"rent paid right", [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) {
         c.gm().player_pos[1] = 5;
         c.gm().PlayerMoney[1] -= 75;
         c.gm().PlayerMoney[2] += 75;
       },
       std::nullopt},
      {"rent one short", [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) {
         c.gm().player_pos[1] = 5;
         c.gm().PlayerMoney[1] -= 74;
         c.gm().PlayerMoney[2] += 74;
       },
       rule::kSeatMoney},
      {"rent paid to the wrong seat", [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) {
         c.gm().player_pos[1] = 5;
         c.gm().PlayerMoney[1] -= 75;
         c.gm().PlayerMoney[3] += 75;
       },
       rule::kSeatMoney},
      // A sale of tokyo brings three quarters of 300: 225.
      {"a city sold at three quarters", [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) {
         c.scene().hide_sold_label(5);
         c.gm().is_country_sold[5] = false;
         c.gm().PlayerMoney[2] += 225;
       },
       std::nullopt},
      {"a city sold at its full price", [](Checked& c) { c.expect_clean(c.after([&] { c.buy(2, 5); })); },
       [](Checked& c) {
         c.scene().hide_sold_label(5);
         c.gm().is_country_sold[5] = false;
         c.gm().PlayerMoney[2] += 300;
       },
       rule::kBankPayments},
      // Seat 1 walks round over cities nobody owns and passes the start square: assets 100.
      {"a start bonus paid once", [](Checked& c) { c.walk(1, {6, 12, 17, 21, 25}); },
       [](Checked& c) {
         c.gm().player_pos[1] = 1;
         c.gm().PlayerMoney[1] += 100;
         c.gm().PlayerScore[1] += 1000;
       },
       std::nullopt},
      {"a start bonus paid twice", [](Checked& c) { c.walk(1, {6, 12, 17, 21, 25}); },
       [](Checked& c) {
         c.gm().player_pos[1] = 1;
         c.gm().PlayerMoney[1] += 200;
         c.gm().PlayerScore[1] += 1000;
       },
       rule::kBankPayments},
      {"a start bonus without its points", [](Checked& c) { c.walk(1, {6, 12, 17, 21, 25}); },
       [](Checked& c) {
         c.gm().player_pos[1] = 1;
         c.gm().PlayerMoney[1] += 100;
       },
       rule::kScore},
      // A rewarded video pays the human 220, reported by the rules.
      {"a reward paid", {},
       [](Checked& c) {
         c.scene().match_events().emit(RewardPaid{0, 220});
         c.gm().PlayerMoney[0] += 220;
       },
       std::nullopt},
      {"a reward of the wrong amount", {},
       [](Checked& c) {
         c.scene().match_events().emit(RewardPaid{0, 200});
         c.gm().PlayerMoney[0] += 200;
       },
       rule::kReward},
      // The prison square costs a computer seat 200 as it lands.
      {"a computer seat landing in prison without its fine", [](Checked& c) { c.walk(1, {6, 12, 17}); },
       [](Checked& c) { c.gm().player_pos[1] = 19; }, rule::kBankPayments},
  };
  return table;
}

TEST(InvariantChecker, CatchesEachKindOfBreachOnItsFrame) {
  for (const Fault& f : faults()) {
    SCOPED_TRACE(f.name);
    Checked c;
    if (f.setup) f.setup(c);
    const std::uint64_t frame_of_change = c.h.app->clock().frame + 1;
    const std::optional<Breach> b = c.after([&] { f.change(c); });
    if (!f.rule) {
      EXPECT_FALSE(b) << b->message();
      continue;
    }
    ASSERT_TRUE(b);
    EXPECT_EQ(b->rule, *f.rule) << b->message();
    EXPECT_EQ(b->frame, frame_of_change);
    EXPECT_THAT(b->message(), HasSubstr("frame " + std::to_string(frame_of_change) + ": " + b->rule));
    EXPECT_TRUE(b->state["match"].contains("PlayerMoney"));
  }
}

// The draw's number is the one amount the shadow takes from the rules: the money must move by
// exactly what was drawn, on the square it was drawn for, as the kind of draw the square makes.
TEST(InvariantChecker, TakesTheDrawnAmountFromTheRules) {
  struct Case {
    const char* name;
    MatchEvent drawn;  // the rules' report of the landing on the luck square 3
    std::int32_t gain;
    std::optional<std::string_view> rule;
  };
  const std::vector<Case> cases{
      {"luck paid as drawn", LuckDrawn{2, 3, 7}, 7, std::nullopt},
      {"luck paid one more than drawn", LuckDrawn{2, 3, 7}, 8, rule::kBankPayments},
      {"a tax drawn on a luck square", TaxDrawn{2, 3, 7}, -7, rule::kLuckDraw},
      {"a draw for another square", LuckDrawn{2, 10, 7}, 7, rule::kLuckDraw},
      {"a draw beyond the largest", LuckDrawn{2, 3, 21}, 21, rule::kLuckDraw},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Checked c;
    c.walk(2, {2});
    const std::optional<Breach> b = c.after([&] {
      c.gm().player_pos[2] = 3;
      c.scene().match_events().emit(k.drawn);
      c.gm().PlayerMoney[2] += k.gain;
    });
    if (!k.rule) {
      EXPECT_FALSE(b) << b->message();
      continue;
    }
    ASSERT_TRUE(b);
    EXPECT_EQ(b->rule, *k.rule) << b->message();
  }

  Checked silent;
  silent.walk(2, {2});
  const std::optional<Breach> no_draw = silent.after([&] { silent.gm().player_pos[2] = 3; });
  ASSERT_TRUE(no_draw);
  EXPECT_EQ(no_draw->rule, rule::kLuckDraw);

  // A toast that reads like a draw is no draw: the checker does not read the game's texts.
  Checked worded;
  worded.walk(2, {2});
  const std::optional<Breach> toast_only = worded.after([&] {
    worded.gm().player_pos[2] = 3;
    worded.scene().toast("Luck Player 2 Got:7", 2.0f);
    worded.gm().PlayerMoney[2] += 7;
  });
  ASSERT_TRUE(toast_only);
  EXPECT_EQ(toast_only->rule, rule::kLuckDraw);
}

// Presses, for the human, what a person buying cities would, and Restart at a match's end.
std::string next_press(Harness& h) {
  const ElementTree& tree = h.app->screen()->tree();
  if (tree.can_press(*tree.find("btn_result_restart"))) return "btn_result_restart";
  return testing::next_press_of_a_buyer(h);
}

TEST(InvariantChecker, PassesOnRealPlay) {
  Checked c;
  c.h.random.reseed(11);
  const auto seen_everything = [&] {
    for (const char* what : {"show lbls[", "hide lbls[", "to Owner Player", " Lost"})
      if (c.h.recorder->matching(what).empty()) return false;
    return true;
  };
  std::optional<Breach> b;
  for (int frame = 0; frame < 200000 && !b && (frame % 1000 || !seen_everything()); ++frame) {
    const std::string press = next_press(c.h);
    if (press.empty()) {
      c.h.frames(1, kFrame);
    } else {
      c.h.press(press, kFrame);
    }
    b = c.checker.after_frame();
  }
  EXPECT_FALSE(b) << b->message();
  EXPECT_GT(c.checker.frames_checked(), 1000u);
  // The play went through purchases, rent, sales and a drop-out, and the recorder the harness
  // had set still saw every change.
  EXPECT_TRUE(seen_everything());
}

// Real play, held to its match events as well: every money change of every frame is reported by
// the rules, and an event that moved no money is caught on its frame.
TEST(InvariantChecker, HoldsRealPlayToItsMatchEvents) {
  Harness h;
  h.random.reseed(11);
  InvariantChecker checker(*h.app, true);
  h.start_match();
  std::optional<Breach> b;
  for (int frame = 0; frame < 20000 && !b; ++frame) {
    const std::string press = next_press(h);
    if (press.empty()) h.frames(1, kFrame);
    else h.press(press, kFrame);
    b = checker.after_frame();
  }
  EXPECT_FALSE(b) << b->message();
  ASSERT_GT(checker.frames_checked(), 1000u);

  h.scene().match_events().emit(RentPaid{1, 2, 5, 22});
  h.frames(1, kFrame);
  const std::optional<Breach> stray = checker.after_frame();
  ASSERT_TRUE(stray);
  EXPECT_EQ(stray->rule, rule::kMatchEvents);
}

}  // namespace
}  // namespace souk
