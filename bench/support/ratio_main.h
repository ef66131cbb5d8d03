// A benchmark program's main that, after the runs, prints each measured benchmark's time over
// its baseline's from the same run, one line each: `LABEL = X.XX (A us / B us)`. Times are the
// benchmark thread's CPU time, which other programs on a shared machine disturb far less
// than the wall clock (the benches time one thread's work).
//
// A name matches a benchmark whose full name is it or starts with it and a '/', so
// "BM_Step/cars:30" picks that instance whatever follows. With repetitions the median counts:
// the "median" aggregate when reported, else the middle of the repeated runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
  const char* label;
  const char* measured;
  const char* baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_.emplace_back(run.run_name.str(), seconds);
      } else {
        runs_.emplace_back(run.run_name.str(), seconds);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the first benchmark `name` matches; 0 when none ran.
  double Seconds(const std::string& name) const {
    for (const auto& [full, seconds] : medians_) {
      if (Matches(full, name)) return seconds;
    }
    std::string first;
    std::vector<double> times;
    for (const auto& [full, seconds] : runs_) {
      if (!Matches(full, name) || (!first.empty() && full != first)) continue;
      first = full;
      times.push_back(seconds);
    }
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  static bool Matches(const std::string& full, const std::string& name) {
    return full.compare(0, name.size(), name) == 0 &&
           (full.size() == name.size() || full[name.size()] == '/');
  }

  std::vector<std::pair<std::string, double>> medians_;
  std::vector<std::pair<std::string, double>> runs_;
};

inline void PrintRatio(const RatioReporter& reporter, const Ratio& r) {
  const double measured = reporter.Seconds(r.measured);
  const double baseline = reporter.Seconds(r.baseline);
  if (measured <= 0 || baseline <= 0) {
    std::printf("%s = n/a (%s or %s did not run)\n", r.label, r.measured, r.baseline);
    return;
  }
  std::printf("%s = %.2f (%.1f us / %.1f us)\n", r.label, measured / baseline, measured * 1e6,
              baseline * 1e6);
}

// Runs the benchmarks, then `print(reporter)` for the program's own figures.
template <class Print>
int RunThenPrint(int argc, char** argv, const Print& print) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout.flush();
  print(static_cast<const RatioReporter&>(reporter));
  benchmark::Shutdown();
  return 0;
}

inline int RunPrintingRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
  return RunThenPrint(argc, argv, [ratios](const RatioReporter& reporter) {
    for (const Ratio& r : ratios) PrintRatio(reporter, r);
  });
}

}  // namespace bench
