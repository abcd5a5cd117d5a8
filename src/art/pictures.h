// The painters of the game's pictures and the motifs they share (internal to the artwork; the
// catalogue in artwork.cpp names them). Every painter draws in design units on the canvas it is
// given: 100 units across the shorter side, centred.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

#include "art/raster.h"

namespace souk::art {

// motifs.cpp
inline const Col kGold = hex(0xe3ae45);
inline const Col kGoldLight = hex(0xf8dc8a);
inline const Col kGoldDark = hex(0x9c6a1c);
Paint gold_paint(float y0, float y1);
// A filled shape with a dark rim: the usual way a motif stands out from its ground.
void inked(Canvas& c, const Shape& s, const Paint& body, float rim = 2.2f, Col ink = kInk);
void sun(Canvas& c, V at, float r, Col body, float glow = 1.9f);
void cloud(Canvas& c, V at, float size, Col body = kWhite);
// Water from y to the bottom with a few light wave lines.
void water(Canvas& c, float y, Col body);
// Rays from a centre, every other wedge lighter.
// Measured as the nearest ray only: the angle is folded onto one ray, then the distance to that
// wedge taken.
void sunburst(Canvas& c, V at, int rays, Col light, float turn = 0);
// A palm tree: curved trunk and fronds.
void palm(Canvas& c, V base, float height, Col body, float lean = 4);
// The question mark of the luck squares, drawn as a stroke and a dot, height about 1.0 x size.
Shape question_mark(V at, float size);
// A gold coin seen from the front, with an embossed star.
void coin(Canvas& c, V at, float r);
void coin_stack(Canvas& c, V base, float rx, int count);
// A thick arrow from `from` to `to`, with a head of the given width.
Shape arrow(V from, V to, float shaft, float head);
// A thick circular arrow with its head at the end angle, turning clockwise.
Shape circular_arrow(V at, float r, float a0, float a1, float width);
// The eight-pointed star lattice of the Arab board: a star in every cell and a dot in a small
// square at every cell corner.
Shape lattice_pattern(Box area, float cell);
// A number ("0".."9" digits only; other characters leave a gap) as stroked digits of the given
// height, centred on `centre`, and how wide it comes out.
Shape number_shape(std::string_view digits, V centre, float height, float stroke);
float number_width(std::string_view digits, float height);
// The number in `ink` on a rounded pill of `ground` with a dark rim: a square's number, a seat's.
void number_badge(Canvas& c, std::string_view digits, V centre, float height, Col ground, Col ink);

// chart.cpp
// The money chart a "chart/..." name describes (artwork.h); false, drawing nothing, for a name
// that is no chart.
bool money_chart(Canvas& c, std::string_view spec);

// tiles.cpp
enum class Common { TileMask, InterFrame, Lattice, ArchMask, ArchSurround, ArabFrame };
// Only the sizes drawn last are kept, so that a window resized through many sizes does not
// collect the pictures of all of them. Made outside the lock: two threads may both make the same
// thing at once, and keep either, since both come out the same.
template <typename T>
std::shared_ptr<const T> per_size(Common what, int w, int h, const std::function<T()>& make) {
  using Key = std::tuple<Common, int, int>;
  static std::mutex guard;
  static std::deque<std::pair<Key, std::shared_ptr<const T>>> kept;
  constexpr std::size_t kKept = 48;  // every kind of common part at a dozen sizes
  const Key key{what, w, h};
  auto find = [&]() -> std::shared_ptr<const T> {
    for (const auto& [k, v] : kept)
      if (k == key) return v;
    return nullptr;
  };
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = find()) return found;
  }
  auto made = std::make_shared<const T>(make());
  const std::lock_guard<std::mutex> lock(guard);
  if (auto found = find()) return found;
  kept.emplace_back(key, made);
  if (kept.size() > kKept) kept.pop_front();
  return made;
}
using SharedMask = std::shared_ptr<const Canvas::Mask>;
struct Part {
  Shape shape;
  Paint paint;
};
inline const Col kMarble = hex(0xf3ecdc);
Shape tile_shape(const Canvas& c);
Shape everywhere(const Canvas& c);
SharedMask tile_mask(const Canvas& c);
// A layer drawn once per size by `draw` on an empty canvas, laid over the canvas.
void lay_common(Canvas& c, Common what, const std::function<void(Canvas&)>& draw);
// Start: a circular arrow round a gold coin (the bonus paid on passing).
void start_sign(Canvas& c, Col arrow_body);
// Luck: a card with a question mark, the mark's colour telling the three squares apart.
void luck_sign(Canvas& c, Col mark, float tilt);
void tax_sign_inter(Canvas& c, bool second);
// Tax, Arab board (a trial): golden scales of justice.
void scales(Canvas& c, float tilt);
// Prison: a barred window.
void bars(Canvas& c, const Shape& opening, float x0, float x1, float y0, float y1);
void padlock(Canvas& c, V at, float size);
void stone_wall(Canvas& c, Col stone);
void figure(Canvas& c, const std::vector<Part>& parts, float rim = 1.3f);
// Thin details drawn inside a shape only.
void details(Canvas& c, const Shape& inside, const Shape& lines, Col ink);
// Diagonal cross-hatching for lattice towers.
Shape lattice(Box area, float cell, float width);
// A round-topped opening: an arch window or doorway.
Shape arch_opening(float x0, float x1, float top, float bottom);
Shape arch_row(float x0, float x1, float step, float w, float top, float bottom);
// A tiered roof with upturned eaves, as on a Chinese temple.
Shape eave_roof(float cx, float bottom, float half_bottom, float half_top, float height);
// An onion dome standing on y = base.
Shape onion(float cx, float base, float w, float h);
// A smooth dome (half an ellipse) on y = base.
Shape dome(float cx, float base, float rx, float ry);
// A flame pointing up.
Shape flame(V tip, float w, float h);
void torch_flame(Canvas& c, V tip, float w, float h);
// Lit windows over a set of buildings.
void lit_windows(Canvas& c, const Shape& buildings, Col light);
void night_stars(Canvas& c, const std::vector<V>& at);
void board_square(Canvas& c, bool arab, int square);

// tiles_inter.cpp
void inter_special(Canvas& c, int square);
void inter_city(Canvas& c, int square);

// tiles_arab.cpp
// Arab squares: a jewel-coloured ground with the star lattice, a pointed arch open onto a warm
// sky, the landmark inside the arch.
//
// The arch: two circles meeting at the apex over straight sides.
Shape arch_window(float x0 = 15, float x1 = 85, float spring = 46, float top = 6, float bottom = 92);
void arab_special(Canvas& c, int square);
void arab_city(Canvas& c, int square);

// dice.cpp
void die_face(Canvas& c, int pips);

// portraits.cpp
Col seat_color(int seat);
void face(Canvas& c, Col skin, bool beard, Col beard_col);
void portrait(Canvas& c, int seat);

// tokens.cpp
void token(Canvas& c, int seat);
// The owner mark; with a seat (0..5) it carries that seat's number as well.
void owner_mark(Canvas& c, int seat = -1);

// icons.cpp
void icon_money(Canvas& c);
void icon_assets(Canvas& c);
void icon_oil(Canvas& c);
void icon_score(Canvas& c);
void trophy(Canvas& c, V at, float size);
void icon_best(Canvas& c);
void icon_price(Canvas& c);
void icon_revenue(Canvas& c);
void icon_sound(Canvas& c);
void icon_stats(Canvas& c);
void icon_muted(Canvas& c);
void icon_help(Canvas& c);
void icon_settings(Canvas& c);

// panel_art.cpp
void board_emblem(Canvas& c);
// The game's mark: a market stall under a striped awning, coins on its counter, a dome and a
// minaret behind it, all in a gold eight-pointed star.
void logo(Canvas& c);
void spinner(Canvas& c);
void prison_art(Canvas& c);
void debt_art(Canvas& c);
void result_art(Canvas& c);
void loss_art(Canvas& c);
void offline_art(Canvas& c);
void placeholder(Canvas& c);

}  // namespace souk::art
