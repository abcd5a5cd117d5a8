#include "menu/statistics_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/statistics.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// The page reads the stored figures as it opens, in the stored language: the best score of
// before the statistics still counts, the average is over the finished matches, the longest
// match is said in rotations with the number's own form; in Arabic every row reads from the
// right.
TEST(StatisticsPage, ShowsTheStoredFiguresInTheInterfaceLanguage) {
  const struct {
    const char* language;
    const char* stored;
    std::int32_t high_score;
    std::vector<std::string> shown;  // head, the five captions and their figures, close
  } cases[] = {
      {"eng", "stats 1 7 3 6 2500 9001 41", 0,
       {"Statistics", "Matches played", "7", "Matches won", "3", "Best score", "2500", "Average score",
        "1500", "Longest match", "41 rotations", "Close"}},
      {"eng", "stats 1 1 0 1 20 20 1", 300,
       {"Statistics", "Matches played", "1", "Matches won", "0", "Best score", "300", "Average score", "20",
        "Longest match", "1 rotation", "Close"}},
      {"ara", "stats 1 4 1 2 800 1000 7", 0,
       {"الإحصاءات", "المباريات الملعوبة", "4", "مرات الفوز", "1", "أفضل نتيجة", "800", "متوسط النتيجة",
        "500", "أطول مباراة", "7 جولات", "إغلاق"}},
      {"ara", "stats 1 4 1 2 800 1000 12", 0,
       {"الإحصاءات", "المباريات الملعوبة", "4", "مرات الفوز", "1", "أفضل نتيجة", "800", "متوسط النتيجة",
        "500", "أطول مباراة", "12 جولة", "إغلاق"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.stored);
    Harness h;
    h.store.set_text("Language_Code", c.language);
    h.store.set_text(std::string(kStatisticsKey), c.stored);
    h.store.set_int("HighScore", c.high_score);
    h.frames(1);
    EXPECT_FALSE(h.shown("panelstats"));
    h.press("btn_stats");
    ASSERT_TRUE(h.shown("panelstats"));
    std::vector<std::string> shown{h.text("txtstats_head")};
    for (const char* row : {"played", "won", "best", "average", "longest"}) {
      shown.push_back(h.text(std::string("txtstats_") + row));
      shown.push_back(h.text(std::string("figstats_") + row));
    }
    shown.push_back(h.text("txtbtn_stats_close"));
    EXPECT_EQ(shown, c.shown);
    const bool arabic = std::string(c.language) == "ara";
    for (const char* row : {"played", "longest"}) {
      const float caption = h.element(std::string("txtstats_") + row).rect.x;
      const float figure = h.element(std::string("figstats_") + row).rect.x;
      EXPECT_EQ(caption > figure, arabic) << row << ": the caption stands on the reading side";
    }
    EXPECT_TRUE(h.take_log().empty());
  }
}

// Nothing stored yet reads as zeros; damaged figures too, with a log line.
TEST(StatisticsPage, NoFiguresAndDamagedFiguresShowZeros) {
  for (const bool damaged : {false, true}) {
    Harness h;
    if (damaged) h.store.set_text(std::string(kStatisticsKey), "stats 1 5 9 1 1 1 1");
    h.frames(1);
    h.press("btn_stats");
    for (const char* figure : {"figstats_played", "figstats_won", "figstats_best", "figstats_average"})
      EXPECT_EQ(h.text(figure), "0") << figure;
    EXPECT_EQ(h.text("figstats_longest"), "0 rotations");
    EXPECT_EQ(h.take_log().size(), damaged ? 1u : 0u);
  }
}

// Its close control and the back key close the page; the back key then quits as before.
TEST(StatisticsPage, CloseAndTheBackKeyCloseThePageBeforeTheMenuQuits) {
  Harness h;
  h.frames(1);
  h.press("btn_stats");
  h.press("btn_stats_close");
  EXPECT_FALSE(h.shown("panelstats"));
  h.press("btn_stats");
  h.back();
  EXPECT_FALSE(h.shown("panelstats"));
  EXPECT_FALSE(h.app->has_quit());
  h.back();
  EXPECT_TRUE(h.app->has_quit());
}

}  // namespace
}  // namespace souk
