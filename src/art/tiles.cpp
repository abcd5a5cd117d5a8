// What the squares of both boards share: the per-size common layers, the signs of the special
// squares, the landmark helpers, and the choice of painter for a square.

#include "art/pictures.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Board squares: the common grounds and frames.
//
// Every square of a board drawn at one size has the same outline, frame, lattice and arch, so
// those are drawn once per size and kept: a square then costs little more than its landmark.

Shape tile_shape(const Canvas& c) {
  const Box f = c.frame();
  return rect(f.x0, f.y0, f.x1, f.y1, 9);
}
Shape everywhere(const Canvas& c) {
  const Box f = inflate(c.frame(), 2);
  return rect(f.x0, f.y0, f.x1, f.y1);
}

SharedMask tile_mask(const Canvas& c) {
  return per_size<Canvas::Mask>(Common::TileMask, c.width(), c.height(), [&] { return c.mask_of(tile_shape(c)); });
}
void lay_common(Canvas& c, Common what, const std::function<void(Canvas&)>& draw) {
  c.composite(*per_size<std::vector<Premul>>(what, c.width(), c.height(), [&] {
    Canvas layer(c.width(), c.height());
    draw(layer);
    return layer.layer();
  }));
}

// ---------------------------------------------------------------------------------------------
// Special squares. Each board draws the same sign for the same kind of square, so start, luck,
// tax and prison read at a glance; the board's own ground and frame tell the boards apart.

void start_sign(Canvas& c, Col arrow_body) {
  const V at{50, 52};
  const Shape a = circular_arrow(at, 30, 150, 430, 11);
  c.shadow(a, {1.2f, 2}, 3);
  inked(c, a, vgrad(15, 85, lighter(arrow_body, 0.25f), darker(arrow_body, 0.2f)), 2.4f);
  c.fill(arc(at, 32.2f, 200, 300, 2.2f), alpha(kWhite, 0.5f));
  coin(c, at, 16);
}

void luck_sign(Canvas& c, Col mark, float tilt) {
  const V at{50, 51};
  const Shape card = turned(rect(28, 17, 72, 85, 8), at, tilt);
  c.shadow(card, {1.5f, 2.5f}, 4);
  inked(c, card, vgrad(17, 85, kWhite, hex(0xf1e8d6)), 1.8f);
  c.fill(turned(outline(rect(32, 21, 68, 81, 5), 1.2f), at, tilt), alpha(mark, 0.45f));
  const Shape q = turned(question_mark(at, 46), at, tilt);
  c.fill(grown(q, 2.2f), kInk);
  c.fill(q, vgrad(25, 80, lighter(mark, 0.2f), darker(mark, 0.2f)));
  for (V s : {V{20, 22}, V{82, 30}, V{78, 82}})
    c.fill(star(s, 4, 5, 1.6f), alpha(kWhite, 0.9f));
}

namespace {
// Tax, international board: a money bag with a red arrow pointing down.
// A sack tied at the neck, its top gathered in a ruffle.
void money_bag(Canvas& c, V at, float size) {
  auto p = [&](float x, float y) { return at + V{x * size, y * size}; };
  Path half;
  half.to(p(0, -0.2f)).to(p(0.1f, -0.2f)).cubic(p(0.14f, -0.12f), p(0.42f, -0.02f), p(0.4f, 0.2f), 10)
      .quad(p(0.38f, 0.42f), p(0, 0.42f), 8);
  const Shape body = symmetric(half.points(), at.x);
  const Shape ruffle = ellipse(p(-0.13f, -0.3f), 0.1f * size, 0.08f * size) | ellipse(p(0.13f, -0.3f), 0.1f * size, 0.08f * size) |
                       ellipse(p(0, -0.34f), 0.09f * size, 0.09f * size) | rect(p(-0.1f, 0).x, p(0, -0.32f).y, p(0.1f, 0).x, p(0, -0.18f).y);
  const Shape bag = body | ruffle;
  c.shadow(bag, {1.5f, 2.5f}, 4);
  c.fill(grown(bag, 2.f), kInk);
  c.fill(ruffle, lit(p(0, -0.3f), 0.2f * size, hex(0xc8965a)));
  c.fill(body, lit(p(0, 0.12f), 0.42f * size, hex(0xd2a366)));
  const Shape tie = rect(p(-0.15f, 0).x, p(0, -0.235f).y, p(0.15f, 0).x, p(0, -0.175f).y, 0.03f * size);
  c.fill(grown(tie, 0.8f), kInk);
  c.fill(tie, hgrad(tie.box.x0, tie.box.x1, hex(0x9a6532), hex(0x5e3a1a)));
  c.fill(octastar(p(0, 0.14f), 0.14f * size), alpha(hex(0x8a5a2a), 0.75f));
  c.fill(octastar(p(0, 0.14f), 0.07f * size), alpha(hex(0xf2d9a0), 0.6f));
}
}  // namespace

void tax_sign_inter(Canvas& c, bool second) {
  const float bx = second ? 58 : 42, ax = second ? 22 : 78;
  money_bag(c, {bx, 52}, 72);
  const Shape a = arrow({ax, 20}, {ax, 80}, 9, 20);
  inked(c, a, vgrad(20, 80, hex(0xf25c4a), hex(0xb81f16)), 2.f);
  for (float y : {30.f, 44.f}) c.fill(circle({ax, y}, 1.3f), alpha(kWhite, 0.6f));
}

void scales(Canvas& c, float tilt) {
  const V pivot{50, 26};
  const float a = tilt * kPi / 180.f;
  const V arm{30 * std::cos(a), 30 * std::sin(a)};
  Shape parts = rect(47, 24, 53, 80, 1.5f) | rect(34, 78, 66, 85, 3) | circle(pivot, 4.5f) |
                segment(pivot - arm, pivot + arm, 4);
  for (V end : {pivot - arm, pivot + arm}) {
    const V pan = end + V{0, 30};
    parts = parts | segment(end, pan + V{-12, 0}, 1.6f) | segment(end, pan + V{12, 0}, 1.6f) |
            (ellipse(pan, 13, 6) & rect(pan.x - 14, pan.y, pan.x + 14, pan.y + 7));
  }
  c.shadow(parts, {1.2f, 2}, 3);
  inked(c, parts, gold_paint(18, 86), 1.8f);
  c.fill(circle(pivot, 1.8f), kGoldLight);
}

void bars(Canvas& c, const Shape& opening, float x0, float x1, float y0, float y1) {
  c.fill(grown(opening, 2.5f), kInk);
  c.fill(opening, vgrad(y0, y1, hex(0x1b1d2a), hex(0x3a3f55)));
  const int count = 4;
  for (int i = 0; i < count; ++i) {
    const float x = lerp(x0, x1, (static_cast<float>(i) + 0.5f) / count);
    c.fill(rect(x - 2.6f, y0 - 2, x + 2.6f, y1 + 2, 1.5f) & grown(opening, 1.f), side_lit(x - 2.6f, x + 2.6f, hex(0x8d96a3)));
  }
  c.fill(rect(x0 - 2, (y0 + y1) / 2 - 2.5f, x1 + 2, (y0 + y1) / 2 + 2.5f, 1.5f) & grown(opening, 1.f),
         vgrad((y0 + y1) / 2 - 2.5f, (y0 + y1) / 2 + 2.5f, hex(0xaab2bd), hex(0x5f6873)));
}
void padlock(Canvas& c, V at, float size) {
  const float s = size / 20;
  inked(c, arc(at + V{0, -4 * s}, 5.5f * s, 180, 360, 2.6f * s), hex(0x9aa3ad), 1.4f);
  c.fill(rect(at.x - 5.5f * s, at.y - 4.5f * s, at.x - 3.5f * s, at.y - 1 * s), hex(0x9aa3ad));
  const Shape body = rect(at.x - 8 * s, at.y - 2 * s, at.x + 8 * s, at.y + 10 * s, 2.5f * s);
  inked(c, body, lit(at + V{0, 4 * s}, 9 * s, kGold), 1.6f);
  c.fill(circle(at + V{0, 3 * s}, 1.8f * s) | rect(at.x - 0.8f * s, at.y + 3 * s, at.x + 0.8f * s, at.y + 7 * s), kInk);
}
void stone_wall(Canvas& c, Col stone) {
  const Box f = c.frame();
  c.fill(everywhere(c), vgrad(f.y0, f.y1, lighter(stone, 0.12f), darker(stone, 0.2f)));
  const Col joint = alpha(darker(stone, 0.45f), 0.55f);
  c.fill(horizontal_lines(f.y0, f.y1, 12, f.x0 - 2, f.x1 + 2, 1.2f), joint);
  // Bricks laid in bond: the upright joints of alternate courses are offset by half a brick.
  const Shape uprights = repeated(rect(-6.6f, -12, -5.4f, 0) | rect(5.4f, 0, 6.6f, 12), {24, 24}, {f.x0 + 26, f.y0 + 12}, f);
  c.fill(uprights, joint);
}

// ---------------------------------------------------------------------------------------------
// Landmarks. A landmark is a figure: parts with their own paint, held together by one dark rim
// round their union, the way a printed board draws its pictures.

void figure(Canvas& c, const std::vector<Part>& parts, float rim) {
  // The rim of the union is the union of the parts' rims: each part's rim is measured on its own,
  // all before any body, so that no rim falls over a neighbouring part.
  for (const Part& p : parts) c.fill(grown(p.shape, rim), kInk);
  for (const Part& p : parts) c.fill(p.shape, p.paint);
}

void details(Canvas& c, const Shape& inside, const Shape& lines, Col ink) {
  c.push_clip(inside);
  c.fill(lines, ink);
  c.pop_clip();
}

Shape lattice(Box area, float cell, float width) {
  const Shape unit = segment({-cell / 2, -cell / 2}, {cell / 2, cell / 2}, width) |
                     segment({-cell / 2, cell / 2}, {cell / 2, -cell / 2}, width);
  return repeated(unit, {cell, cell}, {area.x0, area.y0}, area);
}
Shape arch_opening(float x0, float x1, float top, float bottom) {
  const float r = (x1 - x0) / 2;
  return rect(x0, top + r, x1, bottom) | circle({(x0 + x1) / 2, top + r}, r);
}
Shape arch_row(float x0, float x1, float step, float w, float top, float bottom) {
  return row_of(arch_opening(-w / 2, w / 2, top, bottom), x0, x1, step);
}
Shape eave_roof(float cx, float bottom, float half_bottom, float half_top, float height) {
  Path r;
  r.to({cx, bottom - height}).to({cx + half_top, bottom - height})
      .quad({cx + half_bottom * 0.55f, bottom - height * 0.25f}, {cx + half_bottom, bottom - height * 0.05f}, 8)
      .to({cx + half_bottom * 0.9f, bottom}).to({cx, bottom});
  return symmetric(r.points(), cx);
}
Shape onion(float cx, float base, float w, float h) {
  Path r;
  r.to({cx, base - h})
      .cubic({cx + w * 0.08f, base - h * 0.78f}, {cx + w * 0.62f, base - h * 0.62f}, {cx + w * 0.5f, base - h * 0.26f}, 12)
      .quad({cx + w * 0.42f, base - h * 0.02f}, {cx + w * 0.3f, base}, 6).to({cx, base});
  return symmetric(r.points(), cx);
}
Shape dome(float cx, float base, float rx, float ry) {
  return ellipse({cx, base}, rx, ry) & rect(cx - rx - 1, base - ry - 1, cx + rx + 1, base);
}
Shape flame(V tip, float w, float h) {
  Path r;
  r.to(tip).cubic(tip + V{w * 0.35f, h * 0.3f}, tip + V{w * 0.6f, h * 0.7f}, tip + V{0, h}, 10);
  return symmetric(r.points(), tip.x);
}
void torch_flame(Canvas& c, V tip, float w, float h) {
  c.fill(flame(tip, w, h), vgrad(tip.y, tip.y + h, hex(0xffb02e), hex(0xe8412c)));
  c.fill(flame(tip + V{0, h * 0.35f}, w * 0.55f, h * 0.65f), vgrad(tip.y, tip.y + h, hex(0xfff3a0), hex(0xffb02e)));
}
void lit_windows(Canvas& c, const Shape& buildings, Col light) {
  const Shape pane = rect(-0.9f, -1.2f, 0.9f, 1.2f, 0.3f);
  c.fill(repeated(pane, {4.f, 5.f}, {0, 0}, buildings.box) & grown(buildings, -1.5f), light);
}
void night_stars(Canvas& c, const std::vector<V>& at) {
  for (V p : at) c.fill(star(p, 4, 2.2f, 0.6f), alpha(kWhite, 0.85f));
}

namespace {
const Col kStone = hex(0xe8d9b5);

bool special_square(int square) {
  return square == 0 || square == 3 || square == 13 || square == 22 || square == 8 || square == 18 || square == 19;
}

// The square's number in a corner of the tile away from its owner mark: the mark runs along the
// side that faces the board's middle (right on the left column, bottom on the top row, left on
// the right column, top on the bottom row).
void square_number(Canvas& c, int square) {
  const Box f = c.frame();
  const bool left_column = square <= 8, top_row = square >= 9 && square <= 12;
  const bool right_column = square >= 13 && square <= 21;
  const float x = right_column ? f.x1 - 16 : f.x0 + 16;
  const float y = (left_column || top_row || right_column) ? f.y0 + 13 : f.y1 - 13;
  const std::string number = std::to_string(square);
  const float grow = number.size() > 1 ? 5 : 0;
  number_badge(c, number, {right_column ? x - grow : x + grow, y}, 12, hex(0xfff8e8), kInk);
}

}  // namespace

void board_square(Canvas& c, bool arab, int square) {
  if (special_square(square)) {
    if (arab) arab_special(c, square);
    else inter_special(c, square);
  } else if (arab) {
    arab_city(c, square);
  } else {
    inter_city(c, square);
  }
  c.unclip();
  square_number(c, square);
}

}  // namespace souk::art
