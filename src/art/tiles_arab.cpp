// The squares of the Arab board: jewel ground with the star lattice, the arch, the special
// squares, and a landmark for every city.

#include "art/pictures.h"

namespace souk::art {

// Paints one square onto a canvas, in layers from back to front. The square number picks the
// picture. A landmark opens with arab_open, which lays the ground, the arch surround and the sky
// and leaves drawing clipped to the arch; it then adds scenery and a figure, and closes with
// arab_frame, which drops the clip before the border goes on. Special squares draw straight on the
// ground, without the sky window. The clip is state shared through the canvas, so the order of
// these steps matters. Masks and layers that depend on size alone come from the per-size store.
Shape arch_window(float x0, float x1, float spring, float top, float bottom) {
  const float w = x1 - x0, h = spring - top;
  // The radius that makes an arc pass through the foot of the arch at the spring line and through
  // the middle at the top. For x 24 to 76, spring 38 and top 12, w is 52 and h is 26, so r is (676
  // + 676) / 52 = 26, a plain half circle; a taller rise gives a point. It divides by w, so x1
  // must be greater than x0.
  const float r = (w * w / 4 + h * h) / w;
  // Each circle is centred on the spring line and touches the opposite side of the arch; their
  // overlap is the head. The rectangle drops the lower half but keeps 0.5 below the spring, so
  // that head and body overlap without a seam.
  const Shape head = circle({x1 - r, spring}, r) & circle({x0 + r, spring}, r) & rect(x0, top - 1, x1, spring + 0.5f);
  return rect(x0, spring, x1, bottom) | head;
}
namespace {
void arab_ground(Canvas& c, Col ground) {
  // The clip stays set after this function returns, which keeps later painting inside the rounded
  // tile until another step changes it.
  c.clip_mask(tile_mask(c));
  c.fill(everywhere(c), radial({50, 42}, 80, lighter(ground, 0.12f), darker(ground, 0.35f)));
  // Only the coverage of the lattice is stored, not its colour, so one mask serves squares with
  // different grounds. The key is the kind and the pixel size: nothing that varies by square may
  // go into the drawing inside.
  const auto lattice = per_size<Canvas::Mask>(Common::Lattice, c.width(), c.height(),
                                              [&] { return c.mask_of(lattice_pattern(c.frame(), 20)); });
  c.fill_mask(*lattice, alpha(kGoldLight, 0.22f));
}
// The gold frame round the arch, with its shadow on the ground, as rings round the opening.
void arch_surround(Canvas& l) {
  const Shape w = arch_window();
  // The layer is a fresh canvas with no clip of its own, so the tile mask has to be set here
  // again.
  l.clip_mask(tile_mask(l));
  // The shadow ring reaches 2 inside the opening; that part vanishes when arab_window paints the
  // sky over it. Gold must follow the shadow, and the thin ink ring follows the gold to edge the
  // opening.
  l.shadow(grown(w, 3.f) - grown(w, -2.f), {0.8f, 1.2f}, 2.5f, 0.4f);
  l.fill(grown(w, 3.f) - w, gold_paint(5, 95));
  l.fill(grown(w, 1.1f) - w, alpha(kInk, 0.55f));
}
// Order matters here: the surround lies outside the opening, so it has to be laid before the clip
// narrows to the arch, and the sky goes on after it to cover the inner part of its shadow. From
// the last line on, scenery may overshoot the arch and is cut to it.
void arab_window(Canvas& c, Col sky_top, Col sky_bottom) {
  lay_common(c, Common::ArchSurround, arch_surround);
  const auto opening = per_size<Canvas::Mask>(Common::ArchMask, c.width(), c.height(), [&] { return c.mask_of(arch_window()); });
  c.fill_mask(*opening, vgrad(7, 92, sky_top, sky_bottom));
  c.clip_mask(opening);
}
void arab_sand(Canvas& c, Col sand, float y = 84) {
  // The gradient ends at 92 whatever y is, so a lower horizon squeezes the same shading into less
  // height: 8 units from 84, 6 from 86. A y of 92 or more would leave it no room.
  c.fill(rect(0, y, 100, 100), vgrad(y, 92, sand, darker(sand, 0.25f)));
  c.fill(rect(0, y, 100, y + 1), alpha(lighter(sand, 0.5f), 0.8f));
}
void arab_frame(Canvas& c) {
  // Without this the border, which runs along the tile's edge, would be cut away by the arch clip
  // that the landmark left behind.
  c.unclip();
  // This layer is drawn once per size and then reused, so the lambda captures nothing and takes
  // its measures from the layer's own frame. Anything that depends on the square would be frozen
  // at the first square drawn.
  lay_common(c, Common::ArabFrame, [](Canvas& l) {
    const Box f = l.frame();
    l.fill(outline(rect(f.x0 + 2.4f, f.y0 + 2.4f, f.x1 - 2.4f, f.y1 - 2.4f, 7.f), 1.4f), alpha(kGoldLight, 0.85f));
    l.fill(outline(rect(f.x0 + 0.7f, f.y0 + 0.7f, f.x1 - 0.7f, f.y1 - 0.7f, 8.5f), 1.4f), alpha(kInk, 0.6f));
    for (V corner : {V{f.x0 + 8, f.y0 + 8}, V{f.x1 - 8, f.y0 + 8}})
      l.fill(octastar(corner, 3.4f, -90), gold_paint(corner.y - 3, corner.y + 3));
  });
}

}  // namespace

// The branches paint ground and sign only; the shared arab_frame call after the switch clears the
// clip set by arab_ground. A branch must therefore break, not return.
void arab_special(Canvas& c, int square) {
  switch (square) {
    case 0:
      arab_ground(c, hex(0x1e7a55));
      c.fill(octastar({50, 52}, 44), alpha(kGoldLight, 0.25f));
      start_sign(c, hex(0xf4e3b5));
      break;
    case 3:
    case 13:
    case 22: {
      // One index picks both the ground and the mark, so the two tables must stay in the same
      // order. Square 13 gives 1: ground 0x2c3e8f with mark 0x1f4e9c. Any further case label added
      // here would fall to index 2 unless this line changes too.
      const int which = square == 3 ? 0 : square == 13 ? 1 : 2;
      const Col grounds[] = {hex(0x147a73), hex(0x2c3e8f), hex(0x6b2d6b)};
      arab_ground(c, grounds[which]);
      const V at{50, 51};
      c.shadow(octastar(at, 40), {1.5f, 2.5f}, 4);
      inked(c, octastar(at, 40), gold_paint(10, 92), 1.8f);
      // The inner star is 33 against 40 for the gold one, and the difference is what shows as a
      // gold border.
      c.fill(octastar(at, 33), radial(at, 40, hex(0xfff6df), hex(0xe9d6ad)));
      const Col marks[] = {hex(0xc0392b), hex(0x1f4e9c), hex(0x1f7a4a)};
      const Shape q = question_mark(at, 44);
      c.fill(grown(q, 2.f), kInk);
      c.fill(q, vgrad(28, 78, lighter(marks[which], 0.25f), darker(marks[which], 0.15f)));
      break;
    }
    case 8:
    case 18:
      arab_ground(c, square == 8 ? hex(0x8e2b3a) : hex(0x7d2450));
      // The glow fades to full transparency at radius 40, the circle's own radius, so its edge
      // leaves no visible line.
      c.fill(circle({50, 52}, 40), radial({50, 52}, 40, alpha(kGoldLight, 0.3f), alpha(kGoldLight, 0.f)));
      // The sign of the tilt tells the two squares apart. With arms of 30 and y growing downwards,
      // 9 degrees lowers the right end by 30 * sin 9, about 4.7, and raises the left by as much;
      // -9 does the reverse.
      scales(c, square == 8 ? -9 : 9);
      break;
    // Any number without a case above lands here, so a square newly marked as special in
    // board_square's test shows a prison until it gets its own case.
    default:  // prison
      arab_ground(c, hex(0x3c4a63));
      {
        const Shape opening = arch_window(24, 76, 38, 12, 76);
        // The gold reaches 4.5 beyond the opening and bars then inks the first 2.5 of that,
        // leaving a gold band 2 wide. The numbers passed to bars repeat the opening's box and must
        // change with it.
        c.fill(grown(opening, 4.5f), gold_paint(8, 80));
        bars(c, opening, 24, 76, 12, 76);
        // Drawn last because the shackle rises over the foot of the barred opening, while the body
        // hangs below it.
        padlock(c, {50, 82}, 22);
      }
      break;
  }
  arab_frame(c);
}
namespace {
// Arab board landmarks, drawn inside the arch window (x 15..85, sand from y 84).
struct ArabSquare {
  // The ground shows round the arch and the two sky colours fill it from top to bottom. Callers
  // give the three in braces by position, so reordering the fields would silently swap colours.
  Col ground, sky_top, sky_bottom;
};

// Leaves the canvas clipped to the arch, so whoever calls this must finish with arab_frame.
void arab_open(Canvas& c, const ArabSquare& s) {
  arab_ground(c, s.ground);
  arab_window(c, s.sky_top, s.sky_bottom);
}

const Col kSand = hex(0xe2bd7e);
const Col kCream = hex(0xf4ead3);

void jerusalem(Canvas& c) {
  arab_open(c, {hex(0x1f4f8f), hex(0xfbe0a8), hex(0xfff6e3)});
  arab_sand(c, kSand);
  const Col blue = hex(0x2b67b5);
  Path d;
  // Only the right half is traced, from the top down to the centre line; symmetric mirrors it
  // about x 50. The path therefore starts and ends at x 50.
  d.to({50, 21}).cubic({61, 21}, {68, 31}, {66.5f, 47}, 14).to({50, 47});
  const Shape cupola = symmetric(d.points());
  // Bodies are painted in list order over all the rims, so a later part covers an earlier one. The
  // cupola ends at 47, two units below the top of the drum at 45, and hides the joint.
  figure(c, {{rect(18, 58, 82, 86), side_lit(18, 82, blue)},
             {rect(17, 55, 83, 59.5f), side_lit(17, 83, kCream)},
             {rect(33, 45, 67, 56), side_lit(33, 67, lighter(blue, 0.1f))},
             {cupola, lit({50, 34}, 16, kGold)},
             {segment({50, 22}, {50, 13}, 1.4f) | circle({50, 16}, 1.8f), kGold}});
  details(c, rect(18, 60, 82, 86), arch_row(23, 77, 6.8f, 3.6f, 64, 74), alpha(hex(0x12325f), 0.85f));
  // Squares of side 2.6 turned by 45 degrees are about 3.7 wide, so a step of 4.5 leaves a narrow
  // gap between the diamonds.
  details(c, rect(18, 76, 82, 86), repeated(turned(rect(-1.3f, -1.3f, 1.3f, 1.3f), {0, 0}, 45), {4.5f, 4.5f}, {20, 78}, c.frame()),
          alpha(kWhite, 0.55f));
  details(c, rect(33, 45, 67, 56), arch_row(37, 63, 4.4f, 2.2f, 47.5f, 54), alpha(hex(0x12325f), 0.8f));
  c.fill(arc({50, 47}, 14, 215, 250, 1.6f), alpha(kWhite, 0.7f));
  arab_frame(c);
}

void gaza(Canvas& c) {
  arab_open(c, {hex(0x136f63), hex(0x9fd6ea), hex(0xfdf1d8)});
  sun(c, {68, 30}, 7, hex(0xffd34d));
  water(c, 64, hex(0x2f8fc4));
  arab_sand(c, kSand, 82);
  for (V g : {V{30, 26}, V{40, 20}})
    c.fill(arc(g + V{-2.4f, 2}, 2.6f, 200, 330, 1.f) | arc(g + V{2.4f, 2}, 2.6f, 210, 340, 1.f), kInk);
  const Shape hull = polygon({{24, 68}, {76, 68}, {67, 78}, {33, 78}});
  // The mast is 1.8 wide and the sails start 1.5 from its middle, which leaves a gap of 0.6 on
  // each side. The rims, 1.1 wide, fill that gap with ink. The hull comes last and covers the foot
  // of the mast.
  figure(c, {{segment({50, 68}, {50, 24}, 1.8f), hex(0x6b4b32)},
             {polygon({{51.5f, 26}, {51.5f, 64}, {72, 63}}), hgrad(51, 72, kWhite, hex(0xe1d8c4))},
             {polygon({{48.5f, 32}, {48.5f, 64}, {32, 63}}), hgrad(32, 49, hex(0xe9b468), hex(0xd88a3c))},
             {hull, vgrad(68, 78, hex(0xd0573a), hex(0x94341f))}}, 1.1f);
  // Intersecting with the hull trims the stripe to the slanting sides.
  c.fill(hull & rect(0, 70.5f, 100, 72.5f), alpha(kWhite, 0.85f));
  arab_frame(c);
}

void lebanon(Canvas& c) {
  arab_open(c, {hex(0x8e2b3a), hex(0xeaf3f4), hex(0xffffff)});
  c.fill(polygon({{0, 70}, {22, 48}, {34, 58}, {52, 40}, {72, 58}, {84, 50}, {100, 66}, {100, 90}, {0, 90}}),
         vgrad(40, 80, hex(0xdfe8ee), hex(0xb8c6d2)));
  c.fill(rect(0, 80, 100, 100), vgrad(80, 92, hex(0xd8352f), hex(0xa8221f)));
  const Col green = hex(0x2e8b3e);
  // The cedar of the flag: broad flat tiers narrowing to the top, the trunk showing between them.
  std::vector<Part> parts{{rect(47.5f, 30, 52.5f, 82, 0.5f), side_lit(47, 53, hex(0x7a4b2a))}};
  // The loop below runs to a fixed 5, so the table and that bound must change together.
  const float widths[] = {33, 27, 21, 15, 9};
  for (int i = 0; i < 5; ++i) {
    // Tiers climb by 10: the widest has its middle at 72 and the narrowest at 32. Each spans y -
    // 5.5 to y + 3.6, about 9.1, so 0.9 of trunk stays visible between neighbours.
    const float y = 72 - 10.f * static_cast<float>(i);
    const float w = widths[i];
    const Shape tier = ellipse({50, y}, w, 3.6f) | ellipse({50 - w * 0.45f, y - 1.5f}, w * 0.4f, 2.8f) |
                       ellipse({50 + w * 0.45f, y - 1.5f}, w * 0.4f, 2.8f) | ellipse({50, y - 2.5f}, w * 0.35f, 3);
    parts.push_back({tier, vgrad(y - 6, y + 3.6f, lighter(green, 0.25f), darker(green, 0.3f))});
  }
  parts.push_back({ellipse({50, 21}, 4, 4.5f), lighter(green, 0.15f)});
  figure(c, parts, 1.1f);
  arab_frame(c);
}

void riyadh(Canvas& c) {
  arab_open(c, {hex(0x9c5a1c), hex(0xf4c27a), hex(0xfde9c8)});
  arab_sand(c, kSand);
  Path outer;
  outer.to({50, 10}).quad({63, 14}, {63.5f, 34}, 10).to({64.5f, 86}).to({50, 86});
  Path hole;
  hole.to({50, 26}).quad({57.5f, 28}, {58, 42}, 10).to({50, 42});
  // Subtracting the hole, not painting sky over it, lets the real sky gradient show through and
  // gives the inner edge a rim as well.
  const Shape body = symmetric(outer.points()) - symmetric(hole.points());
  const Shape bridge = rect(41.5f, 26, 58.5f, 29.5f, 0.5f);
  figure(c, {{rect(18, 74, 36, 86) | rect(66, 70, 84, 86), side_lit(18, 84, kCream)},
             {body | bridge, side_lit(35, 65, hex(0x6f92ad))}}, 1.1f);
  details(c, body, horizontal_lines(46, 84, 3.2f, 0, 100, 0.5f), alpha(hex(0xdbe8f2), 0.55f));
  // The bridge was painted with the tower as one part to share its rim; this second coat sets it
  // apart by colour.
  c.fill(bridge, hex(0x3d5670));
  details(c, rect(18, 74, 36, 86) | rect(66, 70, 84, 86), arch_row(21, 81, 5, 2.2f, 76, 82), alpha(hex(0x8b6a3e), 0.6f));
  arab_frame(c);
}

void baghdad(Canvas& c) {
  arab_open(c, {hex(0x15747a), hex(0xffd9a8), hex(0xfff3e1)});
  arab_sand(c, kSand);
  palm(c, {22, 84}, 30, hex(0x3d6b3a), 3);
  palm(c, {79, 84}, 26, hex(0x3d6b3a), -3);
  const Col teal = hex(0x2bb3b1);
  // Each half keeps one quarter of an ellipse: the left one spans x 25 to 47 and the right one 53
  // to 75. The gap of 6 between them is where the flame stands.
  const Shape left = ellipse({47, 76}, 22, 44) & rect(20, 30, 47, 76);
  const Shape right = ellipse({53, 78}, 22, 44) & rect(53, 32, 80, 78);
  figure(c, {{rect(16, 76, 84, 86, 0.5f), vgrad(76, 86, hex(0xd8d2c8), hex(0xa9a293))},
             {left, hgrad(25, 47, lighter(teal, 0.3f), darker(teal, 0.15f))},
             {right, hgrad(53, 75, darker(teal, 0.1f), darker(teal, 0.4f))}}, 1.1f);
  details(c, left | right, horizontal_lines(38, 74, 4, 0, 100, 0.6f), alpha(hex(0xdff8f6), 0.55f));
  torch_flame(c, {50, 60}, 5, 14);
  arab_frame(c);
}

void tripoli(Canvas& c) {
  arab_open(c, {hex(0x6b2d6b), hex(0x9ed0e6), hex(0xf3ecd8)});
  arab_sand(c, kSand);
  palm(c, {78, 84}, 36, hex(0x3d6b3a), -4);
  const Col stone = hex(0xd7b27a);
  // The gateway runs to 90, past the block's foot at 86, so the cut goes right through the base
  // and the sand shows in it.
  const Shape block = rect(24, 42, 70, 86) - arch_opening(38.5f, 55.5f, 54, 90);
  figure(c, {{dome(47, 38, 14, 11), lit({47, 33}, 13, darker(stone, 0.05f))},
             {rect(21, 36, 73, 42, 0.5f), vgrad(36, 42, lighter(stone, 0.2f), darker(stone, 0.2f))},
             {block, side_lit(24, 70, stone)}}, 1.1f);
  details(c, block, arch_opening(27.5f, 34.5f, 56, 72) | arch_opening(59.5f, 66.5f, 56, 72), alpha(hex(0x6b4a2c), 0.7f));
  // The gap left in the courses is 1.5 wider on each side than the gateway itself, which keeps a
  // plain margin round it.
  details(c, block, horizontal_lines(48, 84, 6, 0, 100, 0.5f) - arch_opening(37, 57, 52, 90), alpha(darker(stone, 0.4f), 0.5f));
  arab_frame(c);
}

void casablanca(Canvas& c) {
  arab_open(c, {hex(0x1f6b4d), hex(0x8ecae6), hex(0xf5ecd7)});
  water(c, 78, hex(0x2f7fb5));
  const Col green = hex(0x2f8f6a);
  const Shape minaret = rect(57, 18, 71, 86);
  figure(c, {{rect(14, 62, 58, 86), vgrad(62, 86, kCream, hex(0xd6c7a6))},
             {dome(36, 62, 9, 6), lit({36, 58}, 8, green)},
             {minaret, side_lit(57, 71, kCream)},
             {rect(60.5f, 9, 67.5f, 18), side_lit(60, 68, kCream)},
             {dome(64, 9, 3.5f, 3.5f) | segment({64, 6}, {64, 1}, 1.1f), lit({64, 7}, 3, green)}}, 1.1f);
  // Panels 13 high start every 20, so 7 of plain wall separates them and the last ends at 77,
  // above the foot of the minaret.
  for (float y : {24.f, 44.f, 64.f}) {
    const Shape panel = rect(59.5f, y, 68.5f, y + 13, 0.5f);
    c.fill(panel, vgrad(y, y + 13, lighter(green, 0.15f), darker(green, 0.25f)));
    c.fill(panel & lattice({59.5f, y, 68.5f, y + 13}, 3, 0.5f), alpha(hex(0xe9f5e8), 0.6f));
  }
  details(c, rect(14, 62, 58, 86), arch_row(19, 53, 5.6f, 3, 68, 80), alpha(hex(0x2f6b55), 0.75f));
  arab_frame(c);
}

void tunis(Canvas& c) {
  arab_open(c, {hex(0x1f5fb5), hex(0xfbfaf6), hex(0xe9e4da)});
  const Col blue = hex(0x1f5fb5);
  const Shape door = arch_window(31, 69, 40, 22, 86);
  c.fill(rect(26, 84, 74, 92), vgrad(84, 92, hex(0xc8c2b6), hex(0x9d978a)));
  // The figure lays both rims before any body, so the pale surround, 2.5 wide, covers the door's
  // own rim of 1. Ink remains only outside the surround.
  figure(c, {{grown(door, 2.5f), hex(0xf6f3ec)}, {door, vgrad(22, 86, lighter(blue, 0.1f), darker(blue, 0.2f))}}, 1.f);
  c.fill(outline(arch_window(35, 65, 42, 28, 82), 1.2f), alpha(hex(0x8fb8ee), 0.8f));
  c.fill(rect(49.4f, 36, 50.6f, 82), alpha(hex(0x12396e), 0.8f));
  Shape studs = circle({50, 31}, 1.f);
  // Rows fall at 46, 54, 62, 70 and 78, four studs in each. They are gathered into one shape so
  // that a single fill paints them all.
  for (float y = 46; y < 80; y += 8)
    for (float x : {39.f, 45.f, 55.f, 61.f}) studs = studs | circle({x, y}, 1.f);
  studs = studs | outline(turned(rect(41, 54, 47, 60), {44, 57}, 45), 0.8f) | outline(turned(rect(53, 54, 59, 60), {56, 57}, 45), 0.8f);
  c.fill(studs, hex(0x1b1b22));
  const Col pink = hex(0xe0448f), leaf = hex(0x3e8a3c);
  for (V f : {V{18, 20}, V{24, 28}, V{16, 34}, V{28, 18}, V{82, 22}, V{76, 30}, V{84, 36}}) {
    c.fill(ellipse(f + V{2, 3}, 3.5f, 2), leaf);
    c.fill(circle(f, 3.4f), lit(f, 3.4f, pink));
  }
  arab_frame(c);
}

void algiers(Canvas& c) {
  arab_open(c, {hex(0x1f6b3f), hex(0xa8d8ef), hex(0xf6f1e1)});
  arab_sand(c, kSand);
  const Col concrete = hex(0xe8e2d4);
  Path l;
  l.to({26, 86}).quad({34, 42}, {48, 14}, 12).to({49, 18}).quad({40, 48}, {36, 86}, 12);
  const Shape left = l.shape();
  // Mirrored as a separate shape, not merged with the left, so that it can take darker colours and
  // look turned from the light.
  const Shape right = mirrored(left, 50);
  const Shape middle = symmetric({{50, 18}, {51.5f, 30}, {53.5f, 86}, {50, 86}});
  figure(c, {{left, hgrad(26, 49, lighter(concrete, 0.2f), darker(concrete, 0.2f))},
             {right, hgrad(51, 74, darker(concrete, 0.1f), darker(concrete, 0.35f))},
             {middle, side_lit(46, 54, concrete)},
             {rect(45, 9, 55, 17, 0.5f) | dome(50, 9, 5, 3.5f), side_lit(45, 55, concrete)}}, 1.1f);
  details(c, left | right, horizontal_lines(30, 80, 6, 0, 100, 0.5f), alpha(darker(concrete, 0.4f), 0.5f));
  torch_flame(c, {50, 72}, 4.5f, 11);
  arab_frame(c);
}

void cairo(Canvas& c) {
  arab_open(c, {hex(0xa35a1f), hex(0xf2c38b), hex(0xfcebd0)});
  arab_sand(c, kSand);
  const Col stone = hex(0xe8dcc2), lead = hex(0x8a9bb0);
  auto minaret = [](float x) {
    return rect(x - 2, 16, x + 2, 86) | polygon({{x - 2.2f, 16.5f}, {x, 4}, {x + 2.2f, 16.5f}}) |
           rect(x - 3.2f, 34, x + 3.2f, 36.5f) | rect(x - 3.2f, 52, x + 3.2f, 54.5f);
  };
  // The drum ends at 56 and the wall begins at 58. The two rims of 1.1 meet across that gap and
  // close it with ink; a rim below 1 would let the sky through.
  figure(c, {{minaret(22) | minaret(78), side_lit(18, 82, stone)},
             {rect(26, 58, 74, 86), side_lit(26, 74, stone)},
             {dome(34, 60, 8, 8) | dome(66, 60, 8, 8) | dome(26, 62, 4, 4) | dome(74, 62, 4, 4), lit({50, 52}, 20, lead)},
             {rect(38, 46, 62, 56), side_lit(38, 62, stone)},
             {dome(50, 47, 14, 15), lit({50, 40}, 15, lead)},
             {segment({50, 33}, {50, 26}, 1.2f), kGold}}, 1.1f);
  details(c, rect(26, 58, 74, 86), arch_row(31, 69, 5.4f, 2.8f, 66, 78), alpha(hex(0x7b6243), 0.7f));
  details(c, rect(38, 46, 62, 56), arch_row(41, 59, 4.5f, 2, 48, 54), alpha(hex(0x7b6243), 0.7f));
  arab_frame(c);
}

void alexandria(Canvas& c) {
  arab_open(c, {hex(0x1f3b63), hex(0x3b4f8a), hex(0xf2b77a)});
  // The beams are drawn before the tower so that its lantern hides the point where they start.
  for (float side : {-1.f, 1.f})
    c.fill(polygon({{50, 12}, {50 + side * 40, 2}, {50 + side * 40, 24}}), alpha(hex(0xfff0a0), 0.3f));
  water(c, 74, hex(0x2c6f9e));
  const Col stone = hex(0xe9dcc0);
  figure(c, {{rect(26, 72, 74, 86, 2), vgrad(72, 86, hex(0xa28868), hex(0x6e5a42))},
             {polygon({{35, 73}, {38.5f, 42}, {61.5f, 42}, {65, 73}}), side_lit(35, 65, stone)},
             {rect(36.5f, 39, 63.5f, 42.5f), stone},
             {polygon({{42, 40}, {43, 27}, {57, 27}, {58, 40}}), side_lit(42, 58, stone)},
             {rect(40.5f, 24.5f, 59.5f, 27.5f), stone},
             {rect(45, 15, 55, 25), side_lit(45, 55, stone)}}, 1.1f);
  // The clip repeats the outline of the lower stage in the figure above; the two must be changed
  // together.
  details(c, polygon({{35, 73}, {38.5f, 42}, {61.5f, 42}, {65, 73}}), arch_row(44, 56, 6, 2.6f, 48, 56) | arch_row(44, 56, 6, 2.6f, 60, 68),
          alpha(hex(0x5e4a36), 0.7f));
  c.fill(arch_row(48, 52, 4, 2.4f, 17, 23), alpha(hex(0xffd35a), 0.95f));
  // torch_flame paints no rim, so the same flame is inked first, slightly grown. Both lines need
  // the same tip and size.
  c.fill(grown(flame({50, 3}, 9, 13), 0.9f), kInk);
  torch_flame(c, {50, 3}, 9, 13);
  arab_frame(c);
}

void damascus(Canvas& c) {
  arab_open(c, {hex(0x2c3e8f), hex(0xe9f0e4), hex(0xfbf7ec)});
  // The pieces are joined before filling because the paint is translucent; filled one by one,
  // their overlaps would come out denser.
  c.fill(rect(66, 20, 76, 86) | rect(64.5f, 18, 77.5f, 21) | polygon({{67, 18}, {71, 8}, {75, 18}}) | rect(20, 62, 68, 86) |
             dome(40, 62, 12, 10),
         alpha(hex(0xcdbfa8), 0.9f));
  arab_sand(c, kSand, 86);
  const Col leaf = hex(0x3e8a3c);
  // Rim, leaf and vein are turned about the same point by the same angle, which keeps the vein
  // along the leaf's length.
  auto leaf_at = [&](V at, float deg) {
    const Shape s = turned(ellipse(at, 8, 3.2f), at, deg);
    c.fill(grown(s, 1.f), kInk);
    c.fill(s, lit(at, 8, leaf));
    c.fill(turned(rect(at.x - 7, at.y - 0.3f, at.x + 7, at.y + 0.3f), at, deg), alpha(darker(leaf, 0.4f), 0.8f));
  };
  leaf_at({28, 66}, -30);
  leaf_at({62, 70}, 25);
  leaf_at({70, 46}, -60);
  auto jasmine = [&](V at, float r) {
    Shape petals = circle(at, r * 0.3f);
    for (int i = 0; i < 5; ++i) {
      // Five petals 72 degrees apart, the first pointing up. Each is centred 0.55r out and is 0.5r
      // long to either side, so it spans 0.05r to 1.05r; for r 22 the tips lie 23.1 from the
      // middle. The turn by the same angle makes the long axis point outwards.
      const float a = -90.f + 72.f * static_cast<float>(i);
      petals = petals | turned(ellipse(polar(at, r * 0.55f, a), r * 0.5f, r * 0.3f), polar(at, r * 0.55f, a), a);
    }
    c.shadow(petals, {1, 1.5f}, 2);
    c.fill(grown(petals, 1.1f), kInk);
    c.fill(petals, radial(at, r, hex(0xfffaf0), hex(0xeee4d6)));
    c.fill(circle(at, r * 0.16f), radial(at, r * 0.16f, hex(0xfff0a0), hex(0xf2b53a)));
  };
  jasmine({44, 46}, 22);
  jasmine({68, 66}, 12);
  jasmine({26, 76}, 8);
  arab_frame(c);
}

void khartoum(Canvas& c) {
  arab_open(c, {hex(0x8a3a1f), hex(0xf7d58e), hex(0xfcefd2)});
  sun(c, {50, 20}, 7, hex(0xffb84d));
  // The Blue Nile and the White Nile meet and flow on side by side, each keeping its colour.
  c.fill(rect(0, 34, 100, 100), vgrad(34, 92, hex(0xe9c98a), hex(0xc79a55)));
  Path blue, white, left, right;
  blue.to({4, 100}).quad({26, 74}, {46.5f, 60}, 10);
  white.to({96, 100}).quad({74, 74}, {53.5f, 60}, 10);
  left.to({46.5f, 61}).quad({51, 48}, {47.5f, 34}, 8);
  right.to({53.5f, 61}).quad({58, 48}, {52.5f, 34}, 8);
  // The union serves for the banks: they are painted for all four strokes at once, so no bank
  // crosses a neighbouring river. The widths 11 and 7 are repeated in the two colour fills below.
  const Shape rivers = blue.stroke(11) | white.stroke(11) | left.stroke(7) | right.stroke(7);
  c.fill(grown(rivers, 5), alpha(hex(0x6f9a48), 0.85f));
  c.fill(grown(rivers, 1), alpha(hex(0x4d6b32), 0.9f));
  c.fill(white.stroke(11) | right.stroke(7), vgrad(34, 100, hex(0xcfe0dc), hex(0xa9c4c0)));
  // Near the meeting point the strokes overlap, and blue wins there because it is filled after
  // white. Both fills shade from 34 to 100, so the colour runs on evenly from the lower stroke to
  // the upper one.
  c.fill(blue.stroke(11) | left.stroke(7), vgrad(34, 100, hex(0x3a78d0), hex(0x2357b0)));
  c.fill(ellipse({50, 66}, 5, 3.2f), lit({50, 66}, 5, hex(0x6f9a48)));
  palm(c, {20, 64}, 20, hex(0x3d6b3a), 2);
  palm(c, {82, 62}, 18, hex(0x3d6b3a), -2);
  palm(c, {50, 88}, 14, hex(0x3d6b3a), 2);
  arab_frame(c);
}

void amman(Canvas& c) {
  arab_open(c, {hex(0x7d2450), hex(0xf7b37a), hex(0xfde6c9)});
  const Shape hill = polygon({{0, 100}, {0, 70}, {24, 64}, {76, 64}, {100, 72}, {100, 100}});
  c.fill(hill, vgrad(64, 92, hex(0xd9b98a), hex(0xa88757)));
  for (V h : {V{20, 74}, V{28, 80}, V{36, 76}, V{64, 76}, V{72, 81}, V{80, 75}, V{46, 84}, V{58, 85}})
    c.fill(rect(h.x - 3, h.y - 2.5f, h.x + 3, h.y + 2.5f, 0.4f), hgrad(h.x - 3, h.x + 3, hex(0xf6efe2), hex(0xcfc3ad)));
  const Col stone = hex(0xe6c99a);
  // Only the top varies; the foot is fixed at 67, which sets it 3 below the crest of the hill at
  // 64.
  auto column = [](float x, float top) {
    return rect(x - 3.3f, top + 4, x + 3.3f, 66) | rect(x - 5, top, x + 5, top + 4.5f, 0.5f) | rect(x - 4.5f, 63, x + 4.5f, 67);
  };
  figure(c, {{column(38, 20) | column(60, 20) | rect(31, 15, 67, 20.5f), side_lit(30, 68, stone)},
             {rect(72, 54, 78, 66) | rect(24, 59, 29, 66), side_lit(20, 80, darker(stone, 0.1f))}}, 1.1f);
  // The lines are laid across both columns and the clip removes those in the space between, from
  // 41.3 to 56.7. Starting at 26 and stopping at 62 keeps them off the capitals and bases.
  details(c, column(38, 20) | column(60, 20), vertical_lines(36.5f, 61.5f, 1.9f, 26, 62, 0.4f), alpha(darker(stone, 0.4f), 0.55f));
  arab_frame(c);
}

void giza(Canvas& c) {
  arab_open(c, {hex(0xa36b1f), hex(0xf6b26b), hex(0xfde3b0)});
  sun(c, {70, 24}, 7, hex(0xfff0a8));
  arab_sand(c, hex(0xe3b872), 80);
  // Unlike figure, each call paints rim and faces together, so a later pyramid covers the rim of
  // an earlier one and reads as nearer. The calls must run from back to front.
  auto pyramid = [&](V apex, float half, float base) {
    c.fill(grown(polygon({apex, {apex.x + half, base}, {apex.x - half, base}}), 1.f), kInk);
    // The edge between the light and dark faces meets the base a quarter of the half width right
    // of the middle: for apex x 44 and half 30, at 51.5 on a base from 14 to 74.
    c.fill(polygon({apex, {apex.x + half * 0.25f, base}, {apex.x - half, base}}), hex(0xf0c983));
    c.fill(polygon({apex, {apex.x + half, base}, {apex.x + half * 0.25f, base}}), hex(0xc08a45));
  };
  pyramid({72, 46}, 18, 82);
  pyramid({44, 30}, 30, 84);
  pyramid({22, 62}, 10, 84);
  const Shape sphinx = polygon({{58, 86}, {58, 80}, {64, 79}, {64, 74}, {67, 72}, {70, 74}, {70, 79}, {78, 80}, {80, 86}});
  figure(c, {{sphinx, side_lit(58, 80, hex(0xd19a55))}}, 0.9f);
  arab_frame(c);
}

void kuwait(Canvas& c) {
  arab_open(c, {hex(0x136a85), hex(0x8fd3f0), hex(0xf0f8fb)});
  water(c, 76, hex(0x2a86b8));
  const Col steel = hex(0xdfe5ea);
  auto tiles = [&](V at, float r) {
    c.fill(circle(at, r) & repeated(circle({0, 0}, 0.9f), {2.8f, 2.8f}, at, c.frame()), alpha(hex(0x1f8f8a), 0.8f));
    // The second grid is shifted by half the step of 2.8 both ways, so its dots sit in the middle
    // of the squares formed by the first. The centres are about 1.98 apart and the radii add up to
    // 1.6, so the dots do not touch.
    c.fill(circle(at, r) & repeated(circle({0, 0}, 0.7f), {2.8f, 2.8f}, at + V{1.4f, 1.4f}, c.frame()), alpha(hex(0x2b4fa8), 0.7f));
  };
  figure(c, {{polygon({{40, 84}, {43, 10}, {45, 10}, {48, 84}}) | polygon({{56, 84}, {58.5f, 28}, {60.5f, 28}, {63, 84}}) |
                  polygon({{70, 84}, {71.5f, 40}, {72.5f, 40}, {74, 84}}),
              side_lit(40, 74, steel)},
             {circle({44, 48}, 11.5f), lit({44, 48}, 11.5f, hex(0xf4f6f2))},
             {circle({44, 27}, 5.5f), lit({44, 27}, 5.5f, hex(0xf4f6f2))},
             {circle({59.5f, 58}, 8), lit({59.5f, 58}, 8, hex(0xf4f6f2))}}, 1.1f);
  // These repeat the centres and radii of the spheres in the figure, and have to follow it or the
  // spheres would cover the dots.
  tiles({44, 48}, 11.5f);
  tiles({44, 27}, 5.5f);
  tiles({59.5f, 58}, 8);
  c.fill(rect(32, 47, 56, 48.6f) & circle({44, 48}, 12), alpha(hex(0x3d4f66), 0.8f));
  arab_frame(c);
}

void muscat(Canvas& c) {
  arab_open(c, {hex(0x6b2d6b), hex(0xfbd6a0), hex(0xfff3e0)});
  c.fill(ellipse({50, 100}, 48, 22), vgrad(78, 100, hex(0x9a8a5a), hex(0x6f6240)));
  const Col stone = hex(0xf1e6d0);
  Path r;
  // The right half of the outline, from the centre line at the top back to it at the foot;
  // symmetric supplies the left.
  r.to({50, 19}).to({51.5f, 24}).quad({65, 27}, {65, 42}, 8).to({60, 44}).to({60, 56}).to({67, 60}).to({67, 72})
      .to({61, 74}).to({63, 84}).to({50, 84});
  const Shape burner = symmetric(r.points());
  figure(c, {{burner, side_lit(33, 67, stone)}}, 1.1f);
  details(c, burner, arch_row(40, 60, 6.6f, 3.2f, 61, 70) | arch_row(44, 56, 6, 2.6f, 46, 54), alpha(hex(0x7b5a36), 0.75f));
  details(c, burner, rect(0, 42, 100, 44) | rect(0, 72, 100, 74), alpha(kGold, 0.9f));
  // Incense smoke rising in puffs.
  c.fill(circle({50, 15.5f}, 2.6f) | circle({47.5f, 11}, 3.2f) | circle({51.5f, 6.5f}, 3.8f) | circle({47, 2}, 3.4f),
         alpha(hex(0xe9e6ef), 0.75f));
  arab_frame(c);
}

void abu_dhabi_mosque(Canvas& c) {
  arab_open(c, {hex(0x2c3e8f), hex(0x5a7fc8), hex(0xf6d7b0)});
  water(c, 80, hex(0x3d6fb0));
  const Col white = hex(0xfbfaf7);
  auto minaret = [](float x) {
    return rect(x - 2.2f, 22, x + 2.2f, 82) | rect(x - 3.2f, 36, x + 3.2f, 38.5f) | rect(x - 3.2f, 54, x + 3.2f, 56.5f) |
           onion(x, 22, 4.6f, 7);
  };
  figure(c, {{minaret(20) | minaret(80), side_lit(16, 84, white)},
             {rect(24, 60, 76, 82), vgrad(60, 82, white, hex(0xd9dde6))},
             {onion(33, 61, 11, 12) | onion(67, 61, 11, 12), lit({50, 52}, 26, white)},
             {rect(38, 52, 62, 61), side_lit(38, 62, white)},
             {onion(50, 52, 24, 30), lit({50, 38}, 16, white)},
             {segment({50, 22}, {50, 16}, 1.2f) | segment({33, 49}, {33, 45}, 1) | segment({67, 49}, {67, 45}, 1), kGold}}, 1.1f);
  details(c, rect(24, 60, 76, 82), arch_row(28, 72, 5.5f, 3.2f, 66, 80), alpha(hex(0x8c96b0), 0.75f));
  c.fill(ellipse({50, 86}, 26, 2.5f), alpha(kWhite, 0.35f));
  arab_frame(c);
}

void dubai_tower(Canvas& c) {
  arab_open(c, {hex(0x1f3b63), hex(0x1f2e5a), hex(0xe88a5c)});
  night_stars(c, {{24, 22}, {76, 18}, {30, 40}, {70, 36}});
  const Shape others = rect(18, 62, 28, 86) | rect(26, 54, 34, 86) | rect(66, 58, 74, 86) | rect(72, 66, 82, 86);
  c.fill(others, hex(0x2a2f4f));
  // The windows go on before the tower, so none of them can show on top of it.
  lit_windows(c, others, alpha(hex(0xffd27a), 0.6f));
  // Two points at the same y form a ledge: at 30 the half width jumps from 2.8 to 4.6. The last
  // point returns to x 50 to close the half at its foot.
  const Shape tower = symmetric({{50, 3}, {50.8f, 16}, {52, 16}, {52.8f, 30}, {54.6f, 30}, {55.6f, 46}, {57.6f, 46},
                                 {58.6f, 62}, {61, 62}, {62.5f, 86}, {50, 86}});
  figure(c, {{tower, side_lit(37, 63, hex(0xc4d0dc))}}, 1.f);
  details(c, tower, vertical_lines(46, 54, 4, 18, 86, 0.5f), alpha(hex(0x6a7c92), 0.6f));
  // Here the sand comes after the tower, so it hides the rim that reaches below the tower's foot
  // at 86.
  arab_sand(c, hex(0xcf9a60), 86);
  arab_frame(c);
}

}  // namespace

// Numbers without a case draw dubai_tower. board_square sends the special squares elsewhere first;
// called directly with one of them, this would paint the tower too.
void arab_city(Canvas& c, int square) {
  switch (square) {
    case 1: jerusalem(c); break;
    case 2: gaza(c); break;
    case 4: lebanon(c); break;
    case 5: riyadh(c); break;
    case 6: baghdad(c); break;
    case 7: tripoli(c); break;
    case 9: casablanca(c); break;
    case 10: tunis(c); break;
    case 11: algiers(c); break;
    case 12: cairo(c); break;
    case 14: alexandria(c); break;
    case 15: damascus(c); break;
    case 16: khartoum(c); break;
    case 17: amman(c); break;
    case 20: giza(c); break;
    case 21: kuwait(c); break;
    case 23: muscat(c); break;
    case 24: abu_dhabi_mosque(c); break;
    default: dubai_tower(c); break;
  }
}

}  // namespace souk::art
