#include "present/result_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/scene.h"
#include "screen/sell_panel.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// The picture's points lie between the lowest and the highest money of every seat, money 0 kept
// in view; time runs from the right in Arabic.
TEST(ResultChart, ThePictureScalesEverySeatBetweenTheLowestAndHighestMoney) {
  const struct {
    const char* what;
    MoneySeries series;
    bool from_right;
    const char* picture;
  } cases[] = {
      {"money above zero", {0, {{0, 50, 100}, {100, 100, 25}}}, false, "chart/l/0/0,500,1000/1000,1000,250"},
      {"a seat in debt", {0, {{300, -100}, {100, 200}}}, true, "chart/r/250/1000,0/500,750"},
      {"all at one level", {0, {{0, 0}, {0, 0}}}, false, "chart/l/0/0,0/0,0"},
      {"no seats", {0, {}}, false, "chart/l/-"},
  };
  for (const auto& c : cases) EXPECT_EQ(chart_picture(c.series, c.from_right), c.picture) << c.what;
}

// As the match ends, the chart beside the result draws each seat's money as the match's events
// told it, with the rotations it covers, in the interface language.
TEST(ResultChart, TheEndDrawsTheMatchesMoneyFromItsEvents) {
  const struct {
    const char* language;
    const char* head;
    const char* axis;
    const char* side;
  } cases[] = {
      {"eng", "Each player's money, rotation by rotation", "Rotations 1 to ", "chart/l/"},
      {"ara", "مال كل لاعب جولة بعد جولة", "الجولات من 1 إلى ", "chart/r/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.game().number_of_players_1_6 = 3;
    h.start_match();
    EXPECT_EQ(h.element("result_chart").picture(), "chart/l/-") << "nothing drawn before the end";
    for (int i = 0; i < 200000 && rotations_of(h.scene().match_record()) < 3; ++i) {
      const std::string press = testing::next_press_of_a_buyer(h);
      if (press.empty()) h.frames(1);
      else h.press(press);
    }
    h.scene().sell_panel().no_money_sell_something_me();
    h.press("btn_lose_force");
    ASSERT_TRUE(h.shown("result_panel"));
    EXPECT_TRUE(h.shown("result_chart_card"));
    const MatchRecord& record = h.scene().match_record();
    const MoneySeries series = money_series(record, h.game().PlayerMoney, 3);
    ASSERT_EQ(series.by_seat.size(), 3u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(series.by_seat[s].back(), h.game().PlayerMoney[s]) << s;
    EXPECT_EQ(h.element("result_chart").picture(), chart_picture(series, std::string(c.language) == "ara"));
    EXPECT_TRUE(h.element("result_chart").picture().starts_with(c.side));
    EXPECT_EQ(h.text("txt_chart_head"), c.head);
    EXPECT_EQ(h.text("txt_chart_axis"), c.axis + std::to_string(rotations_of(record)));
  }
}

}  // namespace
}  // namespace souk
