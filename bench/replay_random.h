// Random sources for the floors: one that records the draws a run makes, and one that replays
// them, so that a floor plays the same dice as the game at the cost of an array read.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace souk::bench {

class RecordingRandom : public Random {
 public:
  explicit RecordingRandom(Random& source) : source_(source) {}
  int range(int a, int b) override {
    const int v = source_.range(a, b);
    draws.push_back(v);
    return v;
  }
  std::vector<int> draws;

 private:
  Random& source_;
};

class ReplayRandom : public Random {
 public:
  explicit ReplayRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  // The recorded draws in order, from the first again after `rewind`; past the end, `a`.
  int range(int a, int /*b*/) override { return next_ < draws_.size() ? draws_[next_++] : a; }
  void rewind() { next_ = 0; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

}  // namespace souk::bench
