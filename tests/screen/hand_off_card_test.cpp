// The hand-off card on the game screen: what it says, in the seat's colour, in both languages,
// and its dismissal, told once to whoever showed it.
#include "screen/hand_off_card.h"

#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

HandOffCard& card(Harness& h) {
  HandOffCard* c = h.app->screen()->find_component<HandOffCard>();
  if (!c) {
    ADD_FAILURE() << "no hand-off card on the game screen";
    std::abort();
  }
  return *c;
}

TEST(HandOffCard, SaysWhoseTurnInTheSeatsColourWithItsRecap) {
  const struct {
    const char* language;
    int seat;
    const char* name;
    std::string title;
    std::string ready;
  } cases[] = {
      {"eng", 2, "Omar", "Omar's turn", "Tap when ready"},
      {"eng", 4, "ليلى", "ليلى's turn", "Tap when ready"},
      {"ara", 3, "ليلى", "دور ليلى", "المس عندما تكون جاهزا"},
      {"ara", 0, "Sara", "دور Sara", "المس عندما تكون جاهزا"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.start_match();
    EXPECT_FALSE(h.shown("panel_handoff")) << "nothing shows it until the match does";
    const Seat seat = *Seat::from(c.seat);
    card(h).show(seat, c.name, player_colors[seat.index()], {"line one", "line two"});
    EXPECT_TRUE(h.shown("panel_handoff"));
    EXPECT_TRUE(card(h).showing());
    EXPECT_EQ(h.text("txt_handoff_title"), c.title) << c.language;
    EXPECT_EQ(h.text("txt_handoff_recap"), "line one\nline two");
    EXPECT_EQ(h.text("txt_handoff_ready"), c.ready);
    EXPECT_EQ(h.text("txt_handoff_number"), std::to_string(c.seat));
    EXPECT_EQ(h.element("handoff_seat").picture(), "seat/" + std::to_string(c.seat));
    EXPECT_EQ(h.element("handoff_band").tint(), player_colors[seat.index()]);
    // The card covers the board: nothing beneath it can be pressed, and its own control is the
    // one the keyboard presses (the layout's default).
    EXPECT_FALSE(h.app->screen()->tree().can_press(h.element("btn_play")));
    EXPECT_TRUE(h.app->screen()->tree().can_press(h.element("btn_handoff")));
    EXPECT_TRUE(h.element("btn_handoff").default_control());
  }
}

TEST(HandOffCard, ATapDismissesItAndTellsTheSeatOnce) {
  Harness h;
  h.start_match();
  std::vector<int> told;
  card(h).on_dismissed = [&](Seat s) { told.push_back(s.number()); };
  card(h).show(*Seat::from(3), "Omar", player_colors[3], {});
  h.press("btn_handoff");
  EXPECT_FALSE(h.shown("panel_handoff"));
  EXPECT_FALSE(card(h).showing());
  EXPECT_EQ(told, std::vector<int>{3});
  card(h).dismiss();  // hidden already: nothing more is told
  EXPECT_EQ(told, std::vector<int>{3});
  // Shown again from the callback, for the next person: the card stays up for them.
  card(h).on_dismissed = [&](Seat s) {
    told.push_back(s.number());
    if (s.number() == 1) card(h).show(*Seat::from(4), "Sara", player_colors[4], {"x"});
  };
  card(h).show(*Seat::from(1), "Ali", player_colors[1], {});
  h.press("btn_handoff");
  EXPECT_TRUE(h.shown("panel_handoff"));
  EXPECT_EQ(h.text("txt_handoff_title"), "Sara's turn");
  h.press("btn_handoff");
  EXPECT_EQ(told, (std::vector<int>{3, 1, 4}));
}

}  // namespace
}  // namespace souk
