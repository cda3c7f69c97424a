/*
 * Sorts a copy of the frame times to pick out percentiles and prints them in milliseconds, leaving
 * the samples in the order they were added.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

FrameStats::Summary FrameStats::Summarize() const {
  Summary s;
  if (samples_.empty()) return s;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) {
    const size_t n = sorted.size();
    // The rank counts from 1: with 10 samples 0.5 gives 5, so sorted[4]; the clamp keeps the index
    // inside the list.
    const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
    return sorted[std::clamp<size_t>(k, 1, n) - 1];
  };
  s.median = rank(0.5);
  s.p90 = rank(0.9);
  s.p99 = rank(0.99);
  s.worst = sorted.back();
  return s;
}

std::string FrameStats::Report() const {
  const Summary s = Summarize();
  char line[160];
  std::snprintf(line, sizeof line, "frames %zu: median %.2f ms, p90 %.2f ms, p99 %.2f ms, worst %.2f ms",
                samples_.size(), s.median * 1e3, s.p90 * 1e3, s.p99 * 1e3, s.worst * 1e3);
  return line;
}

}  // namespace eng
