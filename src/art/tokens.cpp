// The seats' tokens and the owner mark.

#include "art/pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Tokens: a seat-coloured teardrop pointing up, so the window turns it to its facing, with the
// seat's number on it: seats whose colours lie close together (0's blue, 3's violet) are told
// apart by the number as well as by the hue.

void token(Canvas& c, int seat) {
  const Col base = seat_color(seat);
  const V centre{50, 58};
  const float r = 28;
  const V tip{50, 8};
  const float side = std::acos(r / length(tip - centre)) * 180.f / kPi;
  const Shape body = circle(centre, r) | polygon({tip, polar(centre, r, -90 + side), polar(centre, r, -90 - side)});
  c.shadow(grown(body, 4), {2, 3}, 5, 0.45f);
  c.fill(grown(body, 4.5f), kInk);
  c.fill(grown(body, 2.6f), kWhite);
  c.fill(body, lit(centre, r, base));
  c.fill(ellipse({40, 44}, 7, 4.5f), alpha(kWhite, 0.35f));
  c.fill(circle(centre, 18.5f), alpha(kInk, 0.55f));
  c.fill(ring(centre, 18.5f, 3), alpha(kWhite, 0.9f));
  const std::string number = std::to_string(std::clamp(seat, 0, 9));
  const Shape digit = number_shape(number, centre, 21, 5);
  c.fill(grown(digit, 1.8f), kInk);
  c.fill(digit, kWhite);
}

// ---------------------------------------------------------------------------------------------
// Owner mark: a white strip with a dark rim and a faint star band; the seat's tint colours it.
// With a seat, the strip is painted in the seat's colour already (to be drawn untinted) and the
// seat's number stands on white discs along it, upright, so that a mark reads as whose it is
// from across the board and not by its hue alone.

void owner_mark(Canvas& c, int seat) {
  const Box f = c.frame();
  const bool across = f.x1 - f.x0 >= f.y1 - f.y0;
  const float inset = c.pixel() * 0.5f;
  const Shape strip = rect(f.x0 + inset, f.y0 + inset, f.x1 - inset, f.y1 - inset, 50);
  c.fill(strip, kInk);
  const Shape inner = grown(strip, -10);
  const Col light = seat < 0 ? kWhite : lighter(seat_color(seat), 0.15f);
  const Col shade = seat < 0 ? hex(0xe4e4e4) : darker(seat_color(seat), 0.12f);
  c.fill(inner, across ? vgrad(f.y0, f.y1, light, shade) : hgrad(f.x0, f.x1, light, shade));
  const V step = across ? V{160, 1000} : V{1000, 160};
  c.fill(inner & repeated(octastar({0, 0}, 26), step, {50, 50}, f), seat < 0 ? hex(0xc8c8c8) : alpha(darker(light, 0.2f), 0.7f));
  c.fill(across ? rect(f.x0 + 40, 18, f.x1 - 40, 26, 4) : rect(18, f.y0 + 40, 26, f.y1 - 40, 4), alpha(kWhite, 0.9f));
  if (seat < 0) return;
  // One number in the middle, and one towards each end where the strip is long enough.
  const std::string number = std::to_string(std::min(seat, 9));
  const float along = across ? f.x1 - f.x0 : f.y1 - f.y0;
  std::vector<float> at{0.5f};
  if (along > 420) at = {0.18f, 0.5f, 0.82f};
  for (float t : at) {
    const V centre = across ? V{lerp(f.x0, f.x1, t), 50} : V{50, lerp(f.y0, f.y1, t)};
    c.fill(circle(centre, 38), kInk);
    c.fill(circle(centre, 33), kWhite);
    c.fill(number_shape(number, centre, 50, 12), kInk);
  }
}

}  // namespace souk::art
