// Benchmarks measured against a floor: the same work done the plainest way there is. After the
// benchmarks have run, the binary's main prints each such pair as a ratio, with its goal.
#pragma once

#include <string>

namespace souk::bench {

// Registers "`measured` costs N times `floor`" for the summary; both are benchmark names as
// BENCHMARK() gives them. A goal of 0 means none. Returns true, for use in a static initialiser.
bool register_floor(std::string measured, std::string floor, double goal = 0);

}  // namespace souk::bench
