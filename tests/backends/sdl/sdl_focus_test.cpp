/*
 * Drives a Focus over element trees loaded from JSON text and compares the names it lands on. A
 * Focus is handed the tree on each call: move and activate stand for keys, refresh for a frame
 * that settles the focus after controls appear or vanish, and current gives the control with the
 * ring, or null. The first group of tests uses a layout without a default control, where reading
 * order decides. The later ones use a board whose play control is the default, which changes where
 * the first key lands and what a refresh may take over.
 */
#include "backends/sdl/focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/layout.h"

namespace souk::sdl {
namespace {

// A screen of two rows of controls on a board, a dialog (modal) with its own row, a control
// drawn above the dialog, and a hidden control: enough to show the order and the covered rule.
//
//   row 1:  [a]   [b]   [c]          (c's top a little lower: still on a's row)
//   row 2:  [d]         [e]
//   dialog (modal, hidden at start):  [yes] [no]
//   above the dialog:  [top]          hidden: [gone]
const char* kLayout = R"({
  "screen": 0, "controller": "MainMenu", "canvas": [540, 960],
  "root": {"name": "root", "rect": [0, 0, 540, 960], "children": [
    {"name": "b", "rect": [200, 100, 100, 60], "control": "op"},
    {"name": "a", "rect": [40, 100, 100, 60], "control": "op"},
    {"name": "c", "rect": [360, 120, 100, 60], "control": "op"},
    {"name": "e", "rect": [360, 300, 100, 60], "control": "op"},
    {"name": "d", "rect": [40, 300, 100, 60], "control": "op"},
    {"name": "gone", "rect": [200, 300, 100, 60], "control": "op", "shown": false},
    {"name": "label", "rect": [200, 400, 100, 60]},
    {"name": "dialog", "rect": [0, 0, 540, 960], "modal": true, "shown": false, "children": [
      {"name": "no", "rect": [300, 500, 100, 60], "control": "op"},
      {"name": "yes", "rect": [100, 500, 100, 60], "control": "op"}
    ]},
    {"name": "top", "rect": [200, 800, 100, 60], "control": "op"}
  ]}
})";

// Each test gets a fresh fixture, so controls shown or hidden and the reading direction set in one
// test do not reach the next.
class FocusTest : public ::testing::Test {
 protected:
  Layout layout = LayoutLoader::load_text(kLayout, "focus.json");
  // Refers into the layout, so it must be declared after it: members are initialized in order of
  // declaration.
  ElementTree& tree = *layout.tree;
  Focus focus;

  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const Element* e : focus_order(tree)) names.push_back(e->name());
    return names;
  }
  // Gives "(none)" both when the ring is hidden and when the focused control can no longer be
  // pressed; tests that must tell these apart also ask visible() or name().
  std::string focused() const {
    const Element* e = focus.current(tree);
    return e ? e->name() : "(none)";
  }
  // The names the focus visits on `count` moves.
  std::vector<std::string> visits(FocusMove how, int count) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      focus.move(tree, how);
      seen.push_back(focused());
    }
    return seen;
  }
  // Only changes the tree. The focus does not move until the test calls refresh or sends a key.
  void open_dialog() { tree.find("dialog")->show(); }
};

// The label has no control and "gone" is hidden, so neither is listed. With the dialog open, "top"
// stays because it comes after the dialog in the layout and is drawn above it.
TEST_F(FocusTest, OrderIsRowsFromTheTopEachFromTheLeftOfWhatCanBePressed) {
  EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c", "d", "e", "top"}));
  open_dialog();
  EXPECT_EQ(order(), (std::vector<std::string>{"yes", "no", "top"}));
}

// Only the order within a row turns round; the rows still run from the top down.
TEST_F(FocusTest, AnInterfaceThatReadsRightToLeftRunsEachRowFromTheRight) {
  tree.set_right_to_left(true);
  EXPECT_EQ(order(), (std::vector<std::string>{"c", "b", "a", "e", "d", "top"}));
  open_dialog();
  EXPECT_EQ(order(), (std::vector<std::string>{"no", "yes", "top"}));
}

TEST_F(FocusTest, NoRingBeforeAKey) {
  EXPECT_FALSE(focus.visible());
  EXPECT_EQ(focused(), "(none)");
  // A refresh alone must not bring up the ring, or a player who uses only the mouse would see it.
  focus.refresh(tree);
  EXPECT_EQ(focused(), "(none)");
}

TEST_F(FocusTest, TabAndShiftTabGoRoundTheOrder) {
  EXPECT_EQ(visits(FocusMove::Next, 7), (std::vector<std::string>{"a", "b", "c", "d", "e", "top", "a"}));
  // The seventh Next wrapped round to "a", so the first step back wraps the other way, to "top".
  EXPECT_EQ(visits(FocusMove::Previous, 3), (std::vector<std::string>{"top", "e", "d"}));
  Focus fresh;
  fresh.move(tree, FocusMove::Previous);
  EXPECT_EQ(fresh.current(tree)->name(), "top");
}

TEST_F(FocusTest, ArrowsGoToTheNearestControlOnThatSide) {
  // Where an arrow leads from a given control. With nothing on that side the focus stays put, as
  // from "c" to the right. From "top", Up reaches "b" straight above, although "d" and "e" are
  // nearer in height but off to the side; the hidden "gone" in between is passed over.
  struct Case {
    const char* from;
    FocusMove how;
    const char* to;
  };
  const Case cases[] = {
      {"a", FocusMove::Right, "b"},  {"b", FocusMove::Right, "c"}, {"c", FocusMove::Right, "c"},
      {"a", FocusMove::Down, "d"},   {"c", FocusMove::Down, "e"},  {"d", FocusMove::Up, "a"},
      {"e", FocusMove::Left, "d"},   {"d", FocusMove::Left, "d"},  {"a", FocusMove::Up, "a"},
      {"d", FocusMove::Down, "top"}, {"top", FocusMove::Up, "b"},
  };
  for (const Case& c : cases) {
    Focus f;
    // The first Next lands on "a"; the loop then walks the order until it reaches the start, so
    // `from` must name a control in that order or it would not end.
    f.move(tree, FocusMove::Next);
    while (f.current(tree)->name() != c.from) f.move(tree, FocusMove::Next);
    f.move(tree, c.how);
    EXPECT_EQ(f.current(tree)->name(), c.to) << "from " << c.from;
  }
}

TEST_F(FocusTest, NeverOnAControlUnderAShownModalPanel) {
  visits(FocusMove::Next, 2);
  ASSERT_EQ(focused(), "b");
  open_dialog();
  // The ring is gone as soon as the dialog covers "b", even before a refresh picks a new place for
  // it.
  EXPECT_EQ(focused(), "(none)") << "b lies under the dialog";
  focus.refresh(tree);
  EXPECT_EQ(focused(), "yes") << "the focus goes to the dialog's first control";
  // The controls under the dialog have one-letter names, so a length of 1 would mean the focus had
  // slipped beneath it.
  for (const std::string& name : visits(FocusMove::Next, 6)) EXPECT_NE(name.size(), 1u) << name;
  for (FocusMove how : {FocusMove::Up, FocusMove::Down, FocusMove::Left, FocusMove::Right})
    for (const std::string& name : visits(how, 3)) EXPECT_TRUE(name == "yes" || name == "no" || name == "top") << name;
}

TEST_F(FocusTest, AHiddenControlIsLeftForTheFirstOne) {
  visits(FocusMove::Next, 4);
  ASSERT_EQ(focused(), "d");
  tree.find("d")->hide();
  // The focus returns to the start of the order, not to "e", the neighbour of the control that
  // vanished.
  focus.refresh(tree);
  EXPECT_EQ(focused(), "a");
}

TEST_F(FocusTest, WithNothingToPressTheFocusWaitsForAControl) {
  Layout only_dialog = LayoutLoader::load_text(kLayout, "focus.json");
  ElementTree& t = *only_dialog.tree;
  for (const char* name : {"a", "b", "c", "d", "e", "top"}) t.find(name)->hide();
  Focus f;
  f.move(t, FocusMove::Next);
  EXPECT_EQ(f.current(t), nullptr);
  // The key has asked for the ring, and that wish outlasts having no control to put it on; this is
  // why the later refresh lands on "yes" without another key.
  EXPECT_TRUE(f.visible());
  t.find("dialog")->show();
  f.refresh(t);
  ASSERT_NE(f.current(t), nullptr);
  EXPECT_EQ(f.current(t)->name(), "yes");
}

TEST_F(FocusTest, EnterPressesTheFocusedControl) {
  visits(FocusMove::Next, 3);
  const Element* pressed = focus.activate(tree);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->name(), "c");
}

TEST_F(FocusTest, EnterWithoutARingPressesOnlyALoneControl) {
  // Several controls: the first takes the focus, nothing is pressed.
  EXPECT_EQ(focus.activate(tree), nullptr);
  EXPECT_EQ(focused(), "a");
  // One control (a play control alone on its screen): pressed at once.
  Layout lone = LayoutLoader::load_text(kLayout, "focus.json");
  // "gone" and the dialog are hidden from the start, so this leaves "top" as the only control that
  // can be pressed.
  for (const char* name : {"a", "b", "c", "d", "e"}) lone.tree->find(name)->hide();
  Focus f;
  const Element* pressed = f.activate(*lone.tree);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->name(), "top");
}

TEST_F(FocusTest, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
  visits(FocusMove::Next, 2);
  focus.hide();
  EXPECT_EQ(focused(), "(none)");
  // Hiding the ring keeps the remembered name, which lets the next key bring it back to the same
  // place.
  EXPECT_EQ(focus.name(), "b");
  focus.move(tree, FocusMove::Next);
  EXPECT_EQ(focused(), "b") << "the first key only shows the ring";
  focus.hide();
  EXPECT_EQ(focus.activate(tree), nullptr) << "several controls: Enter only shows the ring";
  EXPECT_EQ(focused(), "b");
}

TEST_F(FocusTest, ANewScreenStartsWithoutFocus) {
  visits(FocusMove::Next, 2);
  // Forgets the control but not that the ring is showing, unlike a new Focus, which a refresh
  // leaves without one.
  focus.reset();
  EXPECT_EQ(focus.name(), "");
  focus.refresh(tree);
  EXPECT_EQ(focused(), "a") << "the ring still shows: it lands on the first control";
}

}  // namespace
}  // namespace souk::sdl

namespace souk::sdl {
namespace {

// A board with two tiles that can be pressed beside its play control (the default), a waiting
// panel that stands in for the play panel during the other seats' turns, and a dialog.
const char* kBoard = R"({
  "screen": 1, "controller": "Scene", "canvas": [540, 960],
  "root": {"name": "root", "rect": [0, 0, 540, 960], "children": [
    {"name": "tile[0]", "rect": [40, 40, 80, 80], "control": "op"},
    {"name": "tile[1]", "rect": [140, 40, 80, 80], "control": "op"},
    {"name": "panel", "rect": [100, 700, 340, 120], "children": [
      {"name": "play", "rect": [60, 20, 220, 76], "control": "op", "default": true}
    ]},
    {"name": "dialog", "rect": [0, 0, 540, 960], "modal": true, "shown": false, "children": [
      {"name": "buy", "rect": [100, 500, 100, 60], "control": "op"},
      {"name": "pass", "rect": [300, 500, 100, 60], "control": "op"}
    ]}
  ]}
})";

// Works on the board, where reading order is "tile[0]", "tile[1]", "play": without the default,
// the first key would land on a tile.
class DefaultControlTest : public ::testing::Test {
 protected:
  Layout layout = LayoutLoader::load_text(kBoard, "board.json");
  ElementTree& tree = *layout.tree;
  Focus focus;
  std::string focused() const {
    const Element* e = focus.current(tree);
    return e ? e->name() : "(none)";
  }
  // Stands for one drawn frame. Tests call it wherever the focus should notice that the default
  // control has come or gone.
  void frame() { focus.refresh(tree); }
};

TEST_F(DefaultControlTest, TheFirstKeyLandsOnTheDefaultControl) {
  frame();
  focus.move(tree, FocusMove::Next);
  EXPECT_EQ(focused(), "play");
  // "play" is also last in reading order, so the next step wraps to the first tile.
  focus.move(tree, FocusMove::Next);
  EXPECT_EQ(focused(), "tile[0]") << "then on round the reading order";
}

// With several controls and no ring, the other layout presses nothing; a default control removes
// the doubt, so one key both presses it and shows the ring on it.
TEST_F(DefaultControlTest, SpaceWithoutARingPressesTheDefaultControlAmongOthers) {
  frame();
  const Element* pressed = focus.activate(tree);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->name(), "play");
  EXPECT_EQ(focused(), "play");
}

TEST_F(DefaultControlTest, ChosenControlWinsOverTheDefault) {
  frame();
  focus.move(tree, FocusMove::Next);
  focus.move(tree, FocusMove::Next);
  ASSERT_EQ(focused(), "tile[0]");
  // The default is still up here, and this frame must not pull the focus back to it from the
  // chosen tile.
  frame();
  const Element* pressed = focus.activate(tree);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->name(), "tile[0]");
}

TEST_F(DefaultControlTest, TheDefaultTakesTheFocusWhenItComesBack) {
  frame();
  focus.activate(tree);  // the roll
  tree.find("dialog")->show();
  frame();
  EXPECT_EQ(focused(), "buy") << "the dialog's first control";
  tree.find("dialog")->hide();
  // Hidden before the next frame, so no refresh sees "play" between the dialog closing and the
  // panel going away.
  tree.find("panel")->hide();  // the other seats' turns
  frame();
  EXPECT_EQ(focused(), "tile[0]") << "nothing else to press meanwhile";
  tree.find("panel")->show();
  // "tile[0]" could still be pressed, yet it loses the focus, because the default was absent in
  // the last frame and is present in this one.
  frame();
  EXPECT_EQ(focused(), "play") << "the play control is back: Space rolls again";
  focus.move(tree, FocusMove::Next);
  frame();
  EXPECT_EQ(focused(), "tile[0]") << "while it stays up, the person's choice stands";
}

}  // namespace
}  // namespace souk::sdl

namespace souk::sdl {
namespace {

// The default must count as already up from the frame drawn while the ring was hidden. Otherwise
// the refresh after the two keys would take it for a newcomer and move the focus from "tile[0]" to
// "play".
TEST(DefaultControlAfterThePointer, AKeyChoiceIsNotTakenByADefaultThatWasUpAlready) {
  Layout layout = LayoutLoader::load_text(kBoard, "board.json");
  ElementTree& tree = *layout.tree;
  Focus focus;
  focus.refresh(tree);  // a mouse player's frames: no ring
  focus.move(tree, FocusMove::Next);
  focus.move(tree, FocusMove::Next);
  ASSERT_EQ(focus.current(tree)->name(), "tile[0]");
  focus.refresh(tree);
  EXPECT_EQ(focus.current(tree)->name(), "tile[0]");
}

}  // namespace
}  // namespace souk::sdl
