// The correlogram sums against values worked by hand.
#include "kernels/correlation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/error_of.hpp"

namespace tv::test {
namespace {

// Checks the path from block means through sums of squares and lag sums to the coefficients, first
// for one block against itself and then for two blocks. The mean goes into both kinds of sum, so
// it is computed first and must belong to the block it is passed with. The last tests cover the
// sign of the lag and the errors for constant and huge blocks. This series is shared by the tests
// that need no hand-sized numbers.
const std::vector<float> wave = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5};

// The block serves as both series of the lag sum, with one mean, so lag 0 gives the sum of squares
// over itself.
float autocorrelation_at(const std::vector<float>& x, int k) {
  const double m = block_mean(x);
  return autocorrelation_coefficient(lag_sum(x, m, x, m, k), sum_of_squares(x, m));
}

TEST(CorrelationKernel, AutocorrelationIsOneAtLagZeroAndZeroAtLagN) {
  EXPECT_NEAR(autocorrelation_at(wave, 0), 1.0f, 1e-6);
  // At lag 12 no pair of the 12 points is left, so the sum is empty and the result exactly 0.
  EXPECT_EQ(autocorrelation_at(wave, static_cast<int>(wave.size())), 0.0f);
}

TEST(CorrelationKernel, LastLagPairsTheFirstAndLastPoints) {
  const double m = block_mean(wave);
  const float d = sum_of_squares(wave, m);
  EXPECT_FLOAT_EQ(autocorrelation_at(wave, 11), static_cast<float>((wave.front() - m) * (wave.back() - m) / d));
}

TEST(CorrelationKernel, EveryLagIsDividedByTheFullBlockSum) {
  // 1 2 3 4: m 2.5, deviations -1.5 -.5 .5 1.5, D 5; C(1) = .75 - .25 + .75 = 1.25.
  const std::vector<float> x = {1, 2, 3, 4};
  EXPECT_FLOAT_EQ(autocorrelation_at(x, 1), 0.25f);
  // One pair remains at lag 3: -1.5 · 1.5 = -2.25, and -2.25 / 5 = -0.45. Dividing by the number
  // of pairs would give -2.25.
  EXPECT_FLOAT_EQ(autocorrelation_at(x, 3), -0.45f);
}

TEST(CorrelationKernel, ACopyShiftedOnePointLaterPeaksAtLagPlusOne) {
  std::vector<float> later(wave.size());
  for (size_t t = 1; t < wave.size(); ++t) later[t] = wave[t - 1];
  // Wrapping the last value round to the front keeps the same set of values, so both blocks have
  // the same mean and sum of squares apart from rounding.
  later[0] = wave.back();
  const double m1 = block_mean(wave), m2 = block_mean(later);
  const float d1 = sum_of_squares(wave, m1), d2 = sum_of_squares(later, m2);
  int best = 0;
  // Lower than a coefficient can go, so the first lag tried replaces it.
  float best_r = -2;
  for (int k = -6; k <= 6; ++k) {
    const float r = cross_correlation_coefficient(lag_sum(wave, m1, later, m2, k), d1, d2);
    if (r > best_r) best_r = r, best = k;
  }
  EXPECT_EQ(best, 1);
}

TEST(CorrelationKernel, NegativeLagsPairEachPointWithAnEarlierOne) {
  const std::vector<float> a = {1, 0, 0}, b = {0, 0, 1};
  // k = -2 pairs point 3 of the first with point 1 of the second.
  EXPECT_FLOAT_EQ(lag_sum(a, 0.0, b, 0.0, -2), 0.0f);
  // Swapping the blocks and negating the lag gives the same pairs, so this and the next line both
  // find 1 · 1. With means of 0 the sums are plain products.
  EXPECT_FLOAT_EQ(lag_sum(b, 0.0, a, 0.0, -2), 1.0f);
  EXPECT_FLOAT_EQ(lag_sum(a, 0.0, b, 0.0, 2), 1.0f);
}

TEST(CorrelationKernel, AConstantBlockIsDivisionByZero) {
  const std::vector<float> flat = {3, 3, 3, 3};
  EXPECT_EQ(error_of([&] { autocorrelation_at(flat, 0); }), err::division_by_zero);
  // One block without variation is enough: the first sum of squares is 0 while the second is 5.
  EXPECT_EQ(error_of([&] { cross_correlation_coefficient(0, 0, 5); }), err::division_by_zero);
}

TEST(CorrelationKernel, SumsBeyondTheSingleRangeAreOverflow) {
  // The mean is 1e30, so the squared deviations add up to 2.4e61. That fits in a double, but not
  // in the single range that the sums are held to.
  const std::vector<float> huge = {3e30f, -3e30f, 3e30f};
  const double m = block_mean(huge);
  EXPECT_EQ(error_of([&] { sum_of_squares(huge, m); }), err::overflow);
  EXPECT_EQ(error_of([&] { lag_sum(huge, m, huge, m, 0); }), err::overflow);
}

}  // namespace
}  // namespace tv::test
