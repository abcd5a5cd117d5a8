/*
 * Fills and turns the pages of the how-to-play panel from a fixed table of topics. The constructor
 * looks up the elements once, and show_page then rewrites the same four picture and text slots for
 * whichever page is asked for. Opening writes the fixed captions and the first page before the
 * panel is shown; back and next go through show_page, which keeps page_ and the two arrows in
 * step. Language and board are read from the services at each page change instead of being stored
 * here.
 */
#include "menu/how_to_play.h"

#include <cstdio>
#include <string>

#include "match/game_manager.h"
#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"
#include "screen/texts.h"

namespace souk {

namespace {

// A topic's picture: a name of the artwork, or a square of the board in play (kSquare + number).
struct Topic {
  // A non-null `picture` wins; `square` is used only when `picture` is null, so a topic needs one
  // of the two.
  TextId text;
  const char* picture;
  int square = -1;
};

constexpr Topic kTopics[HowToPlay::kPages][HowToPlay::kTopicsPerPage] = {
    {{TextId::HowToRing, "token/0"}, {TextId::HowToBuy, nullptr, 1}, {TextId::HowToLuck, nullptr, 3},
     {TextId::HowToPrison, nullptr, 19}},
    {{TextId::HowToDebt, "art/debt"}, {TextId::HowToOut, "seat/3"}, {TextId::HowToWin, "art/result"},
     {TextId::HowToTap, nullptr, 7}},
    {{TextId::HowToHouses, "icon/assets"}, {TextId::HowToDrops, "icon/oil"},
     {TextId::HowToRevenue, "icon/revenue"}, {TextId::HowToYourWay, "icon/settings"}},
};

constexpr OwnCaption kControls[] = {
    {"howto_title", TextId::HowToTitle},
    {"txt_btn_howto_back", TextId::HowToBack},
    {"txt_btn_howto_next", TextId::HowToNext},
    {"txt_btn_howto_close", TextId::HowToClose},
};

// The number is padded to two digits to form the picture name: square 3 gives "arab/03" or
// "inter/03".
std::string square_picture(bool arab_board, int square) {
  char name[16];
  std::snprintf(name, sizeof name, "%s/%02d", arab_board ? "arab" : "inter", square);
  return name;
}

// has_shaping() is tested first because the second test reads through the shaping pointer.
void write(Element& e, const std::string& words) {
  if (e.has_shaping() && e.label()->shaping->enabled) e.set_shaping_source(words);
  else e.set_plain_text(words);
}

}  // namespace

HowToPlay::HowToPlay(Services& services, ElementTree& tree, Element& panel)
    : Component(services, tree, panel) {
  const ElementBinder b(tree);
  page_number_ = &b.label("howto_page");
  back_ = &b.one("btn_howto_back");
  next_ = &b.one("btn_howto_next");
  // The result is dropped on purpose: the lookup only makes a missing element fail at
  // construction, and the caption loop below does the same.
  b.one("btn_howto_close");
  for (const OwnCaption& c : kControls) b.label(c.element);
  const auto pictures = b.list("howto_pic", kTopicsPerPage);
  const auto texts = b.labels("howto_text", kTopicsPerPage);
  for (int k = 0; k < kTopicsPerPage; ++k) {
    pictures_[static_cast<std::size_t>(k)] = pictures[static_cast<std::size_t>(k)];
    texts_[static_cast<std::size_t>(k)] = texts[static_cast<std::size_t>(k)];
  }
}

void HowToPlay::add_operations(OperationTable& ops) {
  ops["how_to_play_open"] = [this] { open(); };
  ops["how_to_play_back"] = [this] { back(); };
  ops["how_to_play_next"] = [this] { next(); };
  ops["how_to_play_close"] = [this] { close(); };
}

bool HowToPlay::arabic() const {
  return is_arabic_code(services_.store.get_text("Language_Code", "eng"));
}

void HowToPlay::open() {
  // show_page does not touch these captions, so they are written here, in the language current at
  // opening.
  write_captions(tree_, kControls, arabic());
  show_page(0);
  element_.show();
}

void HowToPlay::back() {
  if (element_.shown() && page_ > 0) show_page(page_ - 1);
}

void HowToPlay::next() {
  if (element_.shown() && page_ + 1 < kPages) show_page(page_ + 1);
}

void HowToPlay::close() { element_.hide(); }

// `page` indexes kTopics unchecked and must be 0 to kPages - 1; back and next test the bounds
// before calling.
void HowToPlay::show_page(int page) {
  page_ = page;
  const bool in_arabic = arabic();
  const bool arab_board = services_.game.is_arab_mode || services_.store.get_int("is_arab_mode", 0) == 1;
  for (int k = 0; k < kTopicsPerPage; ++k) {
    const Topic& t = kTopics[page][k];
    const auto at = static_cast<std::size_t>(k);
    pictures_[at]->set_picture(t.picture ? std::string(t.picture) : square_picture(arab_board, t.square));
    write(*texts_[at], std::string(text(t.text, in_arabic)));
  }
  // Pages count from 0 inside and from 1 for the reader: page_ 0 is written with "1" and "3".
  write(*page_number_, text(TextId::HowToPage, in_arabic, {std::to_string(page + 1), std::to_string(kPages)}));
  back_->set_shown(page > 0);
  next_->set_shown(page + 1 < kPages);
}

}  // namespace souk
