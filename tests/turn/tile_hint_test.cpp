// The first match's hint that a tile opens its card: up until a tile is tapped or the turn is
// played, then never again.
#include "turn/tile_hint.h"

#include "screen/exit_dialog.h"
#include "screen/texts.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

TEST(TileHint, ShownInTheFirstMatchUntilATileIsTappedThenNeverAgain) {
  Harness h;
  h.store.set_text("Language_Code", "ara");
  h.start_match();
  h.wait(3);
  ASSERT_TRUE(h.shown("hint_tile"));
  EXPECT_EQ(h.text("txt_hint_tile"), text(TextId::HintTapTile, true));
  EXPECT_EQ(h.store.get_int(TileHint::kSeenKey, 0), 1);
  h.press("tile_hit[5]");
  h.frames(1);
  EXPECT_FALSE(h.shown("hint_tile"));

  h.scene().exit_dialog().exit_action();
  h.frames(1);
  h.start_match();
  h.wait(3);
  EXPECT_FALSE(h.shown("hint_tile"));
  EXPECT_TRUE(h.recorder->matching("show hint_tile").size() == 1u) << "shown a second time";
}

TEST(TileHint, GoesForGoodOnceTheTurnIsPlayed) {
  Harness h;
  h.start_match();
  h.wait(3);
  ASSERT_TRUE(h.shown("hint_tile"));
  h.scene().Pass_the_turn();
  h.frames(2);
  EXPECT_FALSE(h.shown("hint_tile"));
}

}  // namespace
}  // namespace souk
