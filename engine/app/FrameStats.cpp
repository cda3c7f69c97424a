/*
 * Collects frame times in bounded memory and turns them into percentiles. Add feeds each time to
 * two stores: a list of exact values that stops growing at kExactFrames, and a histogram with
 * logarithmic buckets. Summarize sorts the list while it still holds all frames and walks the
 * histogram once it does not; Report prints the result in milliseconds.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>

namespace eng {

namespace {
size_t BucketOf(double seconds) {
  // Also keeps the logarithm below from going negative, which the cast to size_t could not hold.
  if (!(seconds > FrameStats::kMinSeconds)) return 0;
  const double i = std::log(seconds / FrameStats::kMinSeconds) / std::log(FrameStats::kBucketRatio);
  return std::min(static_cast<size_t>(i), FrameStats::kBuckets - 1);
}
double UpperEdge(size_t bucket) {
  return FrameStats::kMinSeconds * std::pow(FrameStats::kBucketRatio, static_cast<double>(bucket + 1));
}
}  // namespace

void FrameStats::Add(double seconds) {
  // A bad time counts as 0 instead of being dropped, so count_ stays the number of frames.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  ++count_;
  worst_ = std::max(worst_, seconds);
  if (count_ > 1) worstAfterFirst_ = std::max(worstAfterFirst_, seconds);
  ++buckets_[BucketOf(seconds)];
  if (exact_.size() < kExactFrames) {
    // Reserved in one go, so the list never reallocates during a run and MemoryBytes is constant
    // after the first frame.
    if (exact_.capacity() == 0) exact_.reserve(kExactFrames);
    exact_.push_back(seconds);
  }
}

FrameStats::Summary FrameStats::Summarize() const {
  Summary s;
  if (count_ == 0) return s;
  const size_t n = count_;
  auto rankOf = [n](double p) {
    // Ranks count from 1: p90 of 15 frames is ceil(13.5), the 14th smallest.
    return std::clamp<size_t>(static_cast<size_t>(std::ceil(p * static_cast<double>(n))), 1, n);
  };
  if (n <= exact_.size()) {
    std::vector<double> sorted = exact_;
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double p) { return sorted[rankOf(p) - 1]; };
    s.median = rank(0.5);
    s.p90 = rank(0.9);
    s.p99 = rank(0.99);
  } else {
    auto rank = [&](double p) {
      const size_t want = rankOf(p);
      size_t seen = 0;
      for (size_t b = 0; b < kBuckets; ++b) {
        seen += buckets_[b];
        // The bucket's upper edge can lie above the longest time seen, hence the cap.
        if (seen >= want) return std::min(UpperEdge(b), worst_);
      }
      return worst_;
    };
    s.median = rank(0.5);
    s.p90 = rank(0.9);
    s.p99 = rank(0.99);
  }
  s.worst = worst_;
  s.worstAfterFirst = worstAfterFirst_;
  return s;
}

std::string FrameStats::Report() const {
  const Summary s = Summarize();
  char line[200];
  std::snprintf(line, sizeof line,
                "frames %zu: median %.2f ms, p90 %.2f ms, p99 %.2f ms, worst %.2f ms, worst after the first %.2f ms",
                count_, s.median * 1e3, s.p90 * 1e3, s.p99 * 1e3, s.worst * 1e3, s.worstAfterFirst * 1e3);
  return line;
}

long FrameStats::ResidentPeakBytes() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss * 1024L;  // Linux counts kilobytes
}

std::string FrameStats::ProcessReport(double firstFrameSeconds) {
  char line[160];
  const long peak = ResidentPeakBytes();
  int n = std::snprintf(line, sizeof line, "resident peak %.0f MB", static_cast<double>(peak) / (1024.0 * 1024.0));
  if (firstFrameSeconds >= 0 && n > 0 && static_cast<size_t>(n) < sizeof line)
    std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", first frame %.3f s after the start",
                  firstFrameSeconds);
  return line;
}

}  // namespace eng
