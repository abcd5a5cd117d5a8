#include "turn/tile_hint.h"

#include <string>

#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"

namespace souk {

TileHint::TileHint(Services& services, ElementTree& tree, Element& hint) : Component(services, tree, hint) {
  const ElementBinder b(tree);
  words_ = &b.label("txt_hint_tile");
  tile_card_ = &b.one("tile_card");
  play_panel_ = &b.one("PlayPanel");
}

void TileHint::on_create() {
  if (services_.store.get_int(kSeenKey, 0) == 1) return;
  const bool arabic = is_arabic_code(services_.store.get_text("Language_Code", "eng"));
  write_own_words(tree_, words_->name().c_str(), TextId::HintTapTile, arabic);
  element_.show();
  // Kept as it shows, not as it goes: it goes as the seats begin to play, and nothing of ours is
  // written while they do.
  services_.store.submit_group({StoreWrite{kSeenKey, std::int32_t{1}}});
}

void TileHint::on_frame() {
  if (!element_.shown() || (!tile_card_->shown() && play_panel_->shown())) return;
  element_.hide();
}

}  // namespace souk
