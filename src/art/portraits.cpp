// The seat portraits and the seat colours.

#include "art/pictures.h"

#include <algorithm>
#include <cstddef>

#include "base/colour.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Seat portraits: a face in a round frame, each seat with its own headwear on its own colour.

Col seat_color(int seat) {
  // The clamp comes before the cast because a negative seat turned into an unsigned index would
  // become huge. Seat 7 gets the colour of seat 5, seat -1 that of seat 0.
  const Rgba c = player_colors[static_cast<std::size_t>(std::clamp(seat, 0, 5))];
  return {static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f, 1};
}

// Paints back to front at a fixed place, the head centred on 50, 50, so the caller puts hair or
// cloth that belongs behind the head down first and whatever covers the forehead afterwards.
// beard_col is read only when beard is set.
void face(Canvas& c, Col skin, bool beard, Col beard_col) {
  const V head{50, 50};
  c.fill(rect(43, 60, 57, 76, 4), darker(skin, 0.15f));
  c.fill(ellipse(head, 16.5f, 19), lit(head, 19, skin));
  c.fill(ellipse({33.5f, 52}, 3, 4.5f) | ellipse({66.5f, 52}, 3, 4.5f), darker(skin, 0.08f));
  if (beard) {
    Path b;
    b.to({50, 56}).to({62, 54}).to({66, 50}).quad({66, 70}, {50, 74}, 10);
    // The gap in the beard is centred on y 61.5, the lowest point of the mouth drawn below (55 +
    // 6.5), so skin shows around it.
    c.fill(symmetric(b.points()) - ellipse({50, 61.5f}, 6, 2.5f), beard_col);
  }
  c.fill(circle({43.5f, 50}, 2.3f) | circle({56.5f, 50}, 2.3f), kInk);
  c.fill(circle({44.2f, 49.3f}, 0.7f) | circle({57.2f, 49.3f}, 0.7f), kWhite);
  // With y pointing down, 270 degrees is up: 230 to 310 arches a brow over the eye, and 30 to 150
  // in the next arc hangs down as a smile.
  c.fill(arc({43.5f, 45}, 4, 230, 310, 1.2f) | arc({56.5f, 45}, 4, 230, 310, 1.2f), alpha(kInk, 0.7f));
  c.fill(arc({50, 55}, 6.5f, 30, 150, 1.8f), darker(skin, 0.55f));
  c.fill(circle({39, 57}, 3) | circle({61, 57}, 3), alpha(hex(0xf08a7a), 0.35f));
}

void portrait(Canvas& c, int seat) {
  const Col base = seat_color(seat);
  const Shape disc = circle({50, 50}, 49.5f);
  // The shoulders and long scarves run past the disc and are cut off here. unclip() at the end
  // drops every clip, so one set by the caller does not outlast this call.
  c.clip(disc);
  c.fill(disc, radial({40, 30}, 80, lighter(base, 0.55f), darker(base, 0.15f)));
  c.fill(repeated(circle({0, 0}, 1.4f), {9, 9}, {4, 4}, c.frame()), alpha(kWhite, 0.15f));
  const Col skins[] = {hex(0xf1c9a5), hex(0xc68e5f), hex(0xe8b48a), hex(0xd9a477), hex(0xb97a4e), hex(0xf3d0b0)};
  const Col skin = skins[seat];
  const Col cloth = darker(base, 0.25f);
  c.fill(ellipse({50, 104}, 40, 30), lit({50, 95}, 40, cloth));
  switch (seat) {
    case 0:  // short dark hair, open collar
      c.fill(polygon({{42, 76}, {50, 88}, {58, 76}}), kWhite);
      face(c, skin, false, {});
      // The cut leaves a straight hairline at y 44; the side locks are joined on after it, or it
      // would remove them too.
      c.fill((ellipse({50, 42}, 18, 14) - rect(30, 44, 70, 60)) | ellipse({35, 44}, 3.5f, 6) | ellipse({65, 44}, 3.5f, 6),
             lit({44, 34}, 18, hex(0x3a2618)));
      break;
    case 1:  // white headscarf with a black cord, beard
      c.fill(polygon({{28, 48}, {72, 48}, {82, 100}, {18, 100}}), vgrad(40, 100, kWhite, hex(0xdcdcdc)));
      face(c, skin, true, hex(0x2b1d14));
      c.fill((ellipse({50, 38}, 21, 13) - rect(20, 40, 80, 60)) | rect(29, 36, 71, 42, 3), vgrad(24, 44, kWhite, hex(0xe6e6e6)));
      c.fill(rect(30, 33, 70, 38, 2.5f), hex(0x1a1a1a));
      break;
    case 2: {  // headscarf framing the face and falling over the shoulders
      const Col scarf = hex(0x2f8f83);
      c.fill(ellipse({50, 46}, 24, 27) | polygon({{27, 52}, {73, 52}, {84, 100}, {16, 100}}), lit({44, 36}, 30, scarf));
      face(c, skin, false, {});
      // The opening has the head's radii but sits 2 units lower, so the scarf's edge, at y 33,
      // overlaps the top of the head at 31.
      c.fill(ellipse({50, 46}, 24, 27) - ellipse({50, 52}, 16.5f, 19) - rect(20, 60, 80, 90), lit({44, 36}, 30, scarf));
      c.fill(arc({50, 50}, 20.5f, 200, 340, 1.4f), alpha(kWhite, 0.35f));
      c.fill(polygon({{36, 70}, {50, 78}, {64, 70}, {66, 76}, {50, 86}, {34, 76}}), lit({50, 76}, 16, darker(scarf, 0.1f)));
      break;
    }
    case 3:  // turban and white beard
      face(c, skin, true, hex(0xeeeeee));
      c.fill(ellipse({50, 34}, 21, 12), lit({46, 28}, 20, hex(0xf5f1e6)));
      c.fill(arc({50, 46}, 20, 225, 315, 2.2f) | arc({50, 40}, 19, 215, 300, 2.f), alpha(hex(0xc9c0aa), 0.9f));
      c.fill(circle({50, 28}, 3.2f), base);
      break;
    case 4:  // red fez and moustache
      face(c, skin, false, {});
      c.fill(polygon({{36, 38}, {38.5f, 18}, {61.5f, 18}, {64, 38}}), side_lit(36, 64, hex(0xb3211c)));
      c.fill(segment({60, 19}, {66, 30}, 1.4f) | circle({66, 31}, 2), hex(0x1a1a1a));
      c.fill(ellipse({45.5f, 59}, 5, 2.2f) | ellipse({54.5f, 59}, 5, 2.2f), hex(0x2b1d14));
      break;
    default:  // hair in a bun, earrings
      c.fill(circle({50, 24}, 8) | ellipse({50, 44}, 20, 17) | rect(31, 44, 69, 70, 6), lit({44, 34}, 22, hex(0x6b3a1e)));
      face(c, skin, false, {});
      c.fill(ellipse({50, 40}, 18.5f, 11) - rect(30, 42, 70, 60) - ellipse({56, 44}, 9, 5), lit({44, 34}, 18, hex(0x6b3a1e)));
      c.fill(circle({33.5f, 60}, 1.8f) | circle({66.5f, 60}, 1.8f), kGold);
      break;
  }
  c.unclip();
  // Drawn after unclip(): its outer edge, 48.5 + 1, is the disc's own, and the clip would thin
  // those edge pixels a second time.
  c.fill(ring({50, 50}, 48.5f, 2), alpha(kWhite, 0.5f));
}

}  // namespace souk::art
