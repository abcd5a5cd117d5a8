// The squares of the international board: sky, ground and frame, the special squares, and a
// landmark for every city.

#include "art/pictures.h"

namespace souk::art {

namespace {
// International squares: a sky over a strip of ground, a landmark standing on it.
void inter_sky(Canvas& c, Col top, Col bottom) {
  // Every city painter, and every special square except the prison, starts here, because this sets
  // the clip that holds later drawing inside the tile. The clip stays in force until inter_frame
  // lifts it. Anything painted before this call is covered, since the fill spans the whole canvas.
  // The gradient ends at 86, just below the default ground line at 85.
  const Box f = c.frame();
  c.clip_mask(tile_mask(c));
  c.fill(everywhere(c), vgrad(f.y0, 86, top, bottom));
}
// Paints from y down to the bottom of the tile. The default of 85 suits most squares; a landmark
// that needs a deeper foreground passes its own value, as los_angeles does with 82.
void inter_ground(Canvas& c, Col ground, float y = 85) {
  const Box f = c.frame();
  // The rectangle overshoots the frame by one unit left, right and below, so the clip set by
  // inter_sky decides the visible edge. Without that clip it would spill outside the tile.
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, f.y1 + 1), vgrad(y, f.y1, ground, darker(ground, 0.3f)));
  // A pale band 1.1 units high along the top edge separates ground from sky. It goes on after the
  // ground fill, which would otherwise hide it.
  c.fill(rect(f.x0 - 1, y, f.x1 + 1, y + 1.1f), alpha(lighter(ground, 0.5f), 0.8f));
}
void inter_frame(Canvas& c) {
  // The frame follows the tile edge itself, so the clip has to go first. That also makes this the
  // closing step of a square: whatever is drawn afterwards is no longer held inside the tile.
  c.unclip();
  // The lambda captures nothing and works from the frame of the canvas it is handed, so the border
  // cannot vary with the square. Keep it that way, since all international squares share the one
  // InterFrame key.
  lay_common(c, Common::InterFrame, [](Canvas& l) {
    const Box f = l.frame();
    l.fill(outline(rect(f.x0 + 3.2f, f.y0 + 3.2f, f.x1 - 3.2f, f.y1 - 3.2f, 6.5f), 1.3f), alpha(kWhite, 0.75f));
    l.fill(outline(rect(f.x0 + 0.7f, f.y0 + 0.7f, f.x1 - 0.7f, f.y1 - 0.7f, 8.5f), 1.4f), alpha(kInk, 0.5f));
  });
}

}  // namespace

// Numbers without a case fall through to the prison, so a wrong number still gives a complete
// picture and no error. Each case paints its own background and sign, and the shared inter_frame
// call after the switch finishes them all.
void inter_special(Canvas& c, int square) {
  switch (square) {
    case 0:
      inter_sky(c, hex(0xffe08a), hex(0xf3a93b));
      sunburst(c, {50, 52}, 16, alpha(kWhite, 0.22f));
      start_sign(c, hex(0x3fae49));
      break;
    case 3:
    case 13:
    case 22: {
      // Turns the square number into an index for the two tables below: 3 gives 0, 13 gives 1 and
      // 22 gives 2. A further square of this kind needs a new index here and a new entry in both
      // tables.
      const int which = square == 3 ? 0 : square == 13 ? 1 : 2;
      inter_sky(c, hex(0x9fe3c8), hex(0x3ea987));
      // The last argument grows by 8 with each index, giving 0, 8 and 16, so the three squares do
      // not get identical rays behind the sign.
      sunburst(c, {50, 50}, 14, alpha(kWhite, 0.2f), static_cast<float>(which) * 8);
      const Col marks[] = {hex(0xf07b2a), hex(0x2f7fd8), hex(0xd8408a)};
      const float tilts[] = {-8, 6, -3};
      luck_sign(c, marks[which], tilts[which]);
      break;
    }
    // Both squares share one layout. The number picks the two sky colours, and the flag passed to
    // tax_sign_inter is true for 18 and false for 8.
    case 8:
    case 18:
      inter_sky(c, square == 8 ? hex(0xf8c0a8) : hex(0xf4b6b8), square == 8 ? hex(0xdf6f55) : hex(0xd05a6e));
      sunburst(c, {50, 52}, 12, alpha(kWhite, 0.15f));
      tax_sign_inter(c, square == 18);
      break;
    default:  // prison
      // This case has no sky, so it must set a clip of its own before the wall is painted. The
      // inter_frame call after the switch releases it like the others.
      c.clip(tile_shape(c));
      stone_wall(c, hex(0xa3a7ad));
      bars(c, rect(22, 16, 78, 72, 4), 22, 78, 16, 72);
      // Drawn after the bars so that it lies over them; its centre at 80 is below their lower edge
      // at 72.
      padlock(c, {50, 80}, 22);
      break;
  }
  inter_frame(c);
}

namespace {
// The city painters share one order: inter_sky, distant things, ground or water, the landmark, its
// surface details, then inter_frame. Later paint covers earlier paint, so moving a step changes
// what is in front.
void london(Canvas& c) {
  inter_sky(c, hex(0x86a8cf), hex(0xe3ecf4));
  cloud(c, {78, 24}, 11);
  cloud(c, {18, 40}, 8);
  inter_ground(c, hex(0x5d7a5a));
  const Col stone = hex(0xd7b377);
  // One pinnacle is a triangle 4 wide and 5 high standing on y. The row is told to end at x1 - 4
  // because the triangle extends right from its origin: for the left wing 34 + 4 = 38, exactly the
  // edge of the wall.
  auto pinnacles = [](float x0, float x1, float y) {
    return row_of(polygon({{0, y}, {2, y - 5}, {4, y}}), x0, x1 - 4, 6);
  };
  const Shape left = rect(6, 64, 38, 86) | pinnacles(6, 38, 64);
  const Shape right = rect(62, 64, 94, 86) | pinnacles(62, 94, 64);
  const Shape spire = polygon({{39.5f, 19}, {50, 3}, {60.5f, 19}});
  // Parts are listed from back to front: the wings first, then the shaft, the clock block, the
  // belfry and the roof that overlap one another.
  figure(c, {{left, side_lit(6, 38, darker(stone, 0.12f))}, {right, side_lit(62, 94, darker(stone, 0.12f))},
             {rect(41, 44, 59, 86), side_lit(41, 59, stone)}, {rect(38, 28, 62, 48, 1), side_lit(38, 62, stone)},
             {rect(40.5f, 18, 59.5f, 28), side_lit(40, 60, stone)}, {spire, side_lit(40, 60, hex(0x4a586b))}});
  details(c, rect(41, 50, 59, 84), vertical_lines(44.5f, 55.5f, 5.5f, 50, 84, 1.1f), alpha(darker(stone, 0.5f), 0.55f));
  // The arches are laid out across both wings in one run, from 10 to 90. The first argument keeps
  // them on the walls, so none appear in the gap where the tower stands.
  details(c, left | right, arch_row(10, 90, 6, 2.2f, 70, 80), alpha(darker(stone, 0.55f), 0.55f));
  c.fill(rect(40.5f, 20, 59.5f, 26) & arch_row(43, 57, 4.7f, 2.4f, 21, 26), alpha(kInk, 0.6f));
  // The dial is centred on the block spanning 38 to 62 and 28 to 48, so it must move with that
  // block. The ink disc of radius 8.8 under a face of 7.6 leaves a rim 1.2 wide.
  c.fill(circle({50, 38}, 8.8f), kInk);
  c.fill(circle({50, 38}, 7.6f), radial({48, 36}, 9, hex(0xfffbe8), hex(0xe9dcb8)));
  c.fill(segment({50, 38}, {50, 32.6f}, 1.4f) | segment({50, 38}, {54.2f, 39.5f}, 1.4f), kInk);
  c.fill(segment({50, 3}, {50, 0.5f}, 1.2f), kInk);
  inter_frame(c);
}

void canberra(Canvas& c) {
  inter_sky(c, hex(0x4aa3e0), hex(0xd4ecf9));
  sun(c, {80, 22}, 7, hex(0xffd34d));
  inter_ground(c, hex(0x5f9e46));
  // The top of this hill is 90 - 18 = 72, where its gradient starts, and the gradient ends in the
  // ground colour so that the hill merges into the lawn.
  c.fill(ellipse({50, 90}, 52, 18), vgrad(72, 90, hex(0x86c25f), hex(0x5f9e46)));
  const Col steel = hex(0xcfd6de);
  Shape mast = segment({24, 76}, {50, 15}, 2.f) | segment({76, 76}, {50, 15}, 2.f) |
               segment({38, 73}, {50, 15}, 1.6f) | segment({62, 73}, {50, 15}, 1.6f) |
               segment({50, 15}, {50, 5}, 1.4f);
  // The outline is made by hand: the whole mast, widened by 0.9, goes down in ink and the steel is
  // painted on top. Joining the five segments into one shape first avoids ink lines where they
  // meet at (50, 15).
  c.fill(grown(mast, 0.9f), alpha(kInk, 0.8f));
  c.fill(mast, steel);
  const Shape flag = rect(50.5f, 5, 66, 14, 0.6f);
  figure(c, {{flag, hgrad(50, 66, hex(0x2448a0), hex(0x1a3478))}}, 1.f);
  c.fill(star({55, 9.5f}, 7, 2.6f, 1.1f), kWhite);
  // Intersecting with the flag keeps this corner patch inside the flag's rounded corner.
  c.fill(rect(50.5f, 5, 54.5f, 8) & flag, hex(0xd23b3b));
  figure(c, {{rect(14, 70, 86, 84, 1), vgrad(70, 84, kMarble, hex(0xd9d0bd))},
             {rect(36, 62, 64, 84, 1), vgrad(62, 84, kWhite, hex(0xe2dac8))}});
  // The cut-out is one unit wider on each side than the central block at 36 to 64, so the long
  // colonnade stops short of it. The block then gets its own, wider spaced columns.
  c.fill(vertical_lines(17, 83, 3.3f, 74, 82, 1.1f) - rect(35, 60, 65, 86), alpha(hex(0x6b6252), 0.6f));
  c.fill(vertical_lines(39, 61, 3.7f, 66, 82, 1.4f), alpha(hex(0x6b6252), 0.7f));
  inter_frame(c);
}

void dubai_sail(Canvas& c) {
  inter_sky(c, hex(0xf08b4b), hex(0xfde0ae));
  sun(c, {24, 62}, 9, hex(0xfff0a8));
  water(c, 82, hex(0x2a8bb5));
  Path sail;
  // The path runs up the straight edge at x = 37, over the tip at (41, 9) and down the bulging
  // side to (66, 84). Closing the shape supplies the flat foot along y = 84.
  sail.to({37, 84}).to({37, 14}).to({41, 9}).cubic({68, 20}, {80, 56}, {66, 84}, 16);
  const Shape s = sail.shape();
  figure(c, {{rect(30, 80, 74, 86, 1), hex(0xe9d5a9)},
             {rect(32, 10, 38, 84), side_lit(32, 38, hex(0xb8c3cf))},
             {s, hgrad(36, 76, kWhite, hex(0xc6dbe8))},
             {ellipse({28, 36}, 7, 2.2f) | rect(28, 36, 33, 38), hex(0xd5dde5)}});
  // These lines and the two struts after them are longer than the sail is wide in places; passing
  // the sail as the first argument trims them to its curve.
  details(c, s, horizontal_lines(20, 78, 7, 36, 80, 0.9f), alpha(hex(0x7c98ad), 0.5f));
  details(c, s, segment({38, 20}, {70, 50}, 1.1f) | segment({38, 78}, {70, 50}, 1.1f), alpha(hex(0x7c98ad), 0.7f));
  c.fill(segment({35, 10}, {35, 2}, 1.1f), kInk);
  inter_frame(c);
}

void tokyo(Canvas& c) {
  inter_sky(c, hex(0xf7d4c2), hex(0xfdf1e8));
  // Painted before the mountain, so the peak at about y = 37 hides the lower part of the disc,
  // which reaches down to 30 + 15 = 45.
  c.fill(circle({36, 30}, 15), hex(0xe53a2d));
  const Shape mountain = polygon({{-8, 86}, {24, 44}, {31, 38}, {37, 40}, {43, 37}, {52, 45}, {86, 86}});
  c.fill(mountain, vgrad(38, 86, hex(0x5d6ea8), hex(0x8796c4)));
  // The polygon covers everything above a jagged line between y = 48 and 54. Intersecting it with
  // the mountain gives the snow the exact ridge outline, so a change to the ridge carries over by
  // itself.
  const Shape snow = mountain & polygon({{-10, 0}, {100, 0}, {100, 50}, {50, 50}, {46, 54}, {42, 48}, {38, 54},
                                         {33, 48}, {28, 53}, {23, 50}, {-10, 50}});
  c.fill(snow, vgrad(36, 54, kWhite, hex(0xdfe6f4)));
  inter_ground(c, hex(0x6d7280));
  c.fill(rect(-5, 76, 105, 86), alpha(hex(0x8d92a0), 1.f));
  // Blocks repeat every 9 units across and 20 down from (2, 80). The one row that meets the band
  // spans 76 to 84; the neighbouring rows, centred on 60 and 100, lie outside it and are removed
  // by the intersection.
  c.fill(rect(-5, 76, 105, 86) & repeated(rect(-3, -4, 3, 4), {9, 20}, {2, 80}, c.frame()), alpha(hex(0x5b6070), 0.6f));
  // Laid again after the band, which reaches down to 86, so that the ground and its pale top edge
  // at 85 end up in front.
  inter_ground(c, hex(0x6d7280), 85);
  Path r;
  r.to({72, 6}).to({72.8f, 18}).to({74, 32}).to({76, 44}).to({77.5f, 44}).to({77.5f, 47}).to({77, 47})
      .to({80, 62}).to({82, 62}).to({82, 65}).to({81, 65}).to({86, 86}).to({81, 86})
      .quad({77, 72}, {72, 71}, 8);
  // The path describes the right half and is mirrored about x = 72, so the foot at 86 has its twin
  // at 58. The curve returns to the axis at (72, 71), which leaves the space between the legs
  // open.
  const Shape tower = symmetric(r.points(), 72);
  figure(c, {{tower, side_lit(58, 86, hex(0xe94a2e))}}, 1.1f);
  details(c, tower, rect(50, 30, 100, 34) | rect(50, 52, 100, 56) | rect(50, 74, 100, 78), alpha(kWhite, 0.9f));
  details(c, tower, lattice({58, 6, 86, 86}, 4, 0.5f), alpha(darker(hex(0xe94a2e), 0.5f), 0.5f));
  inter_frame(c);
}

void rome(Canvas& c) {
  inter_sky(c, hex(0x79bbe8), hex(0xe8f4fb));
  cloud(c, {22, 20}, 9);
  inter_ground(c, hex(0x8a9a5b));
  const Col stone = hex(0xe3c48e);
  const Shape body = polygon({{6, 86}, {6, 47}, {50, 38}, {60, 41}, {66, 48}, {74, 48}, {80, 58}, {88, 58},
                              {94, 64}, {94, 86}});
  // Repeats the stepped upper edge of the body from (66, 48) to (94, 64) and closes at y = 70. The
  // two point lists must be changed together, or the dark wall will no longer meet the broken rim.
  const Shape inner_wall = polygon({{66, 48}, {74, 48}, {80, 58}, {88, 58}, {94, 64}, {94, 70}, {66, 70}});
  figure(c, {{body, hgrad(6, 94, lighter(stone, 0.15f), darker(stone, 0.2f))},
             {inner_wall, darker(stone, 0.3f)}});
  const Col hole = alpha(hex(0x6b4423), 0.85f);
  // The three rows use the same start, end and spacing so the arches stand above one another.
  // Trimming to the body makes upper arches vanish where the wall has stepped down: at x = 84 the
  // wall starts at 58, so the row from 49 to 56.5 is lost there.
  details(c, body, arch_row(11, 89, 7.8f, 4.6f, 72, 84), hole);
  details(c, body, arch_row(11, 89, 7.8f, 4.4f, 60, 68.5f), hole);
  details(c, body, arch_row(11, 89, 7.8f, 4.2f, 49, 56.5f), hole);
  details(c, body, horizontal_lines(58, 82, 12, 0, 100, 1.2f) | rect(0, 70, 100, 71.2f), alpha(darker(stone, 0.45f), 0.8f));
  inter_frame(c);
}

void buenos_aires(Canvas& c) {
  inter_sky(c, hex(0x74acdf), hex(0xffffff));
  const V s{24, 26};
  // Sixteen rays at 22.5 degrees close the full circle, with even ones reaching 16 and odd ones
  // 13. Their bases lie at radius 6, so the disc of radius 7.5 painted afterwards hides the gaps
  // between them.
  for (int i = 0; i < 16; ++i) {
    const float a = 22.5f * static_cast<float>(i);
    c.fill(polygon({polar(s, 6, a - 9), polar(s, i % 2 ? 13.f : 16.f, a), polar(s, 6, a + 9)}), hex(0xf6b40e));
  }
  c.fill(circle(s, 7.5f), radial(s - V{2, 2}, 9, hex(0xffe37a), hex(0xf6b40e)));
  inter_ground(c, hex(0x7b7f86));
  c.fill(repeated(rect(-2.5f, -0.6f, 2.5f, 0.6f), {10, 10}, {0, 92}, {-5, 91, 105, 93}), alpha(kWhite, 0.8f));
  for (float x : {12.f, 24.f, 76.f, 88.f}) {
    c.fill(rect(x - 0.8f, 74, x + 0.8f, 86), hex(0x6b4b32));
    c.fill(circle({x, 72}, 6) | circle({x - 3, 75}, 4) | circle({x + 3, 75}, 4), lit({x, 73}, 7, hex(0x4f9a45)));
  }
  // Only the right half is listed; mirroring about x = 50 turns 56.5 into 43.5, the two limits
  // given to side_lit.
  const Shape obelisk = symmetric({{50, 8}, {54.2f, 16}, {56.5f, 86}, {50, 86}});
  figure(c, {{obelisk, side_lit(43.5f, 56.5f, hex(0xf4efe4))}}, 1.2f);
  c.fill(rect(48.8f, 19, 51.2f, 22.5f, 0.5f), kInk);
  c.fill(rect(42, 84, 58, 86), hex(0xcfc8b8));
  inter_frame(c);
}

void pyongyang(Canvas& c) {
  inter_sky(c, hex(0x96cfc9), hex(0xeef6ee));
  cloud(c, {80, 30}, 8);
  inter_ground(c, hex(0x6b8f5e));
  const Col stone = hex(0xece6d8);
  const Shape column = symmetric({{50, 27}, {54.5f, 28}, {57, 78}, {50, 78}});
  // Builds a pair of figures, the second offset to the right, so the group reaches from x - 4 to x
  // + 8.5. With 16 and 74 that gives 12 to 24.5 and 70 to 82.5, clear of the column base at 38 to
  // 62.
  auto statue = [](float x) {
    return circle({x, 67}, 2.4f) | polygon({{x - 4, 85}, {x - 3, 70}, {x + 3, 70}, {x + 4, 85}}) |
           circle({x + 5, 69}, 2.1f) | polygon({{x + 1.5f, 85}, {x + 2.5f, 72}, {x + 7.5f, 72}, {x + 8.5f, 85}});
  };
  figure(c, {{statue(16) | statue(74), hgrad(10, 90, hex(0x9c7a45), hex(0x6b5230))},
             {rect(38, 77, 62, 85, 0.5f), side_lit(38, 62, darker(stone, 0.1f))},
             {column, side_lit(43, 57, stone)},
             {rect(44.5f, 23, 55.5f, 28, 0.5f), side_lit(44, 56, darker(stone, 0.15f))}});
  details(c, column, horizontal_lines(33, 75, 4.2f, 0, 100, 0.6f), alpha(darker(stone, 0.4f), 0.6f));
  // The ink rim must use the same flame arguments as the torch_flame call below, and must come
  // first, or it would not fit around the flame or would cover it.
  c.fill(grown(flame({50, 4}, 13, 19), 1.1f), kInk);
  torch_flame(c, {50, 4}, 13, 19);
  inter_frame(c);
}

void abu_dhabi_disc(Canvas& c) {
  inter_sky(c, hex(0x37b3c9), hex(0xdff4f1));
  sun(c, {82, 20}, 6, hex(0xfff2b0));
  water(c, 80, hex(0x2a7fa8));
  c.fill(ellipse({50, 86}, 22, 4), alpha(hex(0x9fd3e6), 0.4f));
  const Shape disc = circle({50, 47}, 31) & rect(0, 0, 100, 80);
  // The lowest point of the disc is 47 + 31 = 78, two units below the top of the plinth at 76.
  // Listing the disc second puts it in front, so no gap shows between them.
  figure(c, {{rect(30, 76, 70, 82, 1), hex(0xd9d2c2)}, {disc, lit({50, 47}, 31, hex(0x5f9cc2))}});
  details(c, disc, turned(lattice({0, 0, 100, 100}, 7, 0.7f), {50, 47}, 0), alpha(hex(0xe4f3fb), 0.55f));
  c.fill(arc({50, 47}, 27, 200, 250, 2.4f), alpha(kWhite, 0.55f));
  inter_frame(c);
}

void hong_kong(Canvas& c) {
  inter_sky(c, hex(0x132046), hex(0x45549a));
  night_stars(c, {{14, 14}, {28, 24}, {86, 40}, {60, 10}, {20, 40}});
  // Subtracting a slightly smaller circle, shifted up and to the right, leaves a crescent.
  c.fill(circle({80, 18}, 7) - circle({83.5f, 15.5f}, 6), hex(0xfff4c4));
  const Col dark = hex(0x1a2240);
  const Shape boc = polygon({{37, 84}, {37, 36}, {53, 16}, {53, 84}}) | segment({53, 16}, {53, 6}, 1.2f) |
                    segment({39, 33}, {39, 26}, 1.f);
  const Shape ifc = polygon({{62, 84}, {62, 26}, {64, 19}, {72, 19}, {74, 26}, {74, 84}}) | segment({68, 19}, {68, 11}, 1.f);
  const Shape others = rect(6, 54, 18, 84) | rect(20, 44, 33, 84) | rect(77, 46, 88, 84) | rect(86, 60, 98, 84) |
                       rect(54, 50, 61, 84);
  // The background blocks are finished, windows included, before the two main towers are drawn, so
  // that those towers cover any lit windows behind them.
  c.fill(grown(others, 0.8f), kInk);
  c.fill(others, vgrad(40, 84, hex(0x2b3563), dark));
  lit_windows(c, others, alpha(hex(0xffd86b), 0.75f));
  figure(c, {{boc, hgrad(37, 53, hex(0x6f86b8), hex(0x2f3f6e))}, {ifc, hgrad(62, 74, hex(0x5b6f9e), hex(0x2a3660))}}, 1.f);
  // The tower body is given again without its two aerials, so the bracing is confined to the
  // walls. The crossed pairs fill panels from 36 to 50, 50 to 66 and 66 to 82.
  details(c, polygon({{37, 84}, {37, 36}, {53, 16}, {53, 84}}),
          segment({37, 50}, {53, 36}, 0.9f) | segment({37, 36}, {53, 50}, 0.9f) | segment({37, 66}, {53, 50}, 0.9f) |
              segment({37, 50}, {53, 66}, 0.9f) | segment({37, 82}, {53, 66}, 0.9f) | segment({37, 66}, {53, 82}, 0.9f),
          alpha(hex(0xd6e4ff), 0.8f));
  details(c, ifc, vertical_lines(65, 71, 3, 26, 84, 0.6f), alpha(hex(0xd6e4ff), 0.5f));
  // Water comes after the buildings because they stand down to 84; it hides their last two units
  // and gives them a common shoreline.
  water(c, 82, hex(0x1c3f73));
  c.fill(polygon({{14, 86}, {34, 86}, {31, 91}, {17, 91}}), hex(0x5a3520));
  c.fill(polygon({{24, 86}, {24, 68}, {33, 72}, {32, 86}}) | polygon({{22, 86}, {22, 72}, {15, 76}, {16, 86}}), hex(0xd1402e));
  // The battens are cut to the same two sail polygons as the fill above, so both lists have to
  // change together.
  c.fill((polygon({{24, 86}, {24, 68}, {33, 72}, {32, 86}}) | polygon({{22, 86}, {22, 72}, {15, 76}, {16, 86}})) &
             horizontal_lines(72, 84, 3.2f, 0, 100, 0.5f),
         alpha(kInk, 0.5f));
  inter_frame(c);
}

void beijing(Canvas& c) {
  inter_sky(c, hex(0xf6dfae), hex(0xfdf6e6));
  cloud(c, {16, 24}, 7, hex(0xfff8ec));
  cloud(c, {86, 34}, 6, hex(0xfff8ec));
  inter_ground(c, hex(0x6a8f4c));
  const Col red = hex(0xb8312f), blue = hex(0x2e62ad);
  // Walls precede roofs so that the eaves overlap them: the lowest roof ends at 57 while its wall
  // begins at 55. Each roof gradient starts at the base minus the last argument, as in 57 - 9 =
  // 48, and needs adjusting when a roof is resized.
  figure(c, {{rect(12, 79, 88, 86, 0.5f), vgrad(79, 86, kMarble, hex(0xcfc7b6))},
             {rect(20, 73, 80, 79, 0.5f), vgrad(73, 79, kMarble, hex(0xcfc7b6))},
             {rect(28, 68, 72, 73, 0.5f), vgrad(68, 73, kMarble, hex(0xcfc7b6))},
             {rect(35, 55, 65, 68), side_lit(35, 65, red)},
             {rect(39, 40, 61, 49), side_lit(39, 61, red)},
             {rect(43, 26, 57, 33), side_lit(43, 57, red)},
             {eave_roof(50, 57, 24, 12, 9), vgrad(48, 57, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {eave_roof(50, 42, 19, 8, 9), vgrad(33, 42, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {eave_roof(50, 28, 14, 2.5f, 10), vgrad(18, 28, lighter(blue, 0.2f), darker(blue, 0.25f))},
             {circle({50, 15.5f}, 2.8f) | segment({50, 15}, {50, 9}, 1.2f), lit({50, 14}, 3, kGold)}});
  details(c, rect(35, 55, 65, 68) | rect(39, 40, 61, 49) | rect(43, 26, 57, 33),
          vertical_lines(37, 63, 3.2f, 0, 100, 0.8f), alpha(hex(0xf2c55c), 0.7f));
  details(c, rect(12, 68, 88, 86), horizontal_lines(73, 79, 6, 0, 100, 0.6f), alpha(kInk, 0.4f));
  inter_frame(c);
}

void moscow(Canvas& c) {
  inter_sky(c, hex(0xa8c6e6), hex(0xeef4fb));
  cloud(c, {84, 18}, 7);
  inter_ground(c, hex(0xf2f5fa));
  const Col brick = hex(0xb5412f);
  // The gold balls further down sit at the base minus the last argument: 58 - 20 = 38 for the
  // large domes and 41 - 15 = 26 for the small ones. Move them along with the domes.
  const Shape o1 = onion(27, 58, 18, 20), o2 = onion(73, 58, 18, 20), o3 = onion(38, 41, 13, 15),
              o4 = onion(62, 41, 13, 15);
  const Shape tent = polygon({{43.5f, 36}, {50, 9}, {56.5f, 36}});
  figure(c, {{rect(14, 60, 86, 86), side_lit(14, 86, brick)},
             {rect(21, 56, 33, 62) | rect(67, 56, 79, 62) | rect(34, 40, 42, 58) | rect(58, 40, 66, 58), side_lit(20, 80, lighter(brick, 0.1f))},
             {rect(44, 34, 56, 62), side_lit(44, 56, lighter(brick, 0.08f))},
             {tent, side_lit(43, 57, hex(0x3c9a5f))},
             {o1, lit({27, 48}, 10, hex(0x2f9e5a))}, {o2, lit({73, 48}, 10, hex(0x2e6fc0))},
             {o3, lit({38, 33}, 8, hex(0xf2b43a))}, {o4, lit({62, 33}, 8, hex(0xd8423a))},
             {circle({50, 9}, 2.6f) | circle({27, 38}, 1.6f) | circle({73, 38}, 1.6f) | circle({38, 26}, 1.4f) |
                  circle({62, 26}, 1.4f), kGold}});
  const Shape stripes = turned(repeated(rect(-1.3f, -40, 1.3f, 40), {5, 100}, {0, 0}, {0, 0, 100, 100}), {50, 45}, 28);
  details(c, o1, stripes, alpha(hex(0xf4f0e0), 0.85f));
  details(c, o2, stripes, alpha(hex(0xf4f0e0), 0.85f));
  // The pattern already leans by 28 degrees, so turning it by -56 leaves -28 and the small domes
  // are striped the opposite way from the large ones.
  details(c, o3 | o4, turned(stripes, {50, 35}, -56), alpha(hex(0x2f9e5a), 0.9f));
  details(c, tent, repeated(polygon({{-2, 1.5f}, {0, -1.5f}, {2, 1.5f}}), {4, 4}, {50, 10}, c.frame()), alpha(kWhite, 0.7f));
  details(c, rect(14, 60, 86, 86), arch_row(19, 81, 7.7f, 3.2f, 68, 80), alpha(hex(0xf6e6c8), 0.85f));
  inter_frame(c);
}

void washington(Canvas& c) {
  inter_sky(c, hex(0x3f82d1), hex(0xd3e6f8));
  cloud(c, {16, 22}, 8);
  inter_ground(c, hex(0x5a9e46));
  const Col white = hex(0xf4f1ea);
  figure(c, {{rect(6, 66, 94, 86), vgrad(66, 86, white, hex(0xd8d2c4))},
             {rect(34, 58, 66, 86), vgrad(58, 86, kWhite, hex(0xdcd6c8))},
             {polygon({{32, 59}, {50, 51}, {68, 59}}), white},
             {rect(38, 42, 62, 52), side_lit(38, 62, white)},
             {dome(50, 43, 13, 15), lit({50, 36}, 14, white)},
             {rect(47.5f, 24, 52.5f, 30), side_lit(47, 53, white)},
             {dome(50, 25, 3.2f, 3.2f) | segment({50, 22}, {50, 17}, 1.4f), white}});
  // The excluded area is one unit wider on each side than the central block at 34 to 66, keeping
  // the wing columns off it; the next line draws that block's own columns.
  c.fill(vertical_lines(9, 91, 3.4f, 70, 84, 1.) - rect(33, 56, 67, 88), alpha(hex(0x8a8170), 0.6f));
  c.fill(vertical_lines(37, 63, 3.7f, 61, 84, 1.3f), alpha(hex(0x8a8170), 0.75f));
  c.fill(vertical_lines(40, 60, 2.9f, 44, 51, 0.9f), alpha(hex(0x8a8170), 0.75f));
  details(c, dome(50, 43, 13, 15), vertical_lines(41, 59, 4.5f, 28, 43, 0.6f) | rect(30, 37, 70, 37.7f), alpha(hex(0x8a8170), 0.5f));
  inter_frame(c);
}

void athens(Canvas& c) {
  inter_sky(c, hex(0x1c6db5), hex(0xa2d3f1));
  sun(c, {84, 18}, 6, hex(0xfff2b8));
  inter_ground(c, hex(0x6e7d45));
  c.fill(polygon({{-5, 86}, {-5, 76}, {12, 70}, {88, 70}, {105, 76}, {105, 86}}), vgrad(70, 86, hex(0xc9a066), hex(0x8c6a3e)));
  // The end is seven steps of 8.1 from the start, for eight columns with the last centred on 78.2.
  // They span 41 to 59, exactly the space between the beam and the top step.
  const Shape cols = row_of(rect(-2, 41, 2, 59), 21.5f, 21.5f + 8.1f * 7, 8.1f);
  figure(c, {{rect(14, 62, 86, 70), vgrad(62, 70, kMarble, hex(0xcfc3a8))},
             {rect(16, 59, 84, 62), kMarble},
             {cols, hgrad(14, 86, kMarble, hex(0xd8ccb0))},
             {rect(15, 35, 85, 41), vgrad(35, 41, kMarble, hex(0xd9cdb2))},
             {polygon({{15, 35}, {50, 24}, {85, 35}}), vgrad(24, 35, kWhite, hex(0xe4d9c2))}});
  details(c, cols, vertical_lines(20.5f, 80.5f, 2.7f, 41, 59, 0.5f), alpha(hex(0x9c8c6c), 0.55f));
  c.fill(polygon({{22, 34}, {50, 27}, {78, 34}}), alpha(hex(0xcdbf9f), 0.6f));
  c.fill(rect(15, 37.5f, 85, 38.3f), alpha(hex(0x9c8c6c), 0.6f));
  inter_frame(c);
}

void san_francisco(Canvas& c) {
  inter_sky(c, hex(0x9fb6c9), hex(0xeef2f4));
  cloud(c, {22, 22}, 10, hex(0xf8fafb));
  c.fill(ellipse({-4, 76}, 30, 14) | ellipse({104, 74}, 28, 16), vgrad(60, 80, hex(0x8aa07a), hex(0x60784f)));
  water(c, 74, hex(0x2b5f86));
  const Col orange = hex(0xc8402e);
  // Two legs joined by three cross beams, centred on x. The calls use 30 and 70, which are also
  // the points where the cables pass over the towers at y = 15.
  auto tower = [](float x) {
    return rect(x - 4.5f, 14, x - 2, 84) | rect(x + 2, 14, x + 4.5f, 84) | rect(x - 4.5f, 17, x + 4.5f, 20) |
           rect(x - 4.5f, 31, x + 4.5f, 34) | rect(x - 4.5f, 46, x + 4.5f, 49);
  };
  Path main;
  main.to({30, 15}).quad({50, 62}, {70, 15}, 16);
  Path left, right;
  left.to({-6, 56}).quad({14, 50}, {30, 15}, 10);
  right.to({70, 15}).quad({86, 50}, {106, 56}, 10);
  // Suspenders hang from the main cable (the curve above) down to the deck.
  auto hanger = [](float x) {
    // This repeats the curve of the main cable, so its numbers must match that path. The control
    // point lies midway at x = 50, which makes x = 30 + 40t and lets t be read straight from x. At
    // x = 50, t is 0.5 and y is 38.5, so that hanger runs from 38.5 to 62.
    const float t = (x - 30) / 40, y = (1 - t) * (1 - t) * 15 + 2 * (1 - t) * t * 62 + t * t * 15;
    return rect(x - 0.35f, y, x + 0.35f, 62);
  };
  Shape hangers = hanger(34);
  // The shape begins with the hanger at 34 and the loop adds those from 38 to 62. They are painted
  // before the figure, so the deck, which starts at 61, covers their lower ends.
  for (float x = 38; x < 66; x += 4) hangers = hangers | hanger(x);
  c.fill(hangers, alpha(orange, 0.85f));
  figure(c, {{rect(-6, 61, 106, 65), vgrad(61, 65, orange, darker(orange, 0.3f))},
             {tower(30), side_lit(25, 35, orange)}, {tower(70), side_lit(65, 75, orange)},
             {main.stroke(1.6f) | left.stroke(1.6f) | right.stroke(1.6f), orange}}, 0.7f);
  inter_frame(c);
}

void guangzhou(Canvas& c) {
  inter_sky(c, hex(0x26164a), hex(0x7b3f8f));
  night_stars(c, {{16, 16}, {84, 12}, {78, 36}, {22, 44}, {90, 56}});
  Path r;
  r.to({50, 18}).to({58.5f, 18}).cubic({56, 32}, {53.5f, 44}, {54, 52}, 12).cubic({54.5f, 62}, {59.5f, 75}, {61, 86}, 12).to({50, 86});
  const Shape tower = symmetric(r.points());
  // The glow comes before the skyline and the tower so that the light stays behind them.
  c.glow(grown(tower, 3), {0, 0}, 8, alpha(hex(0xff6fd8), 0.45f));
  const Shape skyline = rect(4, 72, 16, 86) | rect(14, 66, 24, 86) | rect(24, 76, 36, 86) | rect(66, 74, 76, 86) |
                        rect(76, 64, 86, 86) | rect(86, 72, 98, 86);
  c.fill(skyline, hex(0x1d1236));
  lit_windows(c, skyline, alpha(hex(0xffc46b), 0.6f));
  figure(c, {{tower, hgrad(39, 61, hex(0xff9be6), hex(0xa23fb8))}, {segment({50, 18}, {50, 3}, 1.6f), hex(0xf4d3ff)}}, 1.f);
  details(c, tower, turned(repeated(rect(-0.5f, -60, 0.5f, 60), {4.5f, 200}, {0, 0}, {0, 0, 100, 100}), {50, 50}, 25) |
                        horizontal_lines(22, 84, 5, 0, 100, 0.6f),
          alpha(kWhite, 0.45f));
  water(c, 86, hex(0x2b1f5e));
  inter_frame(c);
}

void los_angeles(Canvas& c) {
  inter_sky(c, hex(0xff6b5a), hex(0xffd57a));
  // The sun reaches down to 84; the hills painted next hide its lower part, so it appears to be
  // setting.
  sun(c, {50, 66}, 18, hex(0xfff0a0), 1.5f);
  c.fill(polygon({{-5, 86}, {-5, 64}, {12, 58}, {30, 66}, {50, 60}, {72, 68}, {88, 56}, {105, 62}, {105, 86}}),
         vgrad(56, 86, hex(0x7a3f73), hex(0x4a2447)));
  inter_ground(c, hex(0x3a2640), 82);
  const Col dark = hex(0x2b1a30);
  palm(c, {22, 84}, 56, dark, 6);
  palm(c, {78, 84}, 46, dark, -5);
  palm(c, {66, 84}, 30, dark, 3);
  inter_frame(c);
}

void paris(Canvas& c) {
  inter_sky(c, hex(0xc2b3e6), hex(0xfbe3ea));
  cloud(c, {20, 26}, 9, hex(0xfff6f8));
  cloud(c, {84, 46}, 7, hex(0xfff6f8));
  inter_ground(c, hex(0x7c9a5d));
  Path r;
  // The right half runs from the tip down to the foot and back up the inner arch to the axis at
  // (50, 70). Ending on the axis lets the mirrored half join without a seam and keeps the arch
  // open.
  r.to({50, 3}).to({51, 10}).to({52.3f, 26}).to({54, 38}).to({57, 38}).to({57, 41.5f}).to({55.6f, 41.5f})
      .to({59.5f, 57}).to({64.5f, 57}).to({64.5f, 61}).to({62.5f, 61}).quad({67, 74}, {75, 86}, 8).to({66, 86})
      .quad({61, 72}, {50, 70}, 10);
  const Shape tower = symmetric(r.points());
  figure(c, {{tower, side_lit(25, 75, hex(0x6b5240))}}, 1.f);
  // The two removed bands enclose the platforms at 38 to 41.5 and 57 to 61 with half a unit to
  // spare, so the platforms stay plain while the rest gets the lattice.
  details(c, tower - rect(0, 37.5f, 100, 42) - rect(0, 56.5f, 100, 61.5f), lattice({20, 0, 80, 86}, 3.2f, 0.45f),
          alpha(hex(0xf1d9b5), 0.35f));
  c.fill(rect(25, 86, 75, 89), alpha(hex(0xd8c7a0), 0.8f));
  inter_frame(c);
}

void new_york(Canvas& c) {
  inter_sky(c, hex(0x6fb0d8), hex(0xe7f1f7));
  const Shape skyline = rect(4, 60, 14, 86) | rect(12, 52, 20, 86) | rect(20, 64, 30, 86) | rect(70, 58, 80, 86) |
                        rect(78, 48, 86, 86) | polygon({{79.5f, 48}, {82, 38}, {84.5f, 48}}) | rect(86, 62, 96, 86);
  c.fill(skyline, alpha(hex(0x9fb8cc), 1.f));
  water(c, 80, hex(0x2e6f96));
  const Col green = hex(0x6aae96);
  const Shape robe = polygon({{42, 67}, {43.5f, 50}, {46, 42}, {54, 42}, {57, 48}, {58.5f, 67}});
  const Shape arm = segment({46, 44}, {41, 19}, 4.f);
  const Shape tablet = turned(rect(55, 46, 61, 56, 0.8f), {58, 51}, 14);
  Shape crown = circle({50, 37.5f}, 4.3f);
  // Y grows downwards, so negative angles point up and -90 is vertical: that ray ends at (50,
  // 26.5). Each ray is 28 degrees wide at its base and is merged into the head, making one shape.
  for (float a : {-165.f, -130.f, -90.f, -50.f, -15.f})
    crown = crown | polygon({polar({50, 36.5f}, 3.5f, a - 14), polar({50, 36.5f}, 10, a), polar({50, 36.5f}, 3.5f, a + 14)});
  // Robe, crown and arm are joined so they are shaded and outlined as one body. The tablet is a
  // separate, later entry so that it stands out in front of the robe.
  figure(c, {{rect(36, 64, 64, 67.5f, 0.5f) | rect(38.5f, 67, 61.5f, 86) | rect(34, 80, 66, 86), side_lit(34, 66, hex(0xd3bd96))},
             {robe | crown | arm, side_lit(40, 60, green)},
             {tablet, side_lit(55, 61, darker(green, 0.1f))},
             {segment({41, 19}, {40.5f, 14}, 2.6f), hex(0xd7a84a)}}, 1.1f);
  details(c, robe, segment({47, 44}, {46, 66}, 0.6f) | segment({52, 44}, {53, 66}, 0.6f), alpha(darker(green, 0.4f), 0.7f));
  c.fill(grown(flame({40.5f, 4}, 6, 11), 0.9f), kInk);
  torch_flame(c, {40.5f, 4}, 6, 11);
  details(c, rect(38.5f, 67, 61.5f, 80), arch_row(44, 56, 6, 3, 70, 77), alpha(hex(0x7b6a4c), 0.6f));
  inter_frame(c);
}

void shanghai(Canvas& c) {
  inter_sky(c, hex(0x4d6fc7), hex(0xf3c3cf));
  const Shape sht = polygon({{72, 86}, {74, 30}, {78, 18}, {82, 26}, {84, 86}});
  const Shape jinmao = symmetric({{24, 24}, {26, 34}, {27.5f, 50}, {30, 86}, {24, 86}}, 24);
  c.fill(sht | jinmao | rect(8, 60, 16, 86) | rect(86, 56, 96, 86), hex(0x8fa0c8));
  lit_windows(c, sht | jinmao, alpha(hex(0xfff2d0), 0.5f));
  const Col pink = hex(0xe0457b);
  // The slanted legs start at y = 64, inside the large sphere centred on 62. The spheres are
  // listed after the shafts and so cover these joints.
  const Shape shafts = segment({45.5f, 62}, {45.5f, 34}, 3.2f) | segment({54.5f, 62}, {54.5f, 34}, 3.2f) |
                       rect(48.5f, 10, 51.5f, 86) | segment({47, 64}, {36, 86}, 3.6f) | segment({53, 64}, {64, 86}, 3.6f);
  figure(c, {{shafts, side_lit(34, 66, hex(0xc6ccd8))},
             {circle({50, 62}, 11.5f), lit({50, 62}, 11.5f, pink)},
             {circle({50, 34}, 7.5f), lit({50, 34}, 7.5f, pink)},
             {circle({50, 18}, 3.6f), lit({50, 18}, 3.6f, pink)},
             {segment({50, 14}, {50, 2}, 1.4f), hex(0xdfe4ee)}}, 1.1f);
  water(c, 84, hex(0x3c5a9c));
  inter_frame(c);
}

}  // namespace

// Numbers without a case draw Shanghai. This includes those belonging to inter_special, such as 3
// or 13, so the caller has to choose the right function; a mistake shows up as a wrong picture,
// not an error.
void inter_city(Canvas& c, int square) {
  switch (square) {
    case 1: london(c); break;
    case 2: canberra(c); break;
    case 4: dubai_sail(c); break;
    case 5: tokyo(c); break;
    case 6: rome(c); break;
    case 7: buenos_aires(c); break;
    case 9: pyongyang(c); break;
    case 10: abu_dhabi_disc(c); break;
    case 11: hong_kong(c); break;
    case 12: beijing(c); break;
    case 14: moscow(c); break;
    case 15: washington(c); break;
    case 16: athens(c); break;
    case 17: san_francisco(c); break;
    case 20: guangzhou(c); break;
    case 21: los_angeles(c); break;
    case 23: paris(c); break;
    case 24: new_york(c); break;
    default: shanghai(c); break;
  }
}

}  // namespace souk::art
