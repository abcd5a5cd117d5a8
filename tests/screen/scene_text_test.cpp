// The text rule, the number writer, toasts and the show-and-hide routine of the game screen.
#include "screen/scene.h"

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// GoogleTest builds a new fixture for each test, so every test gets its own Harness. Tests that
// call start() have the language stored before the match begins, and the log emptied afterwards so
// that later log checks see only their own lines.
class SceneText : public ::testing::Test {
 protected:
  void start(const char* language) {
    h.store.set_text("Language_Code", language);
    h.start_match();
    h.take_log();
  }
  Harness h;
};

TEST_F(SceneText, InterfaceLanguageIsArabicOnlyForAraInAnyCase) {
  const struct {
    const char* code;
    bool arabic;
  } cases[] = {{"ara", true}, {"ARA", true}, {"Ara", true}, {"eng", false},
               {"fr", false}, {"", false},   {"ar", false}, {"arabic", false}};
  h.start_match();
  for (const auto& c : cases) {
    // Sets the scene's field directly, so one match serves all the codes; "ar" and "arabic" show
    // that neither a prefix nor a longer word counts.
    h.scene().Language_Code = c.code;
    EXPECT_EQ(h.scene().arabic_interface(), c.arabic) << '"' << c.code << '"';
  }
}

TEST_F(SceneText, EnglishWriteSwitchesShapingOffAndShowsPlainText) {
  start("eng");
  Element& title = h.element("cou_txttitle");
  ASSERT_TRUE(title.has_shaping());
  h.scene().Update_UI(&title, "london");
  EXPECT_EQ(title.displayed_text(), "london");
  EXPECT_FALSE(title.label()->shaping->enabled);
}

TEST_F(SceneText, ArabicWriteFeedsTheShapingSourceOnly) {
  start("ara");
  Element& title = h.element("cou_txttitle");
  // A copy taken before the write, to prove that the new text reached the shaping source and left
  // the plain field alone.
  const std::string plain_before = title.label()->plain;
  h.scene().Update_UI(&title, "القدس");
  EXPECT_EQ(title.displayed_text(), "القدس");
  EXPECT_TRUE(title.label()->shaping->enabled);
  EXPECT_EQ(title.label()->plain, plain_before);
}

TEST_F(SceneText, ArabicWriteToAPlainLabelLogsOneLineAndChangesNothing) {
  start("ara");
  Element& money = h.element("txt_mymoney");
  ASSERT_FALSE(money.has_shaping());
  h.scene().Update_UI(&money, "x");
  // 300 is what the label showed before the write, so the refused text must not replace it.
  EXPECT_EQ(money.displayed_text(), "300");
  EXPECT_EQ(h.take_log(), (std::vector<std::string>{"no Arab scrpt:txt_mymoney||parent" +
                                                    money.parent()->name()}));
}

TEST_F(SceneText, NumbersAreDecimalInEitherLanguage) {
  for (const char* language : {"eng", "ara"}) {
    // The language must be stored before start_match, so each pass builds its own Harness instead
    // of using the fixture's.
    Harness local;
    local.store.set_text("Language_Code", language);
    local.start_match();
    // The first entry spells out std::pair so that the braced ones after it take its type. The
    // last number is the largest 32-bit int.
    for (const auto& [n, text] : {std::pair{0, "0"}, {1000, "1000"}, {-250, "-250"},
                                  {2147483647, "2147483647"}}) {
      local.scene().set_nu(&local.element("txt_myscore"), n);
      EXPECT_EQ(local.text("txt_myscore"), text) << language;
    }
  }
}

TEST_F(SceneText, OverlappingToastsShareOnePanelAndTheFirstHidesIt) {
  start("eng");
  h.scene().toast("first", 2.0f);
  EXPECT_TRUE(h.shown("taostpanel"));
  EXPECT_EQ(h.text("txttoast"), "first");
  h.frames(50);  // 1 s of 20 ms frames
  h.scene().toast("second", 2.0f);
  EXPECT_EQ(h.text("txttoast"), "second");
  // 50 + 49 frames make 1.98 s since the first toast, so the panel is still up; the next frame
  // reaches 2.00 s. The second toast alone would have lasted until 3 s.
  h.frames(49);
  EXPECT_TRUE(h.shown("taostpanel"));
  h.frames(1);
  EXPECT_FALSE(h.shown("taostpanel"));  // 2 s after the first toast, the second still running
  EXPECT_EQ(h.text("txttoast"), "second");
}

TEST_F(SceneText, ToastsStayEnglishInTheArabicInterface) {
  start("ara");
  h.scene().toast("Not Enough Money", 2.0f);
  EXPECT_EQ(h.text("txttoast"), "Not Enough Money");
  // Unlike an Arabic Update_UI write, a toast leaves shaping off, and it logs no complaint.
  EXPECT_FALSE(h.element("txttoast").label()->shaping->enabled);
  EXPECT_TRUE(h.take_log().empty());
}

TEST_F(SceneText, ShowAndHideHidesAnAlreadyShownElementOnTime) {
  start("eng");
  Element& panel = h.element("waitpanel");
  panel.show();
  h.scene().routines().start(h.scene().dice_show_hide(&panel, 3.5f));
  // 3.5 s is 175 frames of 20 ms, so the panel must survive 174 and vanish on the next.
  h.frames(174);  // 3.48 s
  EXPECT_TRUE(panel.shown());
  h.frames(1);
  EXPECT_FALSE(panel.shown());
}

}  // namespace
}  // namespace souk
