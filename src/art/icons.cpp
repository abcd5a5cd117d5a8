// The small icons beside money, assets, oil, score, best, price and revenue.

#include "art/pictures.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Icons: bold shapes with dark rims, legible at 20 pixels.

void icon_money(Canvas& c) {
  // The note's frame and oval are turned about the same point by the same angle as the note
  // itself, so they stay aligned with it. Changing one turn means changing all three.
  const Shape note = turned(rect(14, 22, 78, 58, 5), {46, 40}, -14);
  c.shadow(note, {2, 3}, 4);
  inked(c, note, vgrad(20, 60, hex(0x7fcf7a), hex(0x3f9a48)), 3);
  c.fill(turned(outline(rect(19, 27, 73, 53, 3), 2), {46, 40}, -14), alpha(hex(0xe4f6d8), 0.8f));
  c.fill(turned(ellipse({46, 40}, 8, 10), {46, 40}, -14), alpha(hex(0xe4f6d8), 0.8f));
  c.shadow(circle({62, 64}, 26), {2, 3}, 4);
  // The dark disc is 2.5 units larger than the gold one laid over it, which leaves the coin's rim.
  // It also separates the coin from the note behind.
  c.fill(circle({62, 64}, 28.5f), kInk);
  c.fill(circle({62, 64}, 26), lit({62, 64}, 26, kGold));
  c.fill(ring({62, 64}, 20, 2.6f), alpha(kGoldDark, 0.8f));
  c.fill(octastar({62, 64}, 11), kGoldLight);
}

void icon_assets(Canvas& c) {
  // This outline serves only for the shadow and the dark rim. The coloured walls and roof painted
  // afterwards have to fill it, or the rim's ink would show through.
  const Shape house = polygon({{50, 10}, {90, 46}, {82, 46}, {82, 88}, {18, 88}, {18, 46}, {10, 46}});
  c.shadow(house, {2, 3}, 4);
  c.fill(grown(house | rect(66, 14, 76, 36), 3.5f), kInk);
  // The chimney goes on before the roof, whose slope then hides its lower end at y 36.
  c.fill(rect(66, 14, 76, 36), hex(0x9a5a3a));
  c.fill(rect(18, 44, 82, 88), vgrad(44, 88, hex(0xfbf1dc), hex(0xe3d2b0)));
  c.fill(polygon({{50, 10}, {90, 46}, {10, 46}}), vgrad(10, 46, hex(0xe25b3c), hex(0xa8321d)));
  c.fill(rect(42, 60, 58, 88, 2), vgrad(60, 88, hex(0x8a5a35), hex(0x5e3a20)));
  c.fill(rect(24, 54, 37, 67, 1.5f) | rect(63, 54, 76, 67, 1.5f), hex(0x5aa6d6));
  c.fill(rect(29.8f, 54, 31.2f, 67) | rect(68.8f, 54, 70.2f, 67), kWhite);
}

namespace {
// Traces only the right half, from the tip to the bottom, and mirrors it about at.x. The drop is
// `size` tall: at size 84 round y 50 it runs from 8 to 92.
void oil_drop(Canvas& c, V at, float size) {
  Path r;
  r.to(at + V{0, -0.5f * size}).cubic(at + V{0.12f * size, -0.28f * size}, at + V{0.36f * size, -0.05f * size},
                                      at + V{0.36f * size, 0.15f * size}, 12)
      .cubic(at + V{0.36f * size, 0.38f * size}, at + V{0.18f * size, 0.5f * size}, at + V{0, 0.5f * size}, 10);
  const Shape drop = symmetric(r.points(), at.x);
  c.shadow(drop, {2, 3}, 4);
  c.fill(grown(drop, 3.5f), kInk);
  c.fill(drop, lit(at + V{0, 0.15f * size}, 0.4f * size, hex(0x3a3f52)));
  c.fill(turned(ellipse(at + V{-0.15f * size, 0.08f * size}, 0.06f * size, 0.14f * size), at, 20), alpha(kWhite, 0.75f));
}
}  // namespace

void icon_oil(Canvas& c) { oil_drop(c, {50, 50}, 84); }

void icon_score(Canvas& c) {
  const Shape s = star({50, 53}, 5, 44, 19);
  c.shadow(s, {2, 3}, 4);
  c.fill(grown(s, 3.5f), kInk);
  c.fill(s, gold_paint(10, 90));
  c.fill(star({50, 53}, 5, 26, 11), alpha(kGoldLight, 0.7f));
}

// Laid out on a 100-unit grid round `at`: p() places points and k scales lengths and the rim. The
// shadow's offset and blur are not scaled, so they look the same at any size.
void trophy(Canvas& c, V at, float size) {
  auto p = [&](float x, float y) { return at + V{x * size / 100, y * size / 100}; };
  const float k = size / 100;
  Path cup;
  cup.to(p(0, -40)).to(p(30, -40)).cubic(p(30, -10), p(20, 2), p(6, 6), 10).to(p(6, 18)).to(p(18, 28))
      .to(p(18, 38)).to(p(0, 38));
  const Shape body = symmetric(cup.points(), at.x);
  const Shape handles = arc(p(-30, -22), 12 * k, 90, 270, 6 * k) | arc(p(30, -22), 12 * k, -90, 90, 6 * k);
  c.shadow(body | handles, {2, 3}, 4);
  c.fill(grown(body | handles, 3.5f * k), kInk);
  // The handles are filled before the body so that it covers their inner ends.
  c.fill(handles, kGold);
  c.fill(body, gradient(Paint::Kind::Linear, p(-30, 0), p(30, 0), 1,
                        {{0.f, kGoldLight}, {0.4f, kGold}, {1.f, kGoldDark}}));
  // Repaints the foot in brown; the corners match the last steps of the cup's path, from 28 to 38
  // below the centre.
  c.fill(rect(at.x - 18 * k, at.y + 28 * k, at.x + 18 * k, at.y + 38 * k), hex(0x7a4b22));
  c.fill(star(p(0, -18), 5, 10 * k, 4.5f * k), alpha(kGoldLight, 0.95f));
}
void icon_best(Canvas& c) { trophy(c, {50, 52}, 90); }

void icon_price(Canvas& c) {
  const V at{50, 50};
  // The parts are laid out upright and then each turned by -40 degrees about the centre, so any
  // detail added to the tag needs the same turn.
  const Shape tag = turned(polygon({{28, 18}, {60, 18}, {82, 50}, {60, 82}, {28, 82}}) - circle({64, 50}, 6.5f), at, -40);
  const Shape tag_round = turned(rect(16, 18, 44, 82, 8), at, -40);
  const Shape all = (tag | tag_round) - turned(circle({64, 50}, 6.5f), at, -40);
  c.shadow(all, {2, 3}, 4);
  inked(c, all, vgrad(10, 90, hex(0xffb24d), hex(0xe0731f)), 3.5f);
  c.fill(turned(outline(rect(22, 26, 52, 74, 4), 2), at, -40), alpha(kWhite, 0.6f));
  c.fill(turned(circle({38, 50}, 7), at, -40), alpha(kWhite, 0.7f));
  // Starts at x 70, by the hole's right edge (64 + 6.5 = 70.5), so the stroke seems to come out of
  // the hole.
  c.fill(turned(segment({70, 50}, {94, 50}, 3), at, -40), kInk);
}

void icon_revenue(Canvas& c) {
  coin_stack(c, {36, 90}, 24, 4);
  coin_stack(c, {62, 92}, 20, 2);
  // Drawn after the coins so that it lies over them. It points up, as y grows downwards.
  const Shape a = arrow({66, 56}, {80, 10}, 10, 26);
  c.shadow(a, {2, 3}, 4);
  inked(c, a, vgrad(10, 60, hex(0x7ee07a), hex(0x2e9a3a)), 3);
}

// Sound on: a loudspeaker with two waves, on a round ground. Sound off is the same picture with
// "icon/muted" laid over it: a red bar across the waves.
void icon_sound(Canvas& c) {
  const V at{50, 50};
  c.shadow(circle(at, 44), {1.2f, 2}, 3);
  c.fill(circle(at, 45), kInk);
  c.fill(circle(at, 42), radial({42, 36}, 60, hex(0xfff4dc), hex(0xe2c690)));
  // The box and the cone overlap between x 34 and 36, so they join without a gap and share one
  // rim.
  const Shape speaker = rect(24, 40, 36, 60, 2) | polygon({{34, 40}, {52, 26}, {52, 74}, {34, 60}});
  c.fill(grown(speaker, 2), kInk);
  c.fill(speaker, vgrad(26, 74, hex(0x6b4a2e), hex(0x3e2a1a)));
  // Both waves are centred on the cone's mouth at x 52 and open to the right, where the bar of
  // icon_muted crosses them.
  for (float r : {12.f, 22.f}) c.fill(arc({52, 50}, r, -45, 45, 5.5f), hex(0x3e2a1a));
}

// Paints no ground of its own, so the picture beneath shows round the bar.
void icon_muted(Canvas& c) {
  const Shape bar = segment({26, 74}, {74, 26}, 9);
  c.fill(grown(bar, 2.5f), kInk);
  c.fill(bar, vgrad(26, 74, hex(0xf0564a), hex(0xa8201a)));
  c.fill(segment({32, 66}, {66, 32}, 2), alpha(kWhite, 0.45f));
}

namespace {

// The round button face the sound control wears, for the menu's other round controls.
void round_face(Canvas& c) {
  const V at{50, 50};
  c.shadow(circle(at, 44), {1.2f, 2}, 3);
  c.fill(circle(at, 45), kInk);
  c.fill(circle(at, 42), radial({42, 36}, 60, hex(0xfff4dc), hex(0xe2c690)));
}

}  // namespace

// Statistics: three bars rising and a line over them, on the round ground of the sound control.
void icon_stats(Canvas& c) {
  round_face(c);
  const float bottom = 72;
  const float heights[] = {16, 28, 40};
  const Col colours[] = {hex(0x2f8fd8), hex(0x3aa655), hex(0xe0731f)};
  for (int k = 0; k < 3; ++k) {
    // The bars start at x 27, 43 and 59 and are 12 wide, so the 4-unit gaps are just filled by the
    // 2-unit rims on either side. Their tops lie at y 56, 44 and 32.
    const float x = 27 + static_cast<float>(k) * 16;
    const Shape bar = rect(x, bottom - heights[k], x + 12, bottom, 2);
    c.fill(grown(bar, 2), kInk);
    c.fill(bar, colours[k]);
  }
  // The base line comes last and covers the lower rims of the bars, which reach y 74.
  c.fill(segment({24, bottom + 3}, {76, bottom + 3}, 3), kInk);
}

void icon_help(Canvas& c) {
  round_face(c);
  // The arc ends at its lowest point, y 38 + 13 = 51, exactly where the stem begins, so hook and
  // stem form one stroke.
  const Shape hook = arc({50, 38}, 13, -160, 90, 8) | segment({50, 51}, {50, 60}, 8);
  c.fill(grown(hook, 1.5f), kInk);
  c.fill(hook, vgrad(24, 62, hex(0xc04e2c), hex(0x82301a)));
  c.fill(circle({50, 73}, 5.5f), hex(0x82301a));
}

void icon_settings(Canvas& c) {
  round_face(c);
  // The disc of radius 25 fills the star's notches, which go in to 22, leaving teeth 5 units high.
  // The hole is cut last so that it goes through both shapes.
  const Shape gear = (star({50, 50}, 8, 30, 22, -90) | circle({50, 50}, 25)) - circle({50, 50}, 9);
  // Growing the gear also narrows its hole from 9 to 7.5, so the dark rim shows round the inside
  // as well.
  c.fill(grown(gear, 1.5f), kInk);
  c.fill(gear, vgrad(20, 80, hex(0x6b4a2e), hex(0x3e2a1a)));
}

}  // namespace souk::art
