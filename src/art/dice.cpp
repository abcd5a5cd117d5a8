// The die faces.

#include "art/pictures.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Die faces

void die_face(Canvas& c, int pips) {
  const Shape body = rect(7, 7, 93, 93, 17);
  c.shadow(body, {2, 3.5f}, 5, 0.4f);
  c.fill(body, vgrad(7, 93, hex(0xd9ccb4), hex(0xb8a88c)));
  // The light face ends at y = 89 while the body runs on to 93, so a darker strip shows below it
  // as the die's thickness.
  c.fill(rect(8.5f, 8, 91.5f, 89, 15.5f), radial({38, 32}, 80, hex(0xfffdf7), hex(0xeae0cc)));
  c.fill(outline(rect(10, 9.5f, 90, 87.5f, 14), 1.2f), alpha(kWhite, 0.7f));
  static const std::array<std::vector<V>, 6> layouts{{
      {{50, 48}},
      {{29, 27}, {71, 69}},
      {{29, 27}, {50, 48}, {71, 69}},
      {{29, 27}, {71, 27}, {29, 69}, {71, 69}},
      {{29, 27}, {71, 27}, {50, 48}, {29, 69}, {71, 69}},
      {{29, 27}, {71, 27}, {29, 48}, {71, 48}, {29, 69}, {71, 69}},
  }};
  // A count out of range is drawn as the nearest face (0 as 1, 9 as 6), which also keeps face - 1
  // inside the six layouts.
  const int face = std::clamp(pips, 1, 6);
  const float r = face == 1 ? 11.5f : 8.2f;
  for (V p : layouts[static_cast<std::size_t>(face - 1)]) {
    // The white circle sits 1.2 lower than the pip covering it, leaving a light crescent at the
    // lower edge.
    c.fill(circle(p + V{0, 1.2f}, r), alpha(kWhite, 0.9f));
    c.fill(circle(p, r), radial(p - V{r * 0.3f, r * 0.35f}, r * 1.3f, hex(0x4a3a34), hex(0x120b09)));
  }
}

}  // namespace souk::art
