// z_tile_hint: the hint that a tile can be tapped for its card ("Tap a tile to see its card"),
// shown on the first game screen until the person first taps a tile or plays their turn, and
// never again: the store keeps kSeenKey as 1 as it shows. A game whose store holds the key never
// shows it. Its words are the interface's own text (HintTapTile) in the stored language.
#pragma once

#include "screen/component.h"

namespace souk {

class TileHint : public Component {
 public:
  static constexpr const char* kKind = "z_tile_hint";
  static constexpr const char* kSeenKey = "souk_hint_tile";

  // Binds txt_hint_tile, the tile card and the play panel; throws LayoutError when one is missing.
  TileHint(Services& services, ElementTree& tree, Element& hint);

  void on_create() override;
  // Hides the hint for good once the tile card is up or the play panel has gone.
  void on_frame() override;

 private:
  Element *words_, *tile_card_, *play_panel_;
};

}  // namespace souk
