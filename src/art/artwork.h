// The game's pictures, drawn by the program itself at start-up: board squares of both boards, die
// faces, seat portraits, tokens, owner marks, icons and panel art. A small software rasterizer
// with anti-aliased edges produces plain RGBA buffers; the window uploads them into textures.
// Nothing here depends on a graphics library, and the same name and size always give the same
// pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace souk {

// Row-major pixels, 0xRRGGBBAA, straight (not premultiplied) alpha.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> rgba;
};

// Draws the named picture at the given size. Unknown names give a neutral placeholder (never an
// empty image); sizes below 1 are taken as 1. A picture fills a box of another shape by keeping
// its proportions on the shorter side and widening its ground along the longer one. Safe to call
// from several threads at once.
//
// Names: "inter/00".."inter/25" and "arab/00".."arab/25" (the squares of the international and
// the Arab board), "dice/1".."dice/6", "seat/0".."seat/5" (portraits), "token/0".."token/5"
// (pointing up, in the seat colours, each with its seat's number), "mark/owner" (mostly white, to
// be tinted; drawn along the longer side of the requested size), "mark/owner/0".."mark/owner/5"
// (in the seat's colour already, with its number on it: drawn untinted), "icon/money", "icon/assets", "icon/oil", "icon/score",
// "icon/best", "icon/price", "icon/revenue", "icon/sound" (the mute control), "icon/muted" (a bar to lay over
// it), "icon/stats" (the statistics page's control), "board/emblem", "art/logo", "art/spinner",
// "art/prison", "art/debt", "art/result" (the win), "art/loss", "art/offline". Every square
// carries its number in a corner away from its owner mark.
//
// A money chart is named by its data, "chart/<l|r>/<zero>/<series>/<series>...": time runs from
// the left (l) or from the right (r); <zero> is where money 0 lies, 0 (the bottom) to 1000 (the
// top), or "-" when it lies off the chart; each series is one seat's points, 0 to 1000 separated
// by commas, seat 0 first, all of one length (at most six series). Each line is drawn in its
// seat's colour and carries the seat's number at its end. A chart name that breaks these rules
// gives the placeholder; "chart/l/-" alone draws the empty chart.
Image draw_picture(std::string_view name, int w, int h);

// What to draw for `picture` under a tint of this colour. The owner mark tinted in a seat's
// colour is drawn as that seat's numbered mark, which carries the colour itself (`tinted` false),
// since some seat colours lie too close to be told apart by hue; every other picture and colour
// is drawn as named, under its tint.
struct TintedPicture {
  std::string name;
  bool tinted = true;
};
TintedPicture picture_for_tint(std::string_view picture, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Every picture name the artwork knows, in a stable order.
std::vector<std::string> picture_names();

}  // namespace souk
