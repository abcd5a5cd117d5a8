// The human on luck and tax squares: the draw, the panel's texts and picture, and closing it.
#include "screen/scene.h"

#include <string>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// The human rolls from the square before `square` onto it, and the draw gives `drawn`.
void land_on(Harness& h, int square, int drawn) {
  // The roll has to be queued before the draw, since the press takes both in that order. From the
  // square before, no target used here passes the start.
  h.game().player_pos[0] = square - 1;
  h.random.queue(1);
  h.random.queue(drawn);
  h.press("btn_play");
}

struct DrawCase {
  int square;
  int drawn;
  const char* head;
  const char* content;
  int money_after;
};

// The texts are not symmetrical. A draw of 0 on luck leaves the middle line empty, while on tax it
// still says "You lost". A loss is written with its sign, -20, a win without one, and a lost 0
// stays a plain 0.
TEST(Luck, DrawIsWonOnLuckAndLostOnTax) {
  const DrawCase english[] = {
      {3, 0, "Luck", "\n\n0", 300},
      {13, 20, "Luck", "\nYou win\n20", 320},
      {22, 1, "Luck", "\nYou win\n1", 301},
      {8, 0, "Tax", "\nYou lost\n0", 300},
      {18, 20, "Tax", "\nYou lost\n-20", 280},
  };
  for (const auto& c : english) {
    SCOPED_TRACE(std::to_string(c.square) + " drew " + std::to_string(c.drawn));
    Harness h;
    h.start_match();
    land_on(h, c.square, c.drawn);
    EXPECT_TRUE(h.shown("luckpanel"));
    EXPECT_EQ(h.text("txt_luck_head"), c.head);
    EXPECT_EQ(h.text("txt_luck_content"), c.content);
    EXPECT_EQ(h.game().PlayerMoney[0], c.money_after);
    EXPECT_EQ(h.text("txt_mymoney"), std::to_string(c.money_after));
    // The picture is found by the square's number, in the same array that holds the city pictures.
    EXPECT_EQ(h.element("luck_img").picture(), h.scene().inter_country_Sprites[c.square]);
    EXPECT_TRUE(h.take_log().empty());
  }
}

// Two separate settings are at work: Language_Code chooses the words and is_arab_mode the set of
// pictures. Both are stored before the match starts.
TEST(Luck, ArabicInterfaceWritesArabicWordsAndArabBoardShowsArabPicture) {
  const DrawCase arabic[] = {
      {3, 0, "حظك", "\n\n0", 300},
      {13, 7, "حظك", "\nلقد ربحت\n7", 307},
      {8, 7, "محاكمة", "\nلقد خسرت\n-7", 293},
  };
  for (const auto& c : arabic) {
    SCOPED_TRACE(c.square);
    Harness h;
    h.store.set_text("Language_Code", "ara");
    h.store.set_int("is_arab_mode", 1);
    h.start_match();
    land_on(h, c.square, c.drawn);
    EXPECT_EQ(h.text("txt_luck_head"), c.head);
    EXPECT_EQ(h.text("txt_luck_content"), c.content);
    EXPECT_EQ(h.game().PlayerMoney[0], c.money_after);
    EXPECT_EQ(h.element("luck_img").picture(), h.scene().arab_country_Sprites[c.square]);
  }
}

// A tax is taken in full like a rent: 15 - 20 = -5. The luck panel is not closed by the forced
// payment, so both are up together.
TEST(Luck, TaxIntoDebtOpensForcedPaymentOverThePanel) {
  Harness h;
  h.start_match();
  h.game().PlayerMoney[0] = 15;
  land_on(h, 18, 20);
  EXPECT_EQ(h.game().PlayerMoney[0], -5);
  EXPECT_EQ(h.text("txt_mymoney"), "-5");
  EXPECT_TRUE(h.shown("luckpanel"));
  EXPECT_TRUE(h.shown("forcepayPanel"));
}

TEST(Luck, ClosingThePanelPassesTheTurn) {
  Harness h;
  h.start_match();
  land_on(h, 3, 4);
  // Lets the dice display, which lasts 3.5 s, disappear before the panel is closed.
  h.wait(3.6);
  h.press("btn_closeluck");
  EXPECT_FALSE(h.shown("luckpanel"));
  EXPECT_TRUE(h.shown("waitpanel"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  // Read before the computer seats move, so the amount is the draw alone: 300 + 4.
  EXPECT_EQ(h.game().PlayerMoney[0], 304);
  h.wait(3.0);  // five computer turns
  EXPECT_FALSE(h.shown("waitpanel"));
  // The turn comes back to the human without a press once the computer seats are done.
  EXPECT_TRUE(h.shown("PlayPanel"));
}

}  // namespace
}  // namespace souk
