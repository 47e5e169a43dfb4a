#pragma once
// What the benchmarks share: the clock their own timings use, and blocks of the same
// pseudo-random values (-10 .. 10) on every run.
#include <chrono>
#include <vector>

namespace tv::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

inline std::vector<float> pseudo_random_block(int points, unsigned seed) {
  std::vector<float> v(static_cast<size_t>(points));
  unsigned x = seed;
  for (float& f : v) {
    x = x * 1103515245u + 12345u;
    f = static_cast<float>((x >> 8) % 2000) / 100.0f - 10.0f;
  }
  return v;
}

}  // namespace tv::bench
