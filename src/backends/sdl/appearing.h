// Dialogs and panels appear with a short fade instead of all at once, so the eye catches that
// something opened. Purely a matter of drawing: the panel is shown, and its controls can be
// pressed, from the first frame; only its opacity rises, from a faint start to full within
// kAppearTime. Nothing is animated once every fade has ended.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "screen/element.h"

namespace souk::sdl {

inline constexpr Micros kAppearTime = 120'000;
// The opacity of the first frame: the panel is there at once, only not yet solid.
inline constexpr float kAppearFrom = 0.3f;

class Appearing {
 public:
  // `e` was shown at `now` (real time): it fades in from now on. Showing it again restarts it.
  void start(const Element& e, Micros now);
  // `e` was hidden: its fade, if any, is dropped.
  void stop(const Element& e);
  // Works out every fade's opacity at `now`. Returns the elements whose opacity changed, the
  // ones that have just ended (at full opacity) included; those are dropped afterwards.
  std::vector<const Element*> advance(Micros now);
  bool any() const { return !fading_.empty(); }
  bool fading(const Element& e) const { return fading_.count(&e) != 0; }
  // The opacity `e` is drawn with: the product of its own fade and its ancestors' (1 when none
  // of them is fading), as of the last `advance`; without the fade of `apart` (an element whose
  // fade is drawn as a whole, by blending: tree_painter.h).
  float opacity(const Element& e, const Element* apart = nullptr) const;
  void clear() { fading_.clear(); }

 private:
  struct Fade {
    Micros start;
    float opacity;
  };
  std::unordered_map<const Element*, Fade> fading_;
};

}  // namespace souk::sdl
