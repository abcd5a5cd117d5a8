// The seats' tokens and the owner mark.

#include "art/pictures.h"

namespace souk::art {

// ---------------------------------------------------------------------------------------------
// Tokens: a seat-coloured teardrop pointing up, so the window turns it to its facing.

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
  c.fill(ring(centre, 17, 3), alpha(kWhite, 0.85f));
  c.fill(polygon({{50, 46}, {59, 64}, {50, 59}, {41, 64}}), kWhite);
  c.fill(ellipse({40, 44}, 7, 4.5f), alpha(kWhite, 0.35f));
}

// ---------------------------------------------------------------------------------------------
// Owner mark: a white strip with a faint star band; the seat's tint colours it.

void owner_mark(Canvas& c) {
  const Box f = c.frame();
  const bool across = f.x1 - f.x0 >= f.y1 - f.y0;
  const float inset = c.pixel() * 0.5f;
  const Shape strip = rect(f.x0 + inset, f.y0 + inset, f.x1 - inset, f.y1 - inset, 50);
  c.fill(strip, alpha(hex(0x6f6f6f), 1.f));
  const Shape inner = grown(strip, -8);
  c.fill(inner, across ? vgrad(f.y0, f.y1, kWhite, hex(0xe4e4e4)) : hgrad(f.x0, f.x1, kWhite, hex(0xe4e4e4)));
  const V step = across ? V{160, 1000} : V{1000, 160};
  c.fill(inner & repeated(octastar({0, 0}, 26), step, {50, 50}, f), alpha(hex(0xc8c8c8), 1.f));
  c.fill(across ? rect(f.x0 + 40, 18, f.x1 - 40, 26, 4) : rect(18, f.y0 + 40, 26, f.y1 - 40, 4), alpha(kWhite, 0.9f));
}

}  // namespace souk::art
