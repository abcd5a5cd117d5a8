// The game screen's cues, through the real game screen: what each event of a match shows, that
// the cues follow the seat on turn, the money, the drop-outs and the presses, and that nothing
// the game itself shows changes because of them.
#include "present/presenter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "screen/exit_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// Seconds of harness time per frame: fifty frames to the second, so a cue that stands only briefly
// is still seen by tests that look after each frame.
constexpr double kFrame = 0.02;

// Looks the component up on the current screen at each call, because loading a screen can replace
// it. With no component there is no reference to return, so the failure is recorded first and the
// process then aborts.
Presenter& presenter(Harness& h) {
  Presenter* p = h.app->screen()->find_component<Presenter>();
  if (!p) {
    ADD_FAILURE() << "the game screen has no z_present";
    std::abort();
  }
  return *p;
}

// The human has a label of his own and the computer seats share an array that starts at seat 1, so
// seat 3 is txt_playersMoney[2]. The money cues are indexed by the seat itself: the same seat's
// red mark is money_red[3].
std::string money_label(int seat) {
  return seat == 0 ? "txt_mymoney" : "txt_playersMoney[" + std::to_string(seat - 1) + "]";
}
// Builds an element's name, such as "seat_out[2]" from "seat_out" and 2. The index is used as
// given, so the caller has to subtract one for the arrays that begin at seat 1.
std::string at(const char* base, int i) { return std::string(base) + "[" + std::to_string(i) + "]"; }

// Runs frames until `done` holds or `seconds` have passed; true when it held.
bool wait_until(Harness& h, const std::function<bool()>& done, double seconds = 5.0) {
  // The condition is tested before the first frame, so one that already holds costs no time.
  const double end = h.now() + seconds;
  while (!done() && h.now() < end) h.frames(1, kFrame);
  // Asked once more after the loop, so a condition that comes true on the very last frame still
  // counts.
  return done();
}

TEST(Presenter, TheRingFollowsTheSeatOnTurnOneSeatAtATime) {
  Harness h;
  h.start_match();
  h.game().seats[4].out = true;  // a seat that is out still gets its caption
  ASSERT_EQ(presenter(h).seat_on_turn(), 0);
  h.scene().Pass_the_turn();
  std::vector<int> lit;
  while (h.shown("waitpanel") || lit.empty() || lit.back() != 0) {
    h.frames(1, kFrame);
    int shown = 0, which = -1;
    for (int s = 0; s < kSeats; ++s)
      if (h.shown(at("turn_ring", s))) ++shown, which = s;
    ASSERT_EQ(shown, 1) << "at " << h.now();
    ASSERT_EQ(which, presenter(h).seat_on_turn());
    if (lit.empty() || lit.back() != which) lit.push_back(which);
    ASSERT_LT(h.now(), 10.0);
  }
  EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
}

TEST(Presenter, EachMoneyChangePopsItsSignAndAmountBesideItsLabel) {
  const struct {
    const char* what;
    std::function<void(Harness&)> act;
    std::vector<std::pair<int, std::string>> pops;  // seat, text
  } cases[] = {
      {"prison fine",
       [](Harness& h) {
         h.game().seats[0].in_prison = true;
         h.scene().prison_dialog().Leave_Prison();
       },
       {{0, "\u2212200"}}},
      {"luck draw",
       [](Harness& h) {
         h.random.queue(7);
         h.scene().luck_action(0, 3, false);
       },
       {{0, "+7"}}},
      {"tax draw",
       [](Harness& h) {
         h.random.queue(20);
         h.scene().luck_action(0, 8, true);
       },
       {{0, "\u221220"}}},
      {"computer seat's rent to the human",
       [](Harness& h) {
         h.game().is_country_sold[1] = true;
         h.game().CountryOwner[1] = 0;
         h.random.queue(1);
         h.scene().routines().start(h.scene().A_player_ACTION(2));
         h.frames(1, kFrame);
       },
       {{2, "\u221237"}, {0, "+37"}}},
      {"computer seat's purchase",
       [](Harness& h) {
         h.random.queue(2);
         h.scene().routines().start(h.scene().A_player_ACTION(5));
         h.frames(1, kFrame);
       },
       {{5, "\u221250"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.start_match();
    c.act(h);
    for (const auto& [seat, text] : c.pops) {
      const bool gain = text[0] == '+';
      EXPECT_TRUE(h.shown(at(gain ? "money_up" : "money_down", seat))) << seat;
      EXPECT_FALSE(h.shown(at(gain ? "money_down" : "money_up", seat))) << seat;
      EXPECT_EQ(h.text(at(gain ? "money_up" : "money_down", seat)), text) << seat;
    }
    for (int s = 0; s < kSeats; ++s) {
      bool expected = false;
      for (const auto& pop : c.pops) expected = expected || pop.first == s;
      if (!expected) {
        EXPECT_FALSE(h.shown(at("money_up", s)) || h.shown(at("money_down", s))) << s;
      }
    }
    // The pop-ups go after their time; the labels keep the money.
    EXPECT_TRUE(wait_until(h, [&] {
      for (int s = 0; s < kSeats; ++s)
        if (h.shown(at("money_up", s)) || h.shown(at("money_down", s))) return false;
      return true;
    }, Presenter::kPopSeconds + 0.5));
  }
}

TEST(Presenter, AFixtureThatWritesOnlyTheStatePopsNothingAndLaterChangesPopTheirOwnAmount) {
  Harness h;
  h.start_match();
  // The money is written straight into the state, past set_nu, so the label goes on showing the
  // old 300.
  h.game().PlayerMoney[0] = -1000;  // no label is written
  h.frames(2, kFrame);
  EXPECT_FALSE(h.shown("money_down[0]"));
  EXPECT_FALSE(h.shown("money_red[0]")) << "the label still shows 300";
  h.random.queue(5);
  h.scene().luck_action(0, 3, false);
  // The pop is measured from the state's -1000, not from the 300 last shown. Measured from the
  // label, the step to -995 would read as a loss of 1295 instead of a gain of 5.
  EXPECT_EQ(h.text("money_up[0]"), "+5");
  EXPECT_TRUE(h.shown("money_red[0]")) << "the label now shows -995";
}

TEST(Presenter, AChangeBetweenTheExtremesOfMoneyPopsInFull) {
  Harness h;
  h.start_match();
  h.game().PlayerMoney[0] = std::numeric_limits<std::int32_t>::min();
  // This frame lets the presenter take the lowest amount as the one to measure the next change
  // from.
  h.frames(1, kFrame);
  h.game().PlayerMoney[0] = std::numeric_limits<std::int32_t>::max();
  h.scene().set_nu(h.scene().txt_mymoney, h.game().PlayerMoney[0]);
  // From -2147483648 to 2147483647 is 4294967295, which does not fit in 32 bits, so the difference
  // has to be taken in a wider type.
  EXPECT_EQ(h.text("money_up[0]"), "+4294967295");
}

TEST(Presenter, NegativeMoneyIsRedForEverySeatAndOnlyWhileItLasts) {
  Harness h;
  h.start_match();
  for (int seat = 0; seat < kSeats; ++seat) {
    Element* label = &h.element(money_label(seat));
    // The values alternate so that the mark has to go off as well as on for each seat. Zero is not
    // negative and so not red.
    for (const auto& [value, red] : std::vector<std::pair<int, bool>>{{-1, true}, {0, false}, {-250, true}, {1, false}}) {
      // Only the label is written here and PlayerMoney stays as it was, so the red mark has to
      // follow what the label shows.
      h.scene().set_nu(label, value);
      EXPECT_EQ(h.shown(at("money_red", seat)), red) << "seat " << seat << " at " << value;
      EXPECT_EQ(h.text(money_label(seat)), std::to_string(value)) << "the label's own text stays";
    }
  }
}

TEST(Presenter, ADroppedOutSeatIsGreyedWithItsBadgeAndKeepsItsMoney) {
  for (const auto& [language, badge] : std::vector<std::pair<std::string, std::string>>{
           {"eng", "OUT"}, {"ARA", "خارج"}}) {
    SCOPED_TRACE(language);
    Harness h;
    // The code is stored before the match starts. "ARA" in capitals has to select Arabic just as
    // "ara" does in the other tests.
    h.store.set_text("Language_Code", language);
    h.start_match();
    h.scene().set_nu(h.scene().txt_playersMoney[2], -40);
    h.scene().Ai_player_lost(3);
    h.frames(1, kFrame);
    // seat_out starts at seat 1, hence s - 1. Exactly one seat may be greyed, so a badge on a
    // neighbour fails too.
    for (int s = 1; s < kSeats; ++s) EXPECT_EQ(h.shown(at("seat_out", s - 1)), s == 3) << s;
    EXPECT_EQ(h.text("txt_seat_out[2]"), badge);
    EXPECT_EQ(h.text("txt_playersMoney[2]"), "-40");
    // money_red takes the seat number itself, so seat 3 is index 3 here and index 2 in the arrays
    // above.
    EXPECT_TRUE(h.shown("money_red[3]"));
  }
}

// The card names the square in the interface language (the tile keeps the board's own name).
TEST(Presenter, TheTileCardTellsTheSquareInEitherLanguageOnEitherBoard) {
  const struct {
    const char* language;
    bool arab_board;
    int square;
    const char *title, *square_line, *price, *rent, *owner;  // price and rent null: hidden
  } cases[] = {
      {"eng", false, 1, "London", "Square 1", "Price 150", "Rent 37", "No owner"},
      {"eng", false, 7, "Buenos Aires", "Square 7", "Price 90", "Rent 22", "Owner: Player 3"},
      {"eng", false, 0, "Start", "Square 0", nullptr, nullptr, "Passing it pays your assets"},
      {"eng", false, 19, "Prison", "Square 19", nullptr, nullptr, "Prison: fine 200"},
      {"eng", true, 1, "Jerusalem", "Square 1", "Price 150", "Rent 37", "No owner"},
      {"ara", true, 25, "دبى", "المربع 25", "السعر 600", "الإيجار 150", "بلا مالك"},
      {"ara", false, 13, "الحظ", "المربع 13", nullptr, nullptr, "حظك: تربح من 0 إلى 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.square));
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.store.set_int("is_arab_mode", c.arab_board ? 1 : 0);
    h.start_match();
    h.game().is_country_sold[7] = true;
    h.game().CountryOwner[7] = 3;
    h.press(at("tile_hit", c.square));
    EXPECT_TRUE(h.shown("tile_card"));
    EXPECT_EQ(presenter(h).card_square(), c.square);
    EXPECT_EQ(h.text("txt_card_title"), c.title);
    EXPECT_EQ(h.text("txt_card_square"), c.square_line);
    EXPECT_EQ(h.shown("txt_card_price"), c.price != nullptr);
    EXPECT_EQ(h.shown("txt_card_rent"), c.rent != nullptr);
    if (c.price) {
      EXPECT_EQ(h.text("txt_card_price"), c.price);
      EXPECT_EQ(h.text("txt_card_rent"), c.rent);
    }
    EXPECT_EQ(h.text("txt_card_owner"), c.owner);
  }
}

// The human's houses and drops say what they are when pressed, in either language.
TEST(Presenter, TheHousesAndDropsFiguresOpenACardSayingWhatTheyAre) {
  const struct {
    const char* language;
    const char* control;
    const char* title;
    const char* says;
  } cases[] = {
      {"eng", "figure_hit_houses", "Houses: 100", "Passing the start square pays you this much."},
      {"eng", "figure_hit_drops", "Drops: 10", "Each press of Buy costs one drop."},
      {"ara", "figure_hit_houses", "المنازل: 100", "المرور بمربع البداية يدفع لك هذا المبلغ."},
      {"ara", "figure_hit_drops", "القطرات: 10", "كل ضغطة على شراء تكلف قطرة واحدة."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.control);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.start_match();
    h.press(c.control);
    EXPECT_TRUE(h.shown("tile_card"));
    EXPECT_EQ(h.text("txt_card_title"), c.title);
    EXPECT_EQ(h.text("txt_card_owner"), c.says);
    EXPECT_FALSE(h.shown("txt_card_price"));
    // The figures use the same tile_card element as the squares, so an open card does not imply a
    // square: card_square() is -1 both for a figure's card and for no card.
    EXPECT_EQ(presenter(h).card_square(), -1) << "no square's card";
    h.press(c.control);
    EXPECT_FALSE(h.shown("tile_card")) << "its figure pressed again closes it";
  }
}

TEST(Presenter, TheCardClosesOnTheNextPressAndNeverStandsOverAModalPanel) {
  Harness h;
  h.start_match();
  h.press("tile_hit[5]");
  ASSERT_TRUE(h.shown("tile_card"));
  h.press("tile_hit[5]");
  EXPECT_FALSE(h.shown("tile_card")) << "its own tile closes it";
  h.press("tile_hit[5]");
  h.press("tile_hit[9]");
  EXPECT_EQ(presenter(h).card_square(), 9) << "another tile shows its own card";

  // A press meant for a control still reaches it, and closes the card.
  h.random.queue(4);
  h.press("btn_play");
  EXPECT_FALSE(h.shown("tile_card"));
  EXPECT_TRUE(h.shown("CountryDialogPanel"));
  // Under the dialog no tile can be pressed, and the operation itself refuses as well.
  EXPECT_FALSE(h.app->screen()->tree().can_press(h.element("tile_hit[5]")));
  presenter(h).open_tile_card(5);
  EXPECT_FALSE(h.shown("tile_card"));
  EXPECT_EQ(presenter(h).card_square(), -1);
  presenter(h).open_tile_card(26);
  presenter(h).open_tile_card(-1);
  EXPECT_FALSE(h.shown("tile_card"));

  // A card open when a modal panel comes up goes with it.
  h.press("cou_btnpassturn");
  ASSERT_TRUE(wait_until(h, [&] { return h.shown("PlayPanel"); }));
  h.press("tile_hit[2]");
  ASSERT_TRUE(h.shown("tile_card"));
  h.scene().exit_dialog().load_exit_panel();
  EXPECT_FALSE(h.shown("tile_card"));
}

TEST(Presenter, TheRolledFaceStaysInTheDialogThatOpens) {
  for (int face : {2, 3}) {
    Harness h;
    h.start_match();
    h.random.queue(face);  // square 2 is a city, square 3 a luck square
    // The luck square takes a second number for its draw. Queuing 0 fixes that one too, so nothing
    // in the case is left to chance.
    if (face == 3) h.random.queue(0);
    h.press("btn_play");
    const char* die = face == 2 ? "city_die" : "luck_die";
    EXPECT_TRUE(h.element(die).shown_in_hierarchy()) << die;
    // From the start square the face equals the square reached, so the picture has to be "dice/2"
    // in the city dialog and "dice/3" in the luck panel.
    EXPECT_EQ(h.element(die).picture(), "dice/" + std::to_string(face));
  }
}

// The computer seats' dice show for a moment each; every seat's last face stays in the seat
// strip after the rotation, through the human's turn, until the seat rolls again.
TEST(Presenter, EveryComputerRollStaysInTheSeatStrip) {
  Harness h;
  h.start_match();
  // Before a seat has rolled there is no last face, so its die must be hidden and not show some
  // default picture.
  for (int s = 1; s < kSeats; ++s) EXPECT_FALSE(h.element(at("seat_die", s - 1)).shown_in_hierarchy()) << s;
  h.random.queue(2);  // the human: square 2, a city
  h.press("btn_play");
  h.press("cou_btnpassturn");
  // In turn order, one for each computer seat. Face 3 is left out, because from the start it
  // reaches the luck square, which would take another queued number for its draw and shift the
  // faces of the seats after it.
  const int faces[] = {1, 4, 6, 2, 5};
  for (int face : faces) h.random.queue(face);
  EXPECT_TRUE(wait_until(h, [&] { return h.shown("PlayPanel"); }, 10.0));
  for (int s = 1; s < kSeats; ++s) {
    const Element& die = h.element(at("seat_die", s - 1));
    EXPECT_TRUE(die.shown_in_hierarchy()) << s;
    // Seat 1 reads faces[0] and seat_die[0], so both arrays are one behind the seat number.
    EXPECT_EQ(die.picture(), "dice/" + std::to_string(faces[s - 1])) << s;
  }
  h.wait(5.0);
  EXPECT_TRUE(h.element(at("seat_die", 2)).shown_in_hierarchy()) << "still there during the human's turn";
}

TEST(Presenter, TheStartSquareShowsWhatItPaid) {
  Harness h;
  h.store.set_text("Language_Code", "ara");
  h.start_match();
  // The board has 26 squares: 22 and a roll of 4 make 26, which wraps to square 0.
  h.game().player_pos[0] = 22;
  // The bonus equals the seat's assets. Setting 140 makes it differ from the starting 100, so a
  // fixed amount would be noticed.
  h.game().PlayerAssets[0] = 140;
  h.random.queue(4);
  h.press("btn_play");
  EXPECT_EQ(h.game().player_pos[0], 0);
  EXPECT_TRUE(h.shown("start_cue"));
  EXPECT_EQ(h.text("txt_start_cue"), "مكافأة البداية +140");
  // The bonus is also an ordinary money change, so the pop-up beside the label has to agree with
  // the start cue.
  EXPECT_EQ(h.text("money_up[0]"), "+140");
  EXPECT_TRUE(wait_until(h, [&] { return !h.shown("start_cue"); }, Presenter::kStartCueSeconds + 0.5));
}

// The start cue is the person's own: a computer seat passing the start square gets its bonus in
// its money, with no cue over the board.
TEST(Presenter, AComputerSeatPassingTheStartShowsNoStartCue) {
  Harness h;
  h.start_match();
  h.game().player_pos[1] = 22;
  h.game().PlayerAssets[1] = 140;
  h.random.queue(4);  // seat 1's roll, the first draw of the rotation
  h.scene().Pass_the_turn();
  bool cue_seen = false;
  for (int f = 0; f < 100 && h.game().player_pos[1] != 0; ++f) {
    h.frames(1);
    cue_seen |= h.shown("start_cue");
  }
  ASSERT_EQ(h.game().player_pos[1], 0) << "seat 1 passed the start square";
  EXPECT_EQ(h.game().PlayerMoney[1], neo_Money + 140);
  for (int f = 0; f < 10; ++f) {
    h.frames(1);
    cue_seen |= h.shown("start_cue");
  }
  EXPECT_FALSE(cue_seen);
}

// The log tells the story of the match (not the toasts), comes up when the turn is back, keeps
// nothing from being lost (the history holds every rotation, page by page) and goes with the
// next roll.
TEST(Presenter, TheLogTellsTheStoryAndTheHistoryKeepsEveryRotation) {
  Harness h;
  h.start_match();
  h.scene().toast("a toast of the game's own", 2.0f);
  EXPECT_EQ(h.text("txt_toast_log"), "") << "toasts stay toasts";
  for (int rotation = 0; rotation < 2; ++rotation) {
    h.random.queue(1);  // the human: square 1, a city, passed
    h.press("btn_play");
    EXPECT_EQ(h.text("txt_toast_log").find("Player 5 rolled"), std::string::npos) << "a new roll begins a new page";
    h.press("cou_btnpassturn");
    EXPECT_TRUE(wait_until(h, [&] { return h.shown("PlayPanel"); }, 10.0));
    EXPECT_TRUE(h.shown("toast_log"));
    EXPECT_NE(h.text("txt_toast_log").find("Player 5 rolled"), std::string::npos) << h.text("txt_toast_log");
    h.wait(3.6);
  }
  h.press("btn_history");
  EXPECT_TRUE(h.shown("history_panel"));
  EXPECT_EQ(h.text("txt_history_head"), "Rotation 2 of 2");
  for (int seat = 1; seat < kSeats; ++seat)
    EXPECT_NE(h.text("txt_history").find("Player " + std::to_string(seat) + " rolled"), std::string::npos) << seat;
  h.press("btn_history_earlier");
  EXPECT_EQ(h.text("txt_history_head"), "Rotation 1 of 2");
  EXPECT_EQ(h.text("txt_history").rfind("You rolled 1: square 1, London.", 0), 0u) << h.text("txt_history");
  h.press("btn_history_earlier");
  EXPECT_EQ(h.text("txt_history_head"), "Rotation 1 of 2") << "the first page is the first";
  h.press("btn_history_close");
  EXPECT_FALSE(h.shown("history_panel"));
}

// The first rotation ends in the full-screen advert: the log is up under it and still there,
// whole, however long the advert stood and the person waited; it goes only once the person has
// pressed something (kLogSeconds later) or at once with the next roll.
TEST(Presenter, TheLogKeepsTheRotationUnderTheAdvertUntilThePersonActs) {
  Harness h;
  h.ads.set_fill(ScriptedAds::Placement::Interstitial, true);
  h.start_match();
  h.random.queue(1);  // the human: square 1, a city, passed
  h.press("btn_play");
  h.press("cou_btnpassturn");
  ASSERT_TRUE(wait_until(h, [&] { return h.shown("PlayPanel"); }, 10.0));
  EXPECT_TRUE(h.ads.interstitial_on_screen()) << "the rotation ended in the advert";
  const std::string told = h.text("txt_toast_log");
  for (int seat = 1; seat < kSeats; ++seat)
    EXPECT_NE(told.find("Player " + std::to_string(seat) + " rolled"), std::string::npos) << told;
  EXPECT_EQ(told.rfind("You rolled 1: London.", 0), 0u) << "the human's own turn begins it: " << told;
  h.wait(10 * Presenter::kLogSeconds);  // the advert, then a person who looks away
  EXPECT_TRUE(h.shown("toast_log"));
  EXPECT_EQ(h.text("txt_toast_log"), told);
  // A press other than the roll: the log may go in its own time.
  h.press(at("tile_hit", 5));
  h.press(at("tile_hit", 5));
  EXPECT_TRUE(h.shown("toast_log"));
  EXPECT_TRUE(wait_until(h, [&] { return !h.shown("toast_log"); }, Presenter::kLogSeconds + 1.0));
  // Back with the next rotation, it goes with the roll after it at once.
  h.random.queue(1);
  h.press("btn_play");
  h.press("cou_btnpassturn");
  ASSERT_TRUE(wait_until(h, [&] { return h.shown("PlayPanel"); }, 10.0));
  EXPECT_TRUE(h.shown("toast_log"));
  h.random.queue(1);
  h.press("btn_play");
  EXPECT_FALSE(h.shown("toast_log"));
}

TEST(Presenter, ResultPanelsShowTheScoreAndTheBestScore) {
  const struct {
    int stored_best, score;
    bool win;
    const char* best;
  } cases[] = {{5000, 3000, false, "Best 5000"}, {2000, 7000, true, "Best 7000"}};
  for (const auto& c : cases) {
    Harness h;
    h.store.set_int("HighScore", c.stored_best);
    h.start_match();
    h.game().PlayerScore[0] = c.score;
    if (c.win)
      for (int s = 1; s < kSeats; ++s) h.scene().Ai_player_lost(s);
    else
      h.scene().sell_panel().force_lose_Action();
    ASSERT_TRUE(h.shown("result_panel"));
    EXPECT_EQ(h.text("txt_final_score"), "Score " + std::to_string(c.score));
    EXPECT_EQ(h.text("txt_final_best"), c.best);
    EXPECT_EQ(h.audio.played.back(), c.win ? "sfx/win" : "sfx/loss");
  }
}

TEST(Presenter, ASavingSignStandsDuringTheSavePause) {
  Harness h;
  h.start_match();
  h.back();
  ASSERT_TRUE(h.shown("panelexit"));
  // The exit panel alone is not a save, so the sign has to wait for the button.
  EXPECT_FALSE(h.shown("saving_sign"));
  h.press("btn_saveexit");
  // Checked straight after the press, during the pause before the main menu loads. Once the screen
  // has changed there would be no sign to look at.
  EXPECT_TRUE(h.element("saving_sign").shown_in_hierarchy());
  EXPECT_EQ(h.text("saving_sign"), "Saving…");
  EXPECT_TRUE(wait_until(h, [&] { return h.app->current_screen() == kMainMenuScreen; }));
}

TEST(Presenter, EventsSoundTheirClipsUnlessMuted) {
  const struct {
    const char* clip;
    std::function<void(Harness&)> act;
  } cases[] = {
      {"sfx/buy", [](Harness& h) { h.random.queue(1); h.press("btn_play"); h.press("cou_btnbuy"); }},
      {"sfx/rent", [](Harness& h) {
         h.game().is_country_sold[1] = true;
         h.game().CountryOwner[1] = 4;
         h.random.queue(1);
         h.press("btn_play");
       }},
      {"sfx/luck", [](Harness& h) { h.random.queue(3); h.random.queue(5); h.press("btn_play"); }},
      {"sfx/tax", [](Harness& h) { h.game().player_pos[0] = 5; h.random.queue(3); h.random.queue(5); h.press("btn_play"); }},
      {"sfx/prison", [](Harness& h) { h.game().player_pos[0] = 16; h.random.queue(3); h.press("btn_play"); }},
      {"sfx/loss", [](Harness& h) { h.scene().sell_panel().force_lose_Action(); }},
  };
  for (bool muted : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.clip) + (muted ? " muted" : ""));
      Harness h;
      if (muted) h.store.set_int("souk_muted", 1);
      h.start_match();
      h.audio.played.clear();
      c.act(h);
      h.frames(2, kFrame);
      std::vector<std::string> cues;
      for (const auto& clip : h.audio.played)
        if (clip.starts_with("sfx/")) cues.push_back(clip);
      EXPECT_EQ(cues, muted ? std::vector<std::string>{} : std::vector<std::string>{c.clip});
    }
  }
}

TEST(Presenter, AContinuedMatchShowsItsDropOutsWithoutReplayingItsEvents) {
  Harness h;
  h.start_match();
  h.game().is_country_sold[5] = true;
  h.game().CountryOwner[5] = 2;
  h.game().seats[3].out = true;
  h.scene().Lost_players_nu = 1;
  h.scene().save_current_state();
  h.store.set_int("is_saved", 1);
  h.app->load_screen(kGameScreen);
  h.frames(1, kFrame);
  h.audio.played.clear();
  ASSERT_TRUE(wait_until(h, [&] { return !h.shown("loadingpanel"); }));
  h.frames(1, kFrame);
  EXPECT_FALSE(h.shown("mark_flash[5]")) << "an old purchase does not flash";
  for (int s = 1; s < kSeats; ++s) EXPECT_EQ(h.shown(at("seat_out", s - 1)), s == 3) << s;
  for (int s = 0; s < kSeats; ++s) {
    EXPECT_FALSE(h.shown(at("money_up", s)) || h.shown(at("money_down", s))) << "restored money pops nothing";
  }
  EXPECT_TRUE(h.shown("turn_ring[0]"));
  for (const auto& clip : h.audio.played) EXPECT_FALSE(clip.starts_with("sfx/")) << clip;
}

// --- nothing of the game's own screen changes ---

bool is_cue(const std::string& name) {
  // Name prefixes, so "txt_card_" covers all the card's texts and "turn_ring[" all six rings. A
  // new cue element has to be added here, or its events count as the game's own and the comparison
  // with the bare layout fails.
  static const char* const kCues[] = {
      "turn_ring[", "money_up[", "money_down[", "money_red[", "seat_number[", "seat_out[",
      "txt_seat_out[", "tile_hit[", "mark_flash[", "city_die", "luck_die",
      "start_cue", "txt_start_cue", "toast_log", "txt_toast_log", "tile_card", "txt_card_",
      "txt_final_", "saving_sign", "seat_die[", "btn_history", "history_", "txt_history",
      "figure_hit_", "txt_figure_"};
  for (const char* cue : kCues)
    if (name.starts_with(cue)) return true;
  return false;
}

// Keeps the recorded events that do not concern a cue. The third word of an event is the element's
// name, but the whole line is kept, time included, so two runs are compared in timing as well as
// in content.
std::vector<std::string> game_events(const Harness& h) {
  std::vector<std::string> out;
  for (const auto& e : h.recorder->events) {
    std::istringstream words(e);
    std::string time, kind, name;
    words >> time >> kind >> name;
    if (!is_cue(name)) out.push_back(e);
  }
  return out;
}

// The shipped game screen without its presentation component (and the tile presses it serves).
std::string layout_without_cues() {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory. The caller removes it when done.
  const auto dir = std::filesystem::temp_directory_path() / ("souk-no-cues-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string shipped = std::string(SOUK_ASSET_DIR) + "/layout";
  // Overwriting lets a directory left behind by an earlier run with the same process id be used
  // again.
  std::filesystem::copy_file(shipped + "/menu.json", dir / "menu.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(shipped + "/game.json");
  std::ofstream out(dir / "game.json");
  std::string line;
  // The filter drops whole lines and does not parse JSON, so the layout has to keep each of these
  // entries on a line of its own, and what remains has to be valid JSON.
  while (std::getline(in, line))
    if (line.find("\"z_present\"") == std::string::npos && line.find("\"tile_card_") == std::string::npos &&
        line.find("\"control\": \"story_") == std::string::npos)
      out << line << '\n';
  // The output stream is closed as the function returns, so game.json is complete on disk before
  // the caller builds a harness from it.
  return dir.string();
}

// Plays by simple fixed rules. Each decision looks only at the game's own panels and money, not at
// a cue, so a run with cues and one without press the same controls at the same times as long as
// the game behaves the same.
void play_rotations(Harness& h, int rotations) {
  h.start_match();
  for (int r = 0; r < rotations && h.app->current_screen() == kGameScreen; ++r) {
    if (h.shown("prisonpanel")) h.press("btn_prisonleave");
    // A forced payment or a finished match ends the run early. Both runs stop at the same point if
    // the game is the same.
    if (h.shown("forcepayPanel") || h.shown("result_panel")) return;
    h.wait(3.6);
    h.press("btn_play");
    h.wait(0.6);
    if (h.shown("forcepayPanel")) return;
    if (h.shown("luckpanel")) h.press("btn_closeluck");
    else if (h.shown("CountryDialogPanel")) {
      // Buys only when the button is offered and more than 400 is left, which keeps some money
      // back for later rents. The turn is passed either way.
      if (h.element("cou_btnbuy").shown() && h.game().PlayerMoney[0] > 400) h.press("cou_btnbuy");
      h.press("cou_btnpassturn");
    }
    h.wait(2.0);
  }
}

TEST(Presenter, TheGameShowsTheSameWithAndWithoutItsCues) {
  Harness with;
  play_rotations(with, 12);
  const std::string bare = layout_without_cues();
  Harness without(bare);
  play_rotations(without, 12);
  // Removed before the first ASSERT, which would leave the function on failure and so leave the
  // directory behind.
  std::filesystem::remove_all(bare);
  ASSERT_EQ(without.app->screen()->find_component<Presenter>(), nullptr);
  const auto a = game_events(with), b = game_events(without);
  // Guards against an empty comparison: two runs that stopped at once would also be equal.
  EXPECT_GT(a.size(), 500u);
  EXPECT_EQ(a, b);
  // The full recording has to be longer than the filtered one. If it were not, no cue was shown
  // and the equality above would prove nothing.
  EXPECT_NE(a.size(), with.recorder->events.size()) << "the cues showed something";
}


namespace reading {


// The match's events, split into rotations where the story splits them: at the human's roll.
struct Rotations : MatchEventListener {
  std::vector<std::vector<MatchEvent>> rotations;
  void on_match_event(const MatchEvent& event) override {
    // The human's roll opens a new rotation and is itself its first event. Events before the first
    // such roll have no rotation to belong to and are dropped.
    if (const auto* r = std::get_if<Rolled>(&event); r && r->seat == 0) rotations.emplace_back();
    if (!rotations.empty()) rotations.back().push_back(event);
  }
};

// The seat an event is told of, and the figures a reader needs from it, in the order said.
std::pair<int, std::vector<std::string>> figures_of(const MatchEvent& event, bool arabic) {
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  if (const auto* e = std::get_if<Rolled>(&event)) return {e->seat, {n(e->face)}};
  // The word is part of the figure, so a bare number elsewhere on the page, such as a price,
  // cannot pass for the square.
  if (const auto* e = std::get_if<Moved>(&event)) return {e->seat, {(arabic ? "المربع " : "square ") + n(e->to)}};
  if (const auto* e = std::get_if<StartBonus>(&event)) return {e->seat, {"+" + n(e->amount)}};
  // Rent is looked for in the payer's story only, although it also changes the owner's money.
  if (const auto* e = std::get_if<RentPaid>(&event)) return {e->payer, {n(e->amount)}};
  if (const auto* e = std::get_if<Bought>(&event)) return {e->seat, {n(e->price)}};
  if (const auto* e = std::get_if<Sold>(&event)) return {e->seat, {n(e->price)}};
  if (const auto* e = std::get_if<LuckDrawn>(&event)) return {e->seat, {n(e->amount)}};
  if (const auto* e = std::get_if<TaxDrawn>(&event)) return {e->seat, {n(e->amount)}};
  if (const auto* e = std::get_if<FinePaid>(&event)) return {e->seat, {n(e->amount)}};
  if (const auto* e = std::get_if<RewardPaid>(&event)) return {e->seat, {n(e->amount)}};
  // No figure to find here or for a drop-out, but the seat still counts, so its name has to be on
  // the page.
  if (const auto* e = std::get_if<SentToPrison>(&event)) return {e->seat, {}};
  if (const auto* e = std::get_if<DroppedOut>(&event)) return {e->seat, {}};
  // Other kinds of event are not required on the page: missing_from skips a negative seat.
  return {-1, {}};
}

// What is missing from `page` for a reader to tell the rotation's events: for each seat, its
// name, then each figure of its events in order after it (the human's lines begin with their
// verb in Arabic, so its figures are looked for from the page's start).
std::vector<std::string> missing_from(const std::string& page, const std::vector<MatchEvent>& events, bool arabic) {
  std::vector<std::string> missing;
  // One reading position for each seat, since the events of several seats share the page and each
  // seat's figures only have to be in order among themselves.
  std::array<std::size_t, kSeats> from{};
  std::array<bool, kSeats> named{};
  for (const MatchEvent& event : events) {
    const auto [seat, figures] = figures_of(event, arabic);
    if (seat < 0 || seat >= kSeats) continue;
    if (!named[seat]) {
      named[seat] = true;
      // The human's Arabic name is empty, and find gives 0 for an empty string, so the search
      // starts at the top of the page and reports no missing name.
      const std::string name = seat == 0 ? (arabic ? "" : "You") : (arabic ? "اللاعب " : "Player ") + std::to_string(seat);
      const std::size_t at = page.find(name);
      if (at == std::string::npos) missing.push_back(name + " (" + std::string(event_name(event)) + ")");
      // A missing name is reported once, and the seat's figures are then looked for from the top,
      // so they are still checked one by one.
      from[seat] = at == std::string::npos ? 0 : at;
    }
    for (const std::string& figure : figures) {
      // Each search starts behind the last match, which enforces the order and keeps one number
      // from serving twice. In "You rolled 1: square 1, london." the roll is found at 11 and moves
      // the position to 12, then "square 1" is found at 14 and moves it to 22.
      const std::size_t at = page.find(figure, from[seat]);
      if (at == std::string::npos) {
        missing.push_back(std::string(event_name(event)) + " of seat " + std::to_string(seat) + ": " + figure);
        // The position stays where it was, so one missing figure does not make the later ones look
        // missing too.
        continue;
      }
      from[seat] = at + figure.size();
    }
  }
  return missing;
}

// Testing single bytes is enough for UTF-8 text: the bytes of Arabic letters are all outside the
// ASCII range and cannot be taken for Latin ones.
bool holds_latin_letter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace reading

// After every rotation, read from the screen alone (the history's page of the rotation and the
// seat strip), in each of the four configurations: every seat's roll, move, payments, gains,
// purchases, sales and drop-out are there, each figure in the order it happened, in the
// interface's language (in Arabic on the Arab board, not a Latin letter).
TEST(Presenter, AfterEveryRotationTheScreenTellsWhatEverySeatDid) {
  struct Config {
    const char* language;
    int arab_board;
  };
  for (const Config& config : {Config{"eng", 0}, Config{"eng", 1}, Config{"ara", 0}, Config{"ara", 1}}) {
    const bool arabic = std::string(config.language) == "ara";
    SCOPED_TRACE(std::string(config.language) + (config.arab_board ? ", Arab board" : ", world board"));
    Harness h;
    h.store.set_text("Language_Code", config.language);
    h.store.set_int("is_arab_mode", config.arab_board);
    // A fixed seed makes the whole match repeatable, so a failing rotation can be reached again.
    h.random.reseed(5);
    h.start_match();
    reading::Rotations seen;
    // The listener is declared after the harness and so is destroyed before it. It has to be taken
    // off again before the scope ends, or the match would be left with a dangling reference.
    h.scene().match_events().add_listener(seen);
    std::size_t checked = 0, events_read = 0;
    bool could_play = false;
    // Ends at a result, after 40 rotations read, or at the frame limit, which stops a match that
    // no longer moves on.
    for (int frame = 0; frame < 400000 && !h.shown("result_panel") && checked < 40; ++frame) {
      // Reading happens only on the step from not playable to playable. Otherwise the same moment
      // would be handled again on each frame that the control stays free.
      const bool can_play = h.app->screen()->tree().can_press(h.element("btn_play"));
      // The play control back: every rotation so far is over, and read now.
      if (can_play && !could_play) {
        // The first time the control is free there has been no roll, so the list is empty and
        // nothing is read. The inner loop then catches up with all the rotations not read yet.
        for (; checked < seen.rotations.size(); ++checked) {
          h.press("btn_history");
          // The history opens at the latest page, so reaching rotation `checked` takes size - 1 -
          // checked steps back: with three rotations and the first wanted, two presses.
          for (std::size_t back = checked + 1; back < seen.rotations.size(); ++back) h.press("btn_history_earlier");
          const std::string page = h.text("txt_history");
          const auto missing = reading::missing_from(page, seen.rotations[checked], arabic);
          EXPECT_TRUE(missing.empty()) << "rotation " << checked + 1 << ": " << ::testing::PrintToString(missing)
                                       << "\n" << page;
          // Only on the Arab board, because the world board's city names stay in Latin letters
          // even in Arabic.
          if (arabic && config.arab_board) {
            EXPECT_FALSE(reading::holds_latin_letter(page)) << page;
          }
          events_read += seen.rotations[checked].size();
          // Closed before the match goes on, so the panel does not stand in the way of the next
          // press.
          h.press("btn_history_close");
        }
        // The strip keeps each computer seat's last roll of the rotation.
        std::array<int, kSeats> last_face{};
        // The choice between an empty list and the last rotation yields a temporary copy, which
        // lives until the loop ends. A later roll of the same seat overwrites the earlier one.
        for (const MatchEvent& e : seen.rotations.empty() ? std::vector<MatchEvent>{} : seen.rotations.back())
          if (const auto* r = std::get_if<Rolled>(&e)) last_face[r->seat] = r->face;
        for (int s = 1; s < kSeats; ++s) {
          // Zero means no roll in this rotation, as for a seat that is out, so there is no face to
          // compare with.
          if (last_face[s] == 0) continue;
          const Element& die = h.element(at("seat_die", s - 1));
          EXPECT_TRUE(die.shown_in_hierarchy()) << s;
          EXPECT_EQ(die.picture(), "dice/" + std::to_string(last_face[s])) << s;
        }
      }
      could_play = can_play;
      // An empty name means there is nothing to press now, so one frame is run. Either way time
      // moves on by kFrame.
      const std::string press = testing::next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1, kFrame);
      else h.press(press, kFrame);
    }
    h.scene().match_events().remove_listener(seen);
    // Each configuration has to get far enough. A match that ended after a few rotations would
    // otherwise pass with hardly anything read.
    EXPECT_GE(checked, 20u) << "rotations read";
    EXPECT_GT(events_read, 200u);
  }
}

}  // namespace
}  // namespace souk
