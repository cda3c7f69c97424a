// Frame times of a run and their summary for --stats. The summary takes the same memory
// however long the run: the first frames are kept exactly (short runs report exact
// percentiles), all of them go into a histogram of buckets 0.5 % wide from 0.1 us to 100 s.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FrameStats {
 public:
  static constexpr size_t kExactFrames = 4096;
  static constexpr double kMinSeconds = 1e-7;
  static constexpr double kBucketRatio = 1.005;
  static constexpr size_t kBuckets = 4156;  // kMinSeconds * kBucketRatio^kBuckets > 100 s

  void Add(double seconds);
  size_t Count() const { return count_; }

  struct Summary {
    double median = 0, p90 = 0, p99 = 0, worst = 0;  // seconds
    // The first frame carries the scene's load; this is the worst of the others (0 with one).
    double worstAfterFirst = 0;
  };
  // Nearest-rank percentiles, exact up to kExactFrames frames and within one bucket (0.5 %)
  // after; all zero without samples.
  Summary Summarize() const;
  // "frames 600: median 0.52 ms, p90 0.61 ms, p99 0.90 ms, worst 1.20 ms, worst after the
  // first 0.95 ms"
  std::string Report() const;
  // When the first frame was done, in seconds from the process's start (negative: none yet).
  void MarkFirstFrame(double secondsFromStart) {
    if (firstFrame_ < 0) firstFrame_ = secondsFromStart;
  }
  double FirstFrame() const { return firstFrame_; }
  // "resident peak 96 MB, first frame 0.21 s after the start" (the part it knows).
  static std::string ProcessReport(double firstFrameSeconds);
  // The most memory this process has held resident, in bytes (0 when unknown).
  static long ResidentPeakBytes();
  // What the statistics hold, for checking that it stays the same as a run goes on.
  size_t MemoryBytes() const { return sizeof(*this) + exact_.capacity() * sizeof(double); }

 private:
  std::vector<double> exact_;
  std::array<std::uint64_t, kBuckets> buckets_{};
  size_t count_ = 0;
  double worst_ = 0;
  double worstAfterFirst_ = 0;
  double firstFrame_ = -1;
};

}  // namespace eng
