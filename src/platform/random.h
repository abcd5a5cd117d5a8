// Random integers for dice and draws.
#pragma once

namespace souk {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform integer in [a, b), b excluded. Needs a < b; with b <= a it returns a.
  virtual int range(int a, int b) = 0;
};

}  // namespace souk
