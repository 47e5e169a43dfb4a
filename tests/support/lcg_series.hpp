#pragma once
// Test blocks that float64 references can rebuild exactly: offset + ramp t + k / scale for
// whole k in -spread .. spread from a 64-bit LCG, every value an exact single
// (tools/float64_references.py makes the same blocks).
#include <cstdint>
#include <vector>

namespace tv::test {

inline std::vector<float> lcg_series(uint64_t seed, int count, int spread, double scale, double offset,
                                     double ramp = 0) {
  std::vector<float> v;
  uint64_t s = seed;
  for (int t = 0; t < count; ++t) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const int k = static_cast<int>((s >> 33) % static_cast<uint64_t>(2 * spread + 1)) - spread;
    v.push_back(static_cast<float>(offset + ramp * t + k / scale));
  }
  return v;
}

}  // namespace tv::test
