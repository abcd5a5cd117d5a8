// The turn rotation: its timeline through played and skipped seats, its captions, how it hands
// the turn back, and, over many rotations, that money only moves as the rules move it.
#include "screen/scene.h"

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

constexpr double kFrame = 0.02;

double time_of(const std::string& event) { return std::stod(event); }

std::vector<double> times_of(const std::vector<std::string>& events) {
  std::vector<double> out;
  for (const auto& e : events) out.push_back(time_of(e));
  return out;
}

// What was written to txt_roulo, in order, whether shaped or plain.
std::vector<std::string> captions(const Harness& h) {
  std::vector<std::string> out;
  const std::string key = " txt_roulo ";
  for (const auto& e : h.recorder->events) {
    const auto at = e.find(key);
    if (at != std::string::npos) out.push_back(e.substr(at + key.size()));
  }
  return out;
}

TEST(Rotation, TimelineGivesPlayedSeatsAFrameAndSkippedSeatsOnlyTheirPause) {
  Harness h;
  h.start_match();
  h.game().seats[2].out = true;
  h.game().seats[4].out = true;
  const double passed = h.now();
  h.scene().Pass_the_turn();
  EXPECT_TRUE(h.shown("waitpanel"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  h.wait(2.0);

  // 0.2 s, then per seat: its caption; a played seat's turn lasts one frame and the rotation
  // goes on in the frame after it ended; every seat is followed by 0.2 s.
  std::vector<double> caption_at, sound_at;
  double t = passed + 0.2;
  for (int seat = 1; seat <= 5; ++seat) {
    caption_at.push_back(t);
    if (h.game().seats[seat].out) {
      t += 0.2;
    } else {
      sound_at.push_back(t);
      t += kFrame + kFrame + 0.2;
    }
  }
  const auto caption_times = times_of(h.recorder->matching("text txt_roulo Turn Player "));
  ASSERT_EQ(caption_times.size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(caption_times[i], caption_at[i], 1e-6) << "seat " << i + 1;
  const auto sound_times = times_of(h.recorder->matching("sound dice_soundObj"));
  ASSERT_EQ(sound_times.size(), sound_at.size());
  for (std::size_t i = 0; i < sound_at.size(); ++i) EXPECT_NEAR(sound_times[i], sound_at[i], 1e-6);

  const auto back = h.recorder->matching("show PlayPanel");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(time_of(back[0]), t, 1e-6);
  const auto unwait = h.recorder->matching("hide waitpanel");
  ASSERT_EQ(unwait.size(), 1u);
  EXPECT_NEAR(time_of(unwait[0]), t, 1e-6);
  EXPECT_FALSE(h.shown("waitpanel"));
  // Skipped seats did not move.
  EXPECT_EQ(h.game().player_pos[2], 0);
  EXPECT_EQ(h.game().player_pos[4], 0);
}

TEST(Rotation, SingleSeatGoesStraightBackAfterTheOpeningPause) {
  Harness h;
  h.start_match();
  h.game().number_of_players_1_6 = 1;
  const double passed = h.now();
  h.scene().Pass_the_turn();
  h.wait(1.0);
  const auto back = h.recorder->matching("show PlayPanel");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(time_of(back[0]), passed + 0.2, 1e-6);
  EXPECT_TRUE(captions(h).empty());
  EXPECT_TRUE(h.recorder->matching("sound dice_soundObj").empty());
}

TEST(Rotation, CaptionForEverySeatInTheInterfaceLanguage) {
  struct Case {
    const char* code;
    const char* prefix;  // before the caption text in the recorder
    const char* literal;
  };
  for (const Case c : {Case{"eng", "text ", "Turn Player "}, Case{"ara", "shaped ", " دور اللاعب رقم"}}) {
    SCOPED_TRACE(c.code);
    Harness h;
    h.store.set_text("Language_Code", c.code);
    h.start_match();
    h.game().seats[3].out = true;
    h.scene().Pass_the_turn();
    h.wait(2.0);
    std::vector<std::string> expected;
    for (int seat = 1; seat <= 5; ++seat) expected.push_back(c.literal + std::to_string(seat));
    EXPECT_EQ(captions(h), expected);
    EXPECT_EQ(h.recorder->matching(std::string(c.prefix) + "txt_roulo").size(), 5u);
    EXPECT_EQ(h.text("txt_roulo"), c.literal + std::string("5"));
  }
}

TEST(Rotation, FirstStepClosesWhateverTheHumanLeftOpen) {
  Harness h;
  h.start_match();
  h.element("CountryDialogPanel").show();
  h.element("luckpanel").show();
  h.element("img_mask_rand").show();
  h.scene().Pass_the_turn();
  EXPECT_FALSE(h.shown("CountryDialogPanel"));
  EXPECT_FALSE(h.shown("luckpanel"));
  EXPECT_FALSE(h.shown("img_mask_rand"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  EXPECT_TRUE(h.shown("waitpanel"));
}

TEST(Rotation, StartedByPrisonEndsInThePrisonDialog) {
  Harness h;
  h.start_match();
  h.scene().goto_prison(0);
  EXPECT_TRUE(h.shown("waitpanel"));
  h.wait(2.0);
  EXPECT_EQ(captions(h).size(), 5u);
  EXPECT_TRUE(h.shown("prisonpanel"));
  EXPECT_TRUE(h.shown("waitpanel"));
  EXPECT_FALSE(h.shown("PlayPanel"));
  EXPECT_TRUE(h.recorder->matching("show PlayPanel").empty());
}

// --- many rotations: money is only created or destroyed by the bank's payments ---

struct Flow {
  int amount = 0;  // paid by (negative) or into (positive) the seats from the bank
  int rents = 0, purchases = 0, draws = 0, fines = 0, sales = 0;
};

// The bank's payments announced since event `from`: computer messages, sales, the human's draw.
Flow bank_flow(const Harness& h, std::size_t from, bool arab_board) {
  static const std::regex luck_msg(R"(Luck Player \d Got:(\d+))");
  static const std::regex tax_msg(R"(Tax Player \d fined:(\d+))");
  static const std::regex prison_msg(R"(Player : \d in Prison)");
  static const std::regex purchase_msg(R"(City number (\d+) sold to Player \d)");
  static const std::regex sale_msg(R"(Player \d Sold City number \d+ for (\d+))");
  static const std::regex rent_msg(R"((Player : \d Pays|\*You Pay) \d+ to Owner Player \d)");
  const std::string toast = " text txttoast ";
  const std::string luck = " text txt_luck_content ";
  Flow f;
  std::smatch m;
  for (std::size_t i = from; i < h.recorder->events.size(); ++i) {
    const std::string& e = h.recorder->events[i];
    if (auto at = e.find(toast); at != std::string::npos) {
      const std::string text = e.substr(at + toast.size());
      if (std::regex_match(text, m, luck_msg)) {
        f.amount += std::stoi(m[1]), ++f.draws;
      } else if (std::regex_match(text, m, tax_msg)) {
        f.amount -= std::stoi(m[1]), ++f.draws;
      } else if (std::regex_match(text, prison_msg)) {
        f.amount -= prison_fine, ++f.fines;
      } else if (std::regex_match(text, m, purchase_msg)) {
        f.amount -= square_price(std::stoi(m[1]), arab_board), ++f.purchases;
      } else if (std::regex_match(text, m, sale_msg)) {
        f.amount += std::stoi(m[1]), ++f.sales;
      } else if (std::regex_match(text, rent_msg)) {
        ++f.rents;  // a transfer between seats
      }
    } else if (e.find(luck) != std::string::npos) {
      f.amount += std::stoi(e.substr(e.rfind('\n') + 1));
      ++f.draws;
    }
  }
  return f;
}

class ManyRotations : public ::testing::Test {
 protected:
  int money_sum() {
    int sum = 0;
    for (int s = 0; s < kSeats; ++s) sum += h.game().PlayerMoney[s];
    return sum;
  }
  // Start bonuses since `scores`: assets for every 1000 points.
  int bonuses_since(const std::array<std::int32_t, kSeats>& scores) {
    int paid = 0;
    for (int s = 0; s < kSeats; ++s)
      paid += (h.game().PlayerScore[s] - scores[s]) / 1000 * h.game().PlayerAssets[s];
    return paid;
  }
  bool can_press(const std::string& name) {
    return h.app->screen()->tree().can_press(h.element(name));
  }
  // Runs frames until `name` can be pressed, then presses it.
  void press_when_ready(const std::string& name) {
    for (int i = 0; i < 500 && !can_press(name); ++i) h.frames(1);
    h.press(name);
  }
  bool turn_is_back() { return h.shown("PlayPanel") || h.shown("prisonpanel"); }

  Harness h;
};

TEST_F(ManyRotations, MoneyChangesOnlyByTheBanksPayments) {
  h.random.reseed(20240611);
  h.start_match();
  // A rich human never has to settle a debt, so the script never stops at the forced payment.
  h.game().PlayerMoney[0] = 100000;

  Flow total;
  int rotations = 0;
  for (int step = 0; step < 200 && rotations < 40 && !h.shown("result_panel"); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int before = money_sum();
    const auto scores = h.game().PlayerScore;
    const std::size_t mark = h.recorder->events.size();
    int fine = 0;
    if (h.shown("prisonpanel")) {
      h.press("btn_prisonleave");
      fine = prison_fine;
    }
    press_when_ready("btn_play");
    bool passing = true;
    if (h.shown("luckpanel")) {
      press_when_ready("btn_closeluck");
    } else if (h.shown("CountryDialogPanel")) {
      press_when_ready("cou_btnpassturn");
    } else if (!h.game().seats[0].in_prison) {
      passing = false;  // the start square: the human rolls again
    }
    if (passing) {
      for (int i = 0; i < 1000 && !turn_is_back(); ++i) h.frames(1);
      ASSERT_TRUE(turn_is_back());
      ++rotations;
    }
    h.wait(1.5);  // any liquidation has run its course

    const Flow f = bank_flow(h, mark, h.game().is_arab_mode);
    EXPECT_EQ(money_sum() - before, f.amount + bonuses_since(scores) - fine);
    total.rents += f.rents, total.purchases += f.purchases, total.draws += f.draws;
    total.fines += f.fines, total.sales += f.sales;
  }
  EXPECT_EQ(rotations, 40);
  // The run went through the kinds of payment it checks.
  EXPECT_GT(total.rents, 0);
  EXPECT_GT(total.purchases, 0);
  EXPECT_GT(total.draws, 0);
  EXPECT_GT(total.fines, 0);
  EXPECT_FALSE(h.shown("forcepayPanel"));
}

}  // namespace
}  // namespace souk
