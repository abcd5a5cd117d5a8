// z_how_to_play: the how-to-play page, on the menu and on the game screen, opened by the round
// "?" control (operation "how_to_play_open") and laid on the element it is placed on (a modal
// panel). Three pages of four topics, each a picture of the game's own art beside a title and a
// few lines: the ring, buying and rent, luck and tax, prison; debts and selling, dropping out,
// winning, tapping a tile; the words of the board (Houses, Drops, the revenue) and the settings.
// Back and Next turn the pages (each is hidden where there is no page to turn to), Close hides
// the panel.
//
// The texts are the interface's own (screen/texts.h) in the stored language, written as the page
// opens and turns, never before: a screen that never opens the page writes nothing of it. The
// squares pictured are those of the board in play (or chosen on the menu). Opening and closing
// change nothing of the match: what was on screen before is there after it.
#pragma once

#include <array>

#include "screen/component.h"

namespace souk {

class HowToPlay : public Component {
 public:
  static constexpr const char* kKind = "z_how_to_play";
  static constexpr int kPages = 3;
  static constexpr int kTopicsPerPage = 4;

  // Binds the page's elements under `panel` (howto_title, howto_page, howto_pic[0..3],
  // howto_text[0..3], the three controls and their captions); throws LayoutError when one is
  // missing.
  HowToPlay(Services& services, ElementTree& tree, Element& panel);

  void add_operations(OperationTable& ops) override;

  // Shows the first page in the stored language.
  void open();
  // The page before or after; nothing beyond the first or the last, or while the panel is hidden.
  void back();
  void next();
  void close();
  int page() const { return page_; }

 private:
  void show_page(int page);
  bool arabic() const;

  Element *page_number_, *back_, *next_;
  std::array<Element*, kTopicsPerPage> pictures_{}, texts_{};
  int page_ = 0;
};

}  // namespace souk
