// Frame times of a run and their summary for --stats.
#pragma once

#include <string>
#include <vector>

namespace eng {

class FrameStats {
 public:
  void Add(double seconds) { samples_.push_back(seconds); }
  size_t Count() const { return samples_.size(); }

  struct Summary {
    double median = 0, p90 = 0, p99 = 0, worst = 0;  // seconds
  };
  // Nearest-rank percentiles; all zero without samples.
  Summary Summarize() const;
  // "frames 600: median 0.52 ms, p90 0.61 ms, p99 0.90 ms, worst 1.20 ms"
  std::string Report() const;

 private:
  std::vector<double> samples_;
};

}  // namespace eng
