// Every lag's sum at once, by the FFT and directly, against the one-lag direct double sums.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernels/correlation.hpp"
#include "kernels/lag_sums.hpp"

namespace tv {
namespace {

std::vector<float> series(int n, unsigned seed, float level) {
  std::vector<float> v(static_cast<size_t>(n));
  unsigned x = seed;
  for (float& f : v) {
    x = x * 1103515245u + 12345u;
    f = level + static_cast<float>((x >> 8) % 20001) / 1000.0f - 10.0f;
  }
  return v;
}

// By the FFT and directly, each lag within 1e-12 of the sums' scale; past the block, 0. A block
// with itself (the autocorrelation) takes its own way through the transform.
TEST(LagSums, FftAgreesWithTheDirectSumsAtEveryLag) {
  for (const int n : {1, 2, 3, 4, 5, 95, 96, 97, 1000, 4096, 4097}) {
    for (const float level : {0.0f, 1000.0f}) {
      for (const bool itself : {false, true}) {
        const std::vector<float> a = series(n, 7, level), other = series(n, 11, -level / 2);
        const std::vector<float>& b = itself ? a : other;
        const double ma = block_mean(a), mb = block_mean(b);
        const double scale = std::sqrt(static_cast<double>(sum_of_squares(a, ma)) * sum_of_squares(b, mb));
        const std::vector<double> fast = lag_sums_by_fft(a, ma, b, mb, -n, n);
        const std::vector<double> direct = lag_sums_direct(a, ma, b, mb, -n, n);
        ASSERT_EQ(fast.size(), static_cast<size_t>(2 * n + 1));
        for (int k = -n; k <= n; ++k) {
          const size_t i = static_cast<size_t>(k + n);
          EXPECT_NEAR(fast[i], direct[i], 1e-12 * scale) << "n " << n << " k " << k << " itself " << itself;
          EXPECT_EQ(static_cast<float>(direct[i]), lag_sum(a, ma, b, mb, k)) << "n " << n << " k " << k;
        }
        EXPECT_EQ(fast.front(), 0) << n;
        EXPECT_EQ(fast.back(), 0) << n;
      }
    }
  }
}

// The sums asked for come back in order from the first lag asked for.
TEST(LagSums, ReturnsTheLagsAskedFor) {
  const std::vector<float> a = series(300, 3, 5), b = series(300, 5, -5);
  const double ma = block_mean(a), mb = block_mean(b);
  const std::vector<double> some = lag_sums(a, ma, b, mb, -4, 7);
  ASSERT_EQ(some.size(), 12u);
  const double scale = std::sqrt(static_cast<double>(sum_of_squares(a, ma)) * sum_of_squares(b, mb));
  for (int k = -4; k <= 7; ++k) EXPECT_NEAR(some[static_cast<size_t>(k + 4)], lag_sum(a, ma, b, mb, k), 1e-6 * scale) << k;
}

}  // namespace
}  // namespace tv
