#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace mtserver {

/// Nanoseconds of the steady clock since `from`.
inline std::int64_t Nanos(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - from).count();
}

/// Latencies in nanoseconds and their percentiles, for the benchmark printouts.
class Percentiles {
 public:
  /// Adds one latency.
  void Add(std::int64_t nanos) { samples.push_back(nanos); }
  /// Adds all of `other`.
  void Merge(const Percentiles& other) { samples.insert(samples.end(), other.samples.begin(), other.samples.end()); }
  /// How many there are.
  std::size_t Count() const { return samples.size(); }
  /// The `fraction` percentile (0.5 = median), in nanoseconds.
  std::int64_t At(double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
  }
  /// Prints "what: p50 X p99 Y max Z" in `unit` ("us" or "ms").
  void Print(const char* what) {
    std::printf("%-34s n=%-9zu p50 %9.1f us   p99 %9.1f us   max %9.1f us\n", what, Count(), At(0.5) / 1e3,
                At(0.99) / 1e3, At(1.0) / 1e3);
  }

 private:
  std::vector<std::int64_t> samples;
};

}  // namespace mtserver
