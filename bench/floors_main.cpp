// The benchmarks' main: runs them as Google Benchmark does, then prints a summary of each
// benchmark against its floor (median real time per iteration over the repetitions).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "floors.h"

namespace souk::bench {

namespace {

struct FloorPair {
  std::string measured, floor;
  double goal;
};

std::vector<FloorPair>& floor_pairs() {
  static std::vector<FloorPair> pairs;
  return pairs;
}

// Keeps the real time per iteration of every run, by benchmark name, while the console
// reporter prints as usual (in colour only on a terminal).
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Iteration)
        seconds_[run.run_name.function_name].push_back(seconds);
      else if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median over the repetitions; negative when the benchmark did not run.
  double median_seconds(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

void print_summary(const CollectingReporter& reporter) {
  bool header = false;
  for (const FloorPair& p : floor_pairs()) {
    const double measured = reporter.median_seconds(p.measured);
    const double floor = reporter.median_seconds(p.floor);
    if (measured < 0 || floor <= 0) continue;
    if (!header) {
      std::printf("\n%-28s %12s %-28s %12s %9s %s\n", "benchmark", "time", "floor", "time", "ratio",
                  "goal");
      header = true;
    }
    const double ratio = measured / floor;
    std::string goal = "-";
    if (p.goal > 0) {
      char text[64];
      std::snprintf(text, sizeof text, "<= %.1fx %s", p.goal, ratio <= p.goal ? "met" : "NOT MET");
      goal = text;
    }
    std::printf("%-28s %10.2fus %-28s %10.2fus %8.2fx %s\n", p.measured.c_str(), measured * 1e6,
                p.floor.c_str(), floor * 1e6, ratio, goal.c_str());
  }
}

}  // namespace

bool register_floor(std::string measured, std::string floor, double goal) {
  floor_pairs().push_back(FloorPair{std::move(measured), std::move(floor), goal});
  return true;
}

}  // namespace souk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  souk::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  souk::bench::print_summary(reporter);
  benchmark::Shutdown();
  return 0;
}
