/*
 * Keeps one running fade per element, stepped by advance() and read by opacity(), which therefore
 * changes only between steps.
 */
#include "backends/sdl/appearing.h"

#include <algorithm>

namespace souk::sdl {

void Appearing::start(const Element& e, Micros now) { fading_[&e] = Fade{now, kAppearFrom}; }

void Appearing::stop(const Element& e) { fading_.erase(&e); }

std::vector<const Element*> Appearing::advance(Micros now) {
  std::vector<const Element*> changed;
  for (auto it = fading_.begin(); it != fading_.end();) {
    const float t = std::clamp(static_cast<float>(now - it->second.start) / static_cast<float>(kAppearTime), 0.0f, 1.0f);
    // Fast at first, settling at the end.
    const float eased = 1 - (1 - t) * (1 - t);
    // Halfway through, t is 0.5, eased 0.75 and the opacity 0.3 + 0.7 * 0.75 = 0.825.
    const float next = kAppearFrom + (1 - kAppearFrom) * eased;
    // A finished fade is reported even if its opacity did not move, giving its element a last full
    // repaint.
    if (next != it->second.opacity || t >= 1) changed.push_back(it->first);
    it->second.opacity = next;
    it = t >= 1 ? fading_.erase(it) : std::next(it);
  }
  return changed;
}

float Appearing::opacity(const Element& e, const Element* apart) const {
  if (fading_.empty()) return 1;
  float o = 1;
  for (const Element* at = &e; at; at = at->parent())
    if (auto it = fading_.find(at); it != fading_.end() && at != apart) o *= it->second.opacity;
  return o;
}

}  // namespace souk::sdl
