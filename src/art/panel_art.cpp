// The menu's and the panels' art: board emblem, logo, spinner, prison, debt, result, offline, and
// the placeholder for an unknown name.

#include "art/pictures.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Panel and screen art

namespace {
// A round badge with a rim, the ground of the panel pictures.
void badge(Canvas& c, Col ground) {
  const V at{50, 50};
  c.shadow(circle(at, 46), {1.5f, 2.5f}, 4);
  c.fill(circle(at, 47), gold_paint(3, 97));
  c.fill(circle(at, 43.5f), kInk);
  // The ground ends at 42.5, inside a thin dark line and the gold rim. prison_art, result_art and
  // loss_art clip to the same radius so that their scenes do not run onto the rim; change these
  // together.
  c.fill(circle(at, 42.5f), radial({42, 36}, 58, lighter(ground, 0.3f), darker(ground, 0.2f)));
}

}  // namespace

void board_emblem(Canvas& c) {
  const V at{50, 50};
  c.shadow(circle(at, 46), {1.5f, 2.5f}, 5);
  c.fill(circle(at, 48), gold_paint(2, 98));
  c.fill(circle(at, 45), hex(0x7a2e1b));
  // 24 beads, 15 degrees apart, at radius 41: midway between the inner disc's edge at 37 and the
  // red ring's at 45.
  for (int i = 0; i < 24; ++i) c.fill(circle(polar(at, 41, 15.f * static_cast<float>(i)), 1.3f), kGoldLight);
  c.fill(circle(at, 37), radial(at, 37, hex(0x1f8a7a), hex(0x0f4d48)));
  // The second star is turned by 22.5 degrees, half the angle between two points, so its points
  // fall between those of the first.
  c.fill(outline(octastar(at, 35, -90), 2.2f) | outline(octastar(at, 35, -67.5f), 2.2f), alpha(kGoldLight, 0.5f));
  c.fill(grown(octastar(at, 27, -90), 2), kInk);
  c.fill(octastar(at, 27, -90), gold_paint(24, 76));
  c.fill(octastar(at, 19, -67.5f), hex(0xb8462a));
  c.fill(circle(at, 10), gold_paint(40, 60));
  c.fill(octastar(at, 6, -90), hex(0x7a2e1b));
}

namespace {
// Small stars in a ring, between the logo's star points and its disc.
Shape star_lattice_ring(V at) {
  // The first star starts the union, so the loop adds the other seven, 45 degrees apart.
  Shape s = octastar(polar(at, 39, -90), 2.2f);
  for (int i = 1; i < 8; ++i) s = s | octastar(polar(at, 39, -90 + 45.f * static_cast<float>(i)), 2.2f);
  return s;
}

}  // namespace

void logo(Canvas& c) {
  const V at{50, 50};
  c.shadow(octastar(at, 47), {1.5f, 2.5f}, 4);
  c.fill(octastar(at, 48), gold_paint(2, 98));
  c.fill(octastar(at, 44.5f), kInk);
  c.fill(octastar(at, 43.5f), radial({42, 34}, 60, hex(0xd0613a), hex(0x7a2a16)));
  c.fill(star_lattice_ring(at), alpha(kGoldLight, 0.35f));
  c.fill(circle(at, 34.5f), kInk);
  c.fill(circle(at, 33), radial({44, 38}, 40, hex(0x38b09c), hex(0x0f4d48)));
  // From here to unclip() the scene is kept inside the disc. It is painted from back to front:
  // skyline, posts and counter, coins, then the awning over the tops of the posts.
  c.clip(circle(at, 33));
  const Col far = alpha(hex(0xbfe6dc), 0.45f);
  c.fill(dome(38, 66, 11, 12) | rect(27, 66, 49, 80) | rect(60, 32, 66, 80) | polygon({{59.5f, 32}, {63, 22}, {66.5f, 32}}) |
             rect(58.5f, 40, 67.5f, 42),
         far);
  // Posts, counter and goods.
  figure(c, {{rect(24.5f, 46, 28, 74) | rect(72, 46, 75.5f, 74), side_lit(24, 76, hex(0x8a5a35))},
             {rect(20, 72, 80, 84, 1.5f), vgrad(72, 84, hex(0xb07a48), hex(0x6e4526))}}, 1.f);
  c.fill(rect(20, 72, 80, 74.5f), alpha(hex(0xe0b07a), 0.9f));
  coin_stack(c, {37, 73}, 6.5f, 3);
  coin_stack(c, {50, 73}, 6.5f, 5);
  coin_stack(c, {63, 73}, 6.5f, 2);
  // The awning, scalloped along its lower edge.
  const Shape awning = polygon({{25, 34}, {75, 34}, {81, 48}, {19, 48}}) | row_of(circle({0, 48}, 3.4f), 22.4f, 77.6f, 6.9f);
  c.fill(grown(awning, 1.2f), kInk);
  // The cream fill covers everything and the stripes overshoot, so both rely on this clip to take
  // the awning's shape. It is popped before the disc's clip is lifted.
  c.push_clip(awning);
  c.fill(everywhere(c), hex(0xf6ecd6));
  c.fill(repeated(rect(-3.45f, -30, 3.45f, 30), {13.8f, 60}, {22.4f, 40}, {0, 0, 100, 100}), hex(0xd0473a));
  c.fill(rect(0, 34, 100, 37), alpha(kWhite, 0.35f));
  c.pop_clip();
  c.unclip();
  // Drawn after the clip is lifted, because it straddles the disc's edge at 33 and covers the cut
  // ends of the scene there.
  c.fill(ring(at, 33.2f, 1.6f), gold_paint(17, 83));
}

void spinner(Canvas& c) {
  const V at{50, 50};
  for (int i = 0; i < 12; ++i) {
    // Dividing by 11 lets the last of the 12 dots reach t = 1 exactly. Size, colour and opacity
    // grow clockwise from the top, so the strongest dot ends up just before the faintest.
    const float t = static_cast<float>(i) / 11.f;
    const V p = polar(at, 38, -90 + 30.f * static_cast<float>(i));
    c.fill(circle(p, lerp(4.f, 8.5f, t)), alpha(mix(kGold, hex(0xd0613a), t), lerp(0.2f, 1.f, t)));
  }
}

void prison_art(Canvas& c) {
  badge(c, hex(0x5f6b7d));
  c.clip(circle({50, 50}, 42.5f));
  // The sides, top and bottom given to bars() repeat those of the arch and must agree with it. The
  // padlock is drawn after the clip is lifted, in front of the window.
  bars(c, arch_window(28, 72, 40, 16, 72), 28, 72, 16, 72);
  c.unclip();
  padlock(c, {50, 74}, 26);
}

void debt_art(Canvas& c) {
  badge(c, hex(0xe58a6f));
  coin_stack(c, {40, 84}, 17, 4);
  // The arrow points down because its end has the larger y.
  const Shape a = arrow({68, 20}, {68, 76}, 12, 28);
  inked(c, a, vgrad(20, 76, hex(0xf25c4a), hex(0xb81f16)), 2.5f);
}

void result_art(Canvas& c) {
  badge(c, hex(0x2f7fd8));
  c.clip(circle({50, 50}, 42.5f));
  sunburst(c, {50, 50}, 16, alpha(kWhite, 0.15f));
  const Col confetti[] = {hex(0xf25c4a), hex(0x7ee07a), hex(0xffd34d), hex(0xd8408a)};
  const V spots[] = {{22, 30}, {78, 28}, {26, 68}, {76, 66}, {34, 18}, {68, 80}};
  // The loop count has to match the number of spots. The colours wrap round, so pieces 4 and 5
  // reuse the first two, and each piece is turned 35 degrees further than the last.
  for (int i = 0; i < 6; ++i)
    c.fill(turned(rect(spots[i].x - 3, spots[i].y - 1.5f, spots[i].x + 3, spots[i].y + 1.5f, 0.8f), spots[i], 35.f * static_cast<float>(i)),
           confetti[i % 4]);
  c.unclip();
  trophy(c, {50, 52}, 62);
}

// The loss: no trophy, but a grey rain cloud over an empty, upturned purse, on a slate badge.
void loss_art(Canvas& c) {
  badge(c, hex(0x59607a));
  c.clip(circle({50, 50}, 42.5f));
  // The rain is drawn before the cloud, whose rim ends just above the first drops. Every other
  // streak starts 6 lower, so they do not fall in a line.
  for (int i = 0; i < 5; ++i) {
    const float x = 30 + 10 * static_cast<float>(i);
    const float y = 50 + (i % 2 == 0 ? 0.f : 6.f);
    c.fill(segment({x, y}, {x - 3, y + 9}, 2.6f), alpha(hex(0x9fc3ff), 0.9f));
  }
  c.unclip();
  const Shape puff = circle({36, 36}, 11) | circle({50, 30}, 14) | circle({64, 37}, 10) | rect(26, 34, 74, 47, 6);
  c.shadow(puff, {1.5f, 2}, 3);
  c.fill(grown(puff, 2.4f), kInk);
  c.fill(puff, vgrad(18, 47, hex(0xd3d7e0), hex(0x8e95a6)));
  Path sack;
  // The right half of the purse, traced from the middle of its base up to the middle of its mouth.
  // Both ends lie on x = 50, the axis it is mirrored about.
  sack.to({50, 86}).to({64, 86}).cubic({74, 86}, {74, 70}, {64, 66}, 10).to({58, 64}).to({60, 60}).to({50, 61});
  const Shape purse = symmetric(sack.points(), 50);
  c.shadow(purse, {1.5f, 2}, 3);
  inked(c, purse, vgrad(60, 86, hex(0xb08a5a), hex(0x6e5030)), 2.2f);
  c.fill(segment({42, 64}, {58, 64}, 2.2f), kInk);
}

void offline_art(Canvas& c) {
  badge(c, hex(0x8a94a6));
  const V at{50, 70};
  const Col grey = hex(0xeef1f5);
  for (int i = 0; i < 3; ++i) {
    // Radii 14, 26 and 38 about the dot at {50, 70}; 225 to 315 degrees is the quarter turn
    // centred on straight up. The slash comes last so that it crosses the finished arcs.
    const float r = 14 + 12 * static_cast<float>(i);
    c.fill(grown(arc(at, r, 225, 315, 6), 1.8f), kInk);
    c.fill(arc(at, r, 225, 315, 6), grey);
  }
  c.fill(circle(at, 6.5f), kInk);
  c.fill(circle(at, 4.8f), grey);
  const Shape slash = segment({26, 24}, {74, 74}, 8);
  c.fill(grown(slash, 2), kInk);
  c.fill(slash, hex(0xe0392b));
}

void placeholder(Canvas& c) {
  // The ground follows the frame and so fills a canvas that is not square, while the star stays at
  // {50, 50}, the middle in design units.
  const Box f = c.frame();
  const Shape all = rect(f.x0, f.y0, f.x1, f.y1, 8);
  c.fill(all, vgrad(f.y0, f.y1, hex(0xd8d2c8), hex(0xb8b0a4)));
  c.fill(outline(grown(all, -4), 3), alpha(kWhite, 0.6f));
  c.fill(octastar({50, 50}, 22), alpha(hex(0x8a8276), 0.7f));
}

}  // namespace souk::art
