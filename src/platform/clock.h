// The frame clock: the time of the current frame, sampled once per frame by the frame loop and
// read by everything that runs in that frame. Time is kept in whole microseconds so that waits
// are exact and runs are reproducible.
#pragma once

#include <cmath>
#include <cstdint>

namespace souk {

using Micros = std::int64_t;

inline Micros seconds_to_micros(double seconds) {
  return static_cast<Micros>(std::llround(seconds * 1e6));
}
inline double micros_to_seconds(Micros us) { return static_cast<double>(us) / 1e6; }

struct FrameClock {
  Micros now = 0;           // time of the current frame since the app started
  Micros last_dt = 0;       // duration of the last frame
  std::uint64_t frame = 0;  // number of the current frame; the first frame is 1

  // Begins the next frame. A negative duration is taken as 0.
  void advance(Micros dt) {
    if (dt < 0) dt = 0;
    now += dt;
    last_dt = dt;
    ++frame;
  }
  float last_dt_seconds() const { return static_cast<float>(micros_to_seconds(last_dt)); }
};

}  // namespace souk
