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
// (pointing up, in the seat colours), "mark/owner" (mostly white, to be tinted; drawn along the
// longer side of the requested size), "icon/money", "icon/assets", "icon/oil", "icon/score",
// "icon/best", "icon/price", "icon/revenue", "board/emblem", "art/logo", "art/spinner",
// "art/prison", "art/debt", "art/result", "art/offline".
Image draw_picture(std::string_view name, int w, int h);

// Every picture name the artwork knows, in a stable order.
std::vector<std::string> picture_names();

}  // namespace souk
