// The spectral intervals against scipy.stats.chi2 and against the degrees of freedom of the
// smoothing written out as a dense matrix in float64 (every pass applied to every unit
// spectrum, nu = 2 / the squared row sums).
#include "kernels/spectral_intervals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kernels/smoothing_windows.hpp"

namespace tv::test {
namespace {

TEST(SpectralIntervals, OnePassOfADaniellWindowHasTwiceItsSpanDegrees) {
  const std::vector<float> w = window_weights(6, 5);
  EXPECT_NEAR(degrees_of_freedom(effective_weights(w, 1)), 10.0, 1e-5);
  EXPECT_DOUBLE_EQ(degrees_of_freedom(effective_weights({}, 3)), 2.0);
  // The bandwidth is nu / 2M: five ordinates of 1/64 each.
  EXPECT_NEAR(spectral_bandwidth(effective_weights(w, 1), 64), 5.0 / 64, 1e-7);
}

TEST(SpectralIntervals, FurtherPassesConvolveTheWindowWithItself) {
  // Hanning span 5 (0.25, 0.5, 0.25) twice is 1, 4, 6, 4, 1 over 16.
  const std::vector<double> c = effective_weights(window_weights(3, 5), 2);
  const std::vector<double> expected = {0, 0, 1 / 16., 4 / 16., 6 / 16., 4 / 16., 1 / 16., 0, 0};
  ASSERT_EQ(c.size(), expected.size());
  for (size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i], expected[i], 1e-6) << i;  // the weights are single
}

struct FoldCase {
  int kind, span, passes, last;
  std::vector<double> nu;  // float64 dense-matrix reference per ordinate 0 .. H
};

void PrintTo(const FoldCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " span " << c.span << " passes " << c.passes << " H " << c.last;
}

class OrdinateDegrees : public ::testing::TestWithParam<FoldCase> {};

TEST_P(OrdinateDegrees, TheMirrorFoldsTheWindowNearZeroAndNyquist) {
  const FoldCase& c = GetParam();
  const std::vector<double> nu = ordinate_degrees_of_freedom(window_weights(c.kind, c.span), c.passes, c.last);
  ASSERT_EQ(nu.size(), c.nu.size());
  for (size_t k = 0; k < nu.size(); ++k) EXPECT_NEAR(nu[k], c.nu[k], 1e-8) << "ordinate " << k;
}

constexpr double parzen2 = 5.70925042073;
constexpr double tukey3 = 8.86580547762;
INSTANTIATE_TEST_SUITE_P(
    Windows, OrdinateDegrees,
    ::testing::Values(
        FoldCase{4, 5, 2, 16, {2.76923043911, 3.41952465832, 5.51489295959, parzen2, parzen2, parzen2, parzen2,
                               parzen2, parzen2, parzen2, parzen2, parzen2, parzen2, parzen2, parzen2,
                               5.28979528777, 4.43835563529}},
        FoldCase{6, 7, 1, 5, {5.76470536695, 6.53333274921, 7.53846086447, 8.90909011256, 8.90909011256,
                              7.53846086447}},
        // A window wider than the spectrum folds more than once.
        FoldCase{6, 9, 1, 3, {5.99999991059, 5.58620681331, 4.6285713596, 3.95121945332}},
        FoldCase{2, 5, 3, 12, {4.06349392036, 4.77389500645, 7.16084147546, 8.75214098562, tukey3, tukey3, tukey3,
                               tukey3, tukey3, tukey3, 8.58700599784, 6.86097391626, 5.65746086622}}));

TEST(SpectralIntervals, WideWindowsTakeTheEvenPeriodicMirror) {
  // Over budget: one pass is exact (ordinate 0 already holds ordinate 1), and after two the
  // ordinates beyond the passes' reach of 0 still are.
  const std::vector<float> daniell = window_weights(6, 7);
  const std::vector<double> one = ordinate_degrees_of_freedom(daniell, 1, 5, 0);
  const std::vector<double> exact_one = {5.76470536695, 6.53333274921, 7.53846086447,
                                         8.90909011256, 8.90909011256, 7.53846086447};
  for (size_t k = 0; k < one.size(); ++k) EXPECT_NEAR(one[k], exact_one[k], 1e-8) << k;
  const std::vector<double> exact = ordinate_degrees_of_freedom(window_weights(4, 5), 2, 16);
  const std::vector<double> wide = ordinate_degrees_of_freedom(window_weights(4, 5), 2, 16, 0);
  for (size_t k = 5; k < wide.size(); ++k) EXPECT_NEAR(wide[k], exact[k], 1e-9) << k;
  // A window of 1365 points passed 10 times over 4097 ordinates stays quick.
  const std::vector<double> huge = ordinate_degrees_of_freedom(window_weights(6, 1365), 10, 4096);
  EXPECT_GT(huge[2048], huge[0]);
}

TEST(SpectralIntervals, RawOrdinatesHaveTwoDegreesEverywhere) {
  for (const double nu : ordinate_degrees_of_freedom({}, 1, 8)) EXPECT_EQ(nu, 2.0);
}

TEST(SpectralIntervals, ChiSquareIntervalPutsTheLowerQuantileUnderTheUpperBound) {
  struct Case {
    double nu, q975, q025;  // scipy.stats.chi2.ppf
  };
  for (const Case c : {Case{2, 7.37775890823, 0.0506356159686}, Case{3.7, 10.6180552484, 0.394576875342},
                       Case{10, 20.4831773508, 3.24697278024}, Case{23.5, 38.7206337933, 12.0440808937}}) {
    const Interval i = chi_square_interval(3.0, c.nu);
    EXPECT_NEAR(i.lower, c.nu * 3.0 / c.q975, 1e-9) << c.nu;
    EXPECT_NEAR(i.upper, c.nu * 3.0 / c.q025, 1e-7 * i.upper) << c.nu;
  }
  const Interval zero = chi_square_interval(0.0, 10);
  EXPECT_EQ(zero.lower, 0.0);
  EXPECT_EQ(zero.upper, 0.0);
}

TEST(SpectralIntervals, CoherenceLevelUnderZeroCoherence) {
  EXPECT_NEAR(coherence_level95(10), 1 - std::pow(0.05, 0.25), 1e-15);
  EXPECT_NEAR(coherence_level95(10), 0.527129, 1e-6);
  EXPECT_EQ(coherence_level95(2), 1.0);
}

TEST(SpectralIntervals, CrossPhaseIntervalNarrowsWithCoherence) {
  const Interval i = cross_phase_interval(0.5, std::sqrt(0.8), 10);
  const double half = 1.96 * std::sqrt((1 / 0.8 - 1) / 10);  // 0.309903...
  EXPECT_NEAR(i.lower, 0.5 - half, 1e-12);
  EXPECT_NEAR(i.upper, 0.5 + half, 1e-12);
  EXPECT_NEAR(half, 0.3099032106, 1e-9);
  const Interval none = cross_phase_interval(-1, 0, 10);
  EXPECT_DOUBLE_EQ(none.upper - none.lower, 2 * std::numbers::pi);
  const Interval weak = cross_phase_interval(0, 0.05, 4);
  EXPECT_DOUBLE_EQ(weak.upper, std::numbers::pi);
}

TEST(SpectralIntervals, CumulativePeriodogramRisesToOneLeavingTheMeanOut) {
  const std::vector<float> p = {100, 1, 3, 0, 4};
  const std::vector<double> c = cumulative_periodogram(p);
  const std::vector<double> expected = {0, 0.125, 0.5, 0.5, 1};
  ASSERT_EQ(c.size(), expected.size());
  for (size_t k = 0; k < c.size(); ++k) EXPECT_DOUBLE_EQ(c[k], expected[k]) << k;
  for (const double v : cumulative_periodogram(std::vector<float>{5, 0, 0})) EXPECT_TRUE(std::isnan(v));
}

TEST(SpectralIntervals, PeriodogramBandFollowsTheKolmogorovSmirnovPoint) {
  // scipy.stats.kstwo.ppf(0.95, n), the exact finite-sample point, for n = H - 1; Stephens' form
  // is within 0.25 % of it from n = 5 on.
  struct Case {
    int last;
    double exact;
  };
  for (const Case c : {Case{6, 0.5632751983660635}, Case{16, 0.33759613645999925}, Case{64, 0.16822908964304564},
                       Case{256, 0.08436541065800729}})
    EXPECT_NEAR(periodogram_band95(c.last), c.exact, 3e-3 * c.exact) << c.last;
  EXPECT_TRUE(std::isnan(periodogram_band95(1)));
}

}  // namespace
}  // namespace tv::test
