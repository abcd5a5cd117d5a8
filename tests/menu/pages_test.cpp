// The how-to-play and settings pages: what they show, what they keep, and that opening them
// changes nothing of a match.
#include "menu/how_to_play.h"
#include "menu/settings_page.h"

#include <string>
#include <vector>

#include "screen/layout.h"
#include "screen/preferences.h"
#include "screen/texts.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

Element& in_tree(Harness& h, const std::string& name) { return h.element(name); }

// Both languages run through the same walk: forward from page one to page three, one step back,
// then closed. The Back control is hidden on the first page and the Next control on the last, so
// the pages do not wrap round.
TEST(HowToPlay, TurnsItsThreePagesInTheStoredLanguageAndWritesNothingUntilOpened) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "arabic" : "english");
    Harness h;
    // The language goes into the store before the first frame runs, so it is in place by the time
    // the page opens.
    h.store.set_text("Language_Code", arabic ? "ara" : "eng");
    h.frames(1);
    EXPECT_TRUE(h.recorder->matching("howto").empty()) << "the page wrote before it was opened";

    h.press("btn_how_to_play");
    EXPECT_TRUE(h.shown("howto_panel"));
    EXPECT_EQ(h.text("howto_page"), text(TextId::HowToPage, arabic, {"1", "3"}));
    EXPECT_EQ(h.text("howto_text[0]"), text(TextId::HowToRing, arabic));
    EXPECT_FALSE(h.shown("btn_howto_back"));
    h.press("btn_howto_next");
    EXPECT_EQ(h.text("howto_text[0]"), text(TextId::HowToDebt, arabic));
    EXPECT_TRUE(h.shown("btn_howto_back"));
    h.press("btn_howto_next");
    EXPECT_EQ(h.text("howto_text[1]"), text(TextId::HowToDrops, arabic));
    EXPECT_FALSE(h.shown("btn_howto_next"));
    // Back from page three has to land on page two, so the counter reads 2 of 3 rather than
    // starting over at 1.
    h.press("btn_howto_back");
    EXPECT_EQ(h.text("howto_page"), text(TextId::HowToPage, arabic, {"2", "3"}));
    h.press("btn_howto_close");
    EXPECT_FALSE(h.shown("howto_panel"));
    // A hidden panel is not enough: the menu under it must take presses again, which can_press on
    // the start control shows.
    EXPECT_TRUE(h.app->screen()->tree().can_press(in_tree(h, "btn_start")));
  }
}

// The square's picture follows the stored board, arab/01 for 1 and inter/01 for 0, while the
// token's picture is the same for both.
TEST(HowToPlay, PicturesTheSquaresOfTheBoardInPlay) {
  for (const int arab : {0, 1}) {
    Harness h;
    h.store.set_int("is_arab_mode", arab);
    h.press("btn_how_to_play");
    EXPECT_EQ(h.element("howto_pic[1]").picture(), arab ? "arab/01" : "inter/01");
    EXPECT_EQ(h.element("howto_pic[0]").picture(), "token/0");
  }
}

// The "?" of the game screen covers the match while it is open, and closing it gives back the
// same turn, panels and pressable play control.
TEST(HowToPlay, OpenedFromTheGameLeavesTheMatchAsItWas) {
  Harness h;
  h.start_match();
  h.wait(3);
  // The match must have reached a turn the player can act on. Without that, the later check that
  // the page covers the play control would pass for the wrong reason.
  ASSERT_TRUE(h.app->screen()->tree().can_press(h.element("btn_play")));
  const std::string turn_before = turn_to_text(h.game().turn);
  const std::int32_t money_before = h.game().PlayerMoney[0];
  // Starting the match has already recorded events on other elements. They are dropped here so
  // that the loop below judges only what opening, turning and closing the page recorded.
  h.recorder->events.clear();

  h.press("btn_how_to_play");
  EXPECT_TRUE(h.shown("howto_panel"));
  EXPECT_FALSE(h.app->screen()->tree().can_press(h.element("btn_play"))) << "the page does not cover the game";
  h.press("btn_howto_next");
  h.press("btn_howto_close");

  EXPECT_FALSE(h.shown("howto_panel"));
  EXPECT_EQ(turn_to_text(h.game().turn), turn_before);
  EXPECT_EQ(h.game().PlayerMoney[0], money_before);
  // Every event left must name an element of the page, so a single change to a panel or label of
  // the game fails here. The loop has to come before btn_play is pressed, since a roll changes the
  // game's own elements.
  for (const std::string& e : h.recorder->events)
    EXPECT_NE(e.find("howto"), std::string::npos) << "opening the page changed " << e;
  // An unchanged turn could also mean a match that is stuck, so the roll is made to prove that the
  // match still moves on.
  h.press("btn_play");
  EXPECT_NE(turn_to_text(h.game().turn), turn_before) << "the roll did not go on";
}

// One row of the settings test: the controls pressed in order, then what must be kept. Muting has
// a field of its own because it is not part of Preferences.
struct SettingsCase {
  const char* name;
  std::vector<const char*> presses;
  Preferences kept;
  bool muted;
};

// Each change is stored at once and read back by the next run of the game (a new application
// over the same store), which shows it on the page and plays by it.
TEST(SettingsPage, EveryChangeIsKeptAcrossARestart) {
  // Volume starts at 100 and moves by 10 a press: three presses down give 70, and twelve stop at 0
  // instead of reaching -20. Down, up, up goes 90, 100, 100, which equals the defaults again. The
  // last row changes everything together, to show that one setting does not overwrite another.
  const SettingsCase cases[] = {
      {"untouched", {}, Preferences{}, false},
      {"softer", {"btn_volume_down", "btn_volume_down", "btn_volume_down"}, Preferences{70, ComputerPace::AsWritten, false}, false},
      {"silent", std::vector<const char*>(12, "btn_volume_down"), Preferences{0, ComputerPace::AsWritten, false}, false},
      {"louder stops at the top", {"btn_volume_down", "btn_volume_up", "btn_volume_up"}, Preferences{}, false},
      {"fast", {"btn_pace_fast"}, Preferences{100, ComputerPace::Fast, false}, false},
      {"fast and back", {"btn_pace_fast", "btn_pace_normal"}, Preferences{}, false},
      {"tap skips", {"btn_tap_skips"}, Preferences{100, ComputerPace::AsWritten, true}, false},
      {"muted", {"btn_settings_sound"}, Preferences{}, true},
      {"all", {"btn_volume_down", "btn_pace_fast", "btn_tap_skips", "btn_settings_sound"},
       Preferences{90, ComputerPace::Fast, true}, true},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.press("btn_settings");
    for (const char* control : c.presses) h.press(control);
    h.press("btn_settings_close");
    EXPECT_EQ(read_preferences(h.store), c.kept);
    // The running game must already play at the new volume, so this looks at the audio itself
    // besides the stored value.
    EXPECT_EQ(h.audio.volume, c.kept.volume);
    EXPECT_EQ(h.audio.muted, c.muted);
    EXPECT_EQ(h.shown("btn_mute_muted"), c.muted);

    // The new application gets the same parts, and so the same store, which is how the settings
    // reach it. It is built before the assignment destroys the old one.
    h.app = std::make_unique<Application>(h.parts(), Config{}, std::string(SOUK_ASSET_DIR) + "/layout");
    // Fresh audio wipes the volume and mute left by the first run, so the values checked below can
    // only come from the new application. As the reset follows its construction, they have to be
    // applied from here on.
    h.audio = SilentAudio{};
    h.press("btn_settings");
    EXPECT_EQ(h.text("txt_volume"), text(TextId::SettingsVolumeValue, false, {std::to_string(c.kept.volume)}));
    // The two pace marks are checked as a pair, so a page showing both or neither fails.
    EXPECT_EQ(h.shown("sel_pace_fast"), c.kept.pace == ComputerPace::Fast);
    EXPECT_EQ(h.shown("sel_pace_normal"), c.kept.pace == ComputerPace::AsWritten);
    EXPECT_EQ(h.text("txt_btn_tap_skips"),
              text(c.kept.tap_skips_glide ? TextId::SettingsTapSkipsOn : TextId::SettingsTapSkipsOff, false));
    EXPECT_EQ(h.text("txt_btn_settings_sound"), text(c.muted ? TextId::SettingsSoundOff : TextId::SettingsSoundOn, false));
    EXPECT_EQ(h.audio.volume, c.kept.volume) << "the restarted game plays at another volume";
    EXPECT_EQ(h.shown("btn_mute_muted"), c.muted);
  }
}

TEST(SettingsPage, SpeaksTheStoredLanguage) {
  Harness h;
  h.store.set_text("Language_Code", "ara");
  h.press("btn_settings");
  EXPECT_EQ(h.text("settings_title"), text(TextId::SettingsTitle, true));
  // Nothing but the language was stored, so the volume shown is the default 100. The number is
  // passed in the same digits as for English.
  EXPECT_EQ(h.text("txt_volume"), text(TextId::SettingsVolumeValue, true, {"100"}));
  EXPECT_EQ(h.text("txt_btn_pace_fast"), text(TextId::SettingsPaceFast, true));
}

// Raw integers as they could stand in the store, and the preferences they must be read as.
struct StoredCase {
  const char* name;
  std::int32_t volume, pace, tap;
  Preferences read;
};

// Volume is clamped to 0 to 100, so -5 reads as 0 and 250 as 100. Pace and tap have no nearest
// value: 7 and 3 read as the defaults, so a non-zero tap is not enough to turn the setting on.
TEST(Preferences, ValuesOutOfRangeReadAsTheNearestOrTheDefault) {
  const StoredCase cases[] = {
      {"in range", 40, 1, 1, Preferences{40, ComputerPace::Fast, true}},
      {"below", -5, 0, 0, Preferences{0, ComputerPace::AsWritten, false}},
      {"above", 250, 7, 3, Preferences{100, ComputerPace::AsWritten, false}},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // The keys are written straight to the store because the page's own controls stop at the
    // limits and could not produce these values.
    h.store.set_int(kVolumeKey, c.volume);
    h.store.set_int(kPaceKey, c.pace);
    h.store.set_int(kTapSkipsKey, c.tap);
    EXPECT_EQ(read_preferences(h.store), c.read);
  }
  // With none of the keys stored, reading must give the same values as a default Preferences.
  Harness empty;
  EXPECT_EQ(read_preferences(empty.store), Preferences{});
}

}  // namespace
}  // namespace souk

namespace souk {
namespace {

// Shared edges count as inside, and the small tolerance absorbs float rounding in the sums, so a
// child that exactly fills its parent passes.
bool inside(const Rect& in, const Rect& out) {
  constexpr float kEps = 0.01f;
  return in.x >= out.x - kEps && in.y >= out.y - kEps && in.x + in.w <= out.x + out.w + kEps &&
         in.y + in.h <= out.y + out.h + kEps;
}
// The comparisons are strict, so neighbours that only touch do not overlap: with one piece
// spanning 0 to 10 and the next starting at 10, 10 < 10 is false.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// In every shape of the layouts, each element of the pages lies inside the element it belongs
// to, all the way up to the canvas, and the pieces of a card or of a row (a topic's picture and
// its words, a row of controls) never lie over one another.
TEST(PagesLayout, EveryShapePlacesThePagesInsideTheirCardsWithoutOverlaps) {
  const std::string dir = std::string(SOUK_ASSET_DIR) + "/layout/";
  const LayoutShapes shapes = LayoutShapes::load(dir);
  // Counts the parent and child pairs looked at. Pages not found are skipped silently, so without
  // this count a renamed page would let the test pass with nothing checked.
  int checked = 0;
  for (const LayoutShape& shape : shapes.all()) {
    for (const auto& [screen, file] : shape.files) {
      const Layout layout = LayoutLoader::load_file(dir + file);
      const ElementTree& tree = *layout.tree;
      const Rect canvas = tree.find(screen == "menu" ? "MenuScreen" : "GameScreen")->rect;
      for (const char* page : {"howto_panel", "settings_panel", "hint_tile"}) {
        const Element* root = tree.find(page);
        // A screen's layout need not hold all three pages, so a missing one is passed over.
        if (!root) continue;
        SCOPED_TRACE(file + " " + page);
        EXPECT_TRUE(inside(root->rect, canvas));
        // The tree is walked with an explicit stack. Each child is compared with its direct parent
        // only, and the page's root with the canvas, which together carry the containment all the
        // way up.
        std::vector<const Element*> todo{root};
        while (!todo.empty()) {
          const Element* e = todo.back();
          todo.pop_back();
          const auto& kids = e->children();
          for (std::size_t i = 0; i < kids.size(); ++i) {
            ++checked;
            EXPECT_TRUE(inside(kids[i]->rect, e->rect)) << kids[i]->name() << " leaves " << e->name();
            // A control's marker and caption fill it together; every other group is laid side by side.
            if (!e->is_control()) {
              // Starting at i + 1 takes each pair of siblings once and never compares an element
              // with itself.
              for (std::size_t j = i + 1; j < kids.size(); ++j) {
                EXPECT_FALSE(overlap(kids[i]->rect, kids[j]->rect)) << kids[i]->name() << " over " << kids[j]->name();
              }
            }
            todo.push_back(kids[i]);
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace souk
