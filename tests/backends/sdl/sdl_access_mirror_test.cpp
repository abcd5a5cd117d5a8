#include "backends/sdl/access_mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/layout.h"

namespace souk::sdl {
namespace {

// Controls named by their captions (one with a tick, one inside another control), controls with
// no words of their own, a log, and a dialog (modal, hidden at start) with text and a control.
const char* kLayout = R"({
  "screen": 1, "controller": "Scene", "canvas": [540, 960],
  "root": {"name": "root", "rect": [0, 0, 540, 960], "children": [
    {"name": "btn_lang", "rect": [40, 40, 200, 60], "control": "op", "children": [
      {"name": "tick", "rect": [40, 40, 20, 60], "label": {"text": "\u2713"}},
      {"name": "caption", "rect": [60, 40, 180, 60], "label": {"text": "English"}}]},
    {"name": "btn_mute", "rect": [300, 40, 60, 60], "control": "op", "picture": "icons/sound"},
    {"name": "btn_history", "rect": [400, 40, 60, 60], "control": "op", "label": {"text": "\u2630"}},
    {"name": "tile_hit[0]", "rect": [40, 200, 60, 60], "control": "op"},
    {"name": "btn_play", "rect": [40, 800, 200, 80], "control": "op", "default": true, "children": [
      {"name": "txt_play", "rect": [40, 800, 200, 80], "label": {"text": "Play"}},
      {"name": "txt_hidden", "rect": [40, 800, 200, 80], "shown": false, "label": {"text": "Wait"}}]},
    {"name": "txt_toast_log", "rect": [0, 600, 540, 100], "label": {"text": ""}},
    {"name": "txt_menu_notice", "rect": [0, 700, 540, 60], "shown": false, "label": {"text": "Kept as old.file"}},
    {"name": "dialog", "rect": [0, 0, 540, 960], "modal": true, "shown": false, "children": [
      {"name": "txt_question", "rect": [40, 300, 460, 60], "label": {"text": "Buy the city?"}},
      {"name": "btn_buy", "rect": [40, 400, 200, 60], "control": "op", "children": [
        {"name": "txt_buy", "rect": [40, 400, 200, 60], "label": {"text": "Buy"}}]}]}
  ]}
})";

class AccessMirrorTest : public ::testing::Test {
 protected:
  Layout layout = LayoutLoader::load_text(kLayout, "mirror.json");
  ElementTree& tree = *layout.tree;
  const std::vector<std::string> squares{"Start"};

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const MirroredControl& c : mirror_controls(tree, squares).controls) out.push_back(c.name);
    return out;
  }
};

TEST_F(AccessMirrorTest, ControlsThatCanBePressedAreNamedAsAPersonReadsThem) {
  const MirrorView view = mirror_controls(tree, squares);
  ASSERT_EQ(view.controls.size(), 5u);
  // Reading order; captions read whole, a hidden caption left out; a tick selects.
  EXPECT_EQ(names(), (std::vector<std::string>{"English", "Sound", "Match history",
                                               "Square 0, Start",
                                               "Play"}));
  EXPECT_TRUE(view.controls[0].selected);
  EXPECT_FALSE(view.controls[4].selected);
  EXPECT_TRUE(view.controls[4].preferred);
  EXPECT_EQ(view.controls[4].element, "btn_play");
  EXPECT_FALSE(view.right_to_left);

  // A dialog over everything: only its own control can be pressed.
  tree.find("dialog")->show();
  EXPECT_EQ(names(), (std::vector<std::string>{"Buy"}));
}

TEST_F(AccessMirrorTest, ControlsWithoutWordsAreNamedInTheLanguageTheTreeReadsIn) {
  tree.set_right_to_left(true);
  const MirrorView view = mirror_controls(tree, {"البداية"});
  EXPECT_TRUE(view.right_to_left);
  EXPECT_EQ(view.controls[1].name, "الصوت");
  EXPECT_EQ(view.controls[3].name, "المربع 0، البداية");
  // A square the caller has no name for is told by its number.
  EXPECT_EQ(mirror_controls(tree, {}).controls[3].name, "المربع 0");
  EXPECT_NE(advert_close_name(true), advert_close_name(false));
}

TEST(AccessMirrorLines, WhatAScrollingLogAdded) {
  using Lines = std::vector<std::string>;
  struct Case {
    Lines before, after, added;
  };
  const Case cases[] = {
      {{}, {"a"}, {"a"}},
      {{"a", "b"}, {"a", "b", "c"}, {"c"}},
      {{"a", "b", "c"}, {"b", "c", "d", "e"}, {"d", "e"}},  // the oldest scrolled away
      {{"a", "b"}, {"x"}, {"x"}},                           // a new rotation
      {{"a", "a"}, {"a", "a", "a"}, {"a"}},                 // the same sentence again
      {{"a", "b"}, {"a", "b"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_added(c.before, c.after), c.added);
}

TEST_F(AccessMirrorTest, TellsTheLogsNewLinesAndADialogAsItComesUpOrChanges) {
  AccessTeller teller;
  EXPECT_TRUE(teller.take_news(tree).empty());
  Element& log = *tree.find(kLogElement);
  log.set_plain_text("You rolled 7.");
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"You rolled 7."}));
  log.set_plain_text("You rolled 7.\nPlayer 2 rolled 4.\nPlayer 2 paid 20.");
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"Player 2 rolled 4.", "Player 2 paid 20."}));
  EXPECT_TRUE(teller.take_news(tree).empty());

  // The dialog's words, not its control's; once while it stays, again when they change.
  tree.find("dialog")->show();
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"Buy the city?"}));
  EXPECT_TRUE(teller.take_news(tree).empty());
  tree.find("txt_question")->set_plain_text("Not saved.");
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"Not saved."}));
  tree.find("dialog")->hide();
  tree.find("txt_question")->set_plain_text("Buy the city?");
  EXPECT_TRUE(teller.take_news(tree).empty());
  tree.find("dialog")->show();
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"Buy the city?"}));

  // The menu's notice, when it shows.
  tree.find("dialog")->hide();
  EXPECT_TRUE(teller.take_news(tree).empty());
  tree.find(kNoticeElement)->show();
  EXPECT_EQ(teller.take_news(tree), (std::vector<std::string>{"Kept as old.file"}));

  // Another tree (another screen) starts afresh: what it shows is told.
  Layout other = LayoutLoader::load_text(kLayout, "other.json");
  other.tree->find(kLogElement)->set_plain_text("You rolled 7.");
  EXPECT_EQ(teller.take_news(*other.tree), (std::vector<std::string>{"You rolled 7."}));
}

}  // namespace
}  // namespace souk::sdl

namespace souk::sdl {
namespace {

// Every control of the shipped screens that a person can press with a page open, or with none,
// has a name of words, never its element's name.
TEST(AccessMirrorPages, EveryControlOfTheMenuAndTheGameScreensPagesIsNamed) {
  struct Case {
    const char* file;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {"menu.json", {}},
      {"menu.json", {"settings_panel"}},
      {"menu.json", {"howto_panel"}},
      {"game.json", {"howto_panel"}},
      {"game.json", {"glide_skip"}},
  };
  for (const Case& c : cases) {
    Layout layout = LayoutLoader::load_file(std::string(SOUK_ASSET_DIR) + "/layout/" + c.file);
    ElementTree& tree = *layout.tree;
    if (Element* loading = tree.find("loadingpanel")) loading->hide();
    for (const char* name : c.shown) tree.find(name)->show();
    for (const bool arabic : {false, true}) {
      tree.set_right_to_left(arabic);
      const MirrorView view = mirror_controls(tree, {});
      ASSERT_FALSE(view.controls.empty()) << c.file;
      for (const MirroredControl& control : view.controls)
        EXPECT_NE(control.name, control.element) << c.file << (c.shown.empty() ? "" : " with ") << (c.shown.empty() ? "" : c.shown[0]);
    }
  }
}

}  // namespace
}  // namespace souk::sdl
