// The correlogram tests against statsmodels: pacf(method='ldb') and acorr_ljungbox on the
// autocorrelations (adjusted=False, as the correlation analysis forms them) rounded to single.
#include "kernels/pacf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv::test {
namespace {

// acf of 3 1 4 1 5 9 2 6 5 3 5 8 9 7 9 3 2 3 8 4 6 2 6 4, lags 0 .. 23, as float32.
const std::vector<float> digits_acf = {
    1.0f,          0.10362832f,    0.074164122f,   -0.073944151f, -0.17009355f,   -0.14231962f,
    0.19442901f,   0.1143952f,     -0.023154579f,  -0.074013613f, -0.19044642f,   -0.30021071f,
    -0.18352321f,  0.039860610f,   0.0034500323f,  0.11374687f,   -0.023802908f,  -0.041319348f,
    0.025354264f,  -0.038008243f,  0.069787905f,   0.0069811060f, 0.0055802539f,  0.0094586462f};
// The number of points in the series, which ljung_box needs beside the correlations because it
// can't be told from the number of lags passed.
constexpr int digits_n = 24;

// SUNSPOT.DAT (309 yearly means), lags 0 .. 20.
const std::vector<float> sunspot_acf = {
    1.0f,         0.82020128f,  0.45126849f,  0.039576553f, -0.27579197f, -0.42523944f, -0.3765951f,
    -0.15737392f, 0.15820253f,  0.47309753f,  0.65898001f,  0.65029085f,  0.45666254f,  0.16179329f,
    -0.12205105f, -0.3161808f,  -0.37471125f, -0.30605751f, -0.1348069f,  0.091587275f, 0.2975632f};
// Far more points than the 21 lags listed above, so the list length can't stand in for n.
constexpr int sunspot_n = 309;

// The recursion starts from lag 0 = 1 and lag 1 = r(1). Lag 2 is (r(2) - r(1)²) / (1 - r(1)²) =
// (0.45127 - 0.67273) / 0.32727 = -0.6767, which removes what lag 1 already explains. The
// tolerance leaves room for correlations that were rounded to single.
TEST(PartialAutocorrelation, MatchesDurbinLevinsonOfStatsmodels) {
  const std::vector<double> sunspot = {1.0,           0.8202012944,  -0.6766944172, -0.1465232732, 0.0479436481,
                                       0.0054300693,  0.1711200161,  0.2091622105,  0.2179386791,  0.2460471567,
                                       -0.0100250279, -0.0042273375, -0.0106779945, 0.0051889449,  0.0567347535,
                                       -0.0727911462, -0.0715085782, -0.1457432060, -0.0777468057, 0.0385562247,
                                       0.0014633363};
  const std::vector<double> pacf = partial_autocorrelation(sunspot_acf);
  // Must be fatal, since the loop indexes the reference by the length of the result.
  ASSERT_EQ(pacf.size(), sunspot.size());
  for (size_t k = 0; k < pacf.size(); ++k) EXPECT_NEAR(pacf[k], sunspot[k], 2e-6) << "lag " << k;

  const std::vector<double> digits = {1.0,           0.1036283227,  0.0641137975,  -0.0891000631,
                                      -0.1623353291, -0.1038910664, 0.2497592861,  0.0840195145,
                                      -0.1437813552, -0.1208032501, -0.1028001844};
  const std::vector<double> d = partial_autocorrelation(digits_acf);
  // Only the first 11 lags have reference values here, so the loop runs over the reference and not
  // over the longer result.
  for (size_t k = 0; k < digits.size(); ++k) EXPECT_NEAR(d[k], digits[k], 1e-6) << "lag " << k;
}

TEST(PartialAutocorrelation, AnExactlyPredictableLagEndsTheRecursion) {
  // r(1) = 1: the series is its own predictor and no further lag is defined.
  const std::vector<double> pacf = partial_autocorrelation(std::vector<float>{2, 2, 2});
  // The input is scaled by its lag 0 value, so 2 2 2 acts as 1 1 1. Lag 2 then divides by 1 - 1² =
  // 0 and is marked as NaN.
  EXPECT_EQ(pacf[0], 1.0);
  EXPECT_DOUBLE_EQ(pacf[1], 1.0);
  EXPECT_TRUE(std::isnan(pacf[2]));
  // With 0 at lag 0 there is nothing to scale by, so lag 1 is NaN as well.
  EXPECT_TRUE(std::isnan(partial_autocorrelation(std::vector<float>{0, 0.5f})[1]));
}

// Q(k) adds up n (n + 2) r(j)² / (n - j) for j = 1 .. k. With n = 24, lag 1 gives 624 · 0.010739 /
// 23 = 0.29135 and lag 2 adds 0.15601, making 0.44736. The p-value is the upper tail of chi-square
// with k degrees of freedom; for k = 2 that is exp(-0.44736 / 2) = 0.79957.
TEST(LjungBox, QAndItsPValueAtEveryLag) {
  const std::vector<double> q = {0.2913491069, 0.4473580881, 0.6098280021, 1.512500595, 2.177713361, 3.488204853,
                                 3.968547658,  3.989456907,  4.217342338,  5.833940877, 10.16001136, 11.91141115,
                                 12.00154331,  12.00228604,  12.89934507,  12.94353819, 13.09573077, 13.162586,
                                 13.34287539,  14.10265023,  14.11278729,  14.12250273, 14.1783295};
  const std::vector<double> p = {0.5893572852, 0.7995717205, 0.8941788373, 0.8244248609, 0.8240485398, 0.7455383219,
                                 0.7833929066, 0.8580734397, 0.8965339304, 0.8290164447, 0.5160541227, 0.4528203512,
                                 0.5275173075, 0.6061191867, 0.6100723343, 0.6768815325, 0.7297542114, 0.781825046,
                                 0.8205649462, 0.8252534054, 0.8647059948, 0.8970743782, 0.9216505476};
  const LjungBox lb = ljung_box(digits_acf, digits_n);
  ASSERT_EQ(lb.q.size(), digits_acf.size());
  EXPECT_EQ(lb.q[0], 0.0);
  // Lag 0 tests nothing: its Q is 0 and its p is undefined, but it keeps its place so that the
  // index equals the lag.
  EXPECT_TRUE(std::isnan(lb.p[0]));
  for (size_t k = 1; k < lb.q.size(); ++k) {
    // The reference lists start at lag 1, hence k - 1. The tolerance for Q is relative because Q
    // grows with the lag.
    EXPECT_NEAR(lb.q[k], q[k - 1], 2e-6 * q[k - 1]) << "lag " << k;
    EXPECT_NEAR(lb.p[k], p[k - 1], 2e-6) << "lag " << k;
  }
}

TEST(LjungBox, SunspotCyclesAreFarFromWhiteNoise) {
  const LjungBox lb = ljung_box(sunspot_acf, sunspot_n);
  EXPECT_NEAR(lb.q[1], 209.89836354, 1e-4);
  EXPECT_NEAR(lb.q[20], 992.36048334, 1e-3);
  // Compared as a ratio, since a result of 0 would pass any ordinary absolute tolerance. Values
  // this small need a double and a tail computed directly; 1 minus the distribution function would
  // round to 0.
  EXPECT_NEAR(lb.p[1] / 1.445573e-47, 1.0, 1e-4);
  EXPECT_NEAR(lb.p[10] / 2.381979e-128, 1.0, 1e-4);
}

TEST(LjungBox, LagsFromNOnHaveNoStatistic) {
  // The last lag of a correlogram over n points divides by n - n.
  const LjungBox lb = ljung_box(std::vector<float>{1, -0.5f, 0, 0}, 3);
  // Lag 2 still divides by 3 - 2 = 1, so it is the last one with a statistic. Once lag 3 is
  // undefined, both its Q and its p are NaN.
  EXPECT_FALSE(std::isnan(lb.q[2]));
  EXPECT_TRUE(std::isnan(lb.q[3]));
  EXPECT_TRUE(std::isnan(lb.p[3]));
}

TEST(CorrelationBand, IsTheNormalPointOverTheRootOfN) {
  // 1.96 / √100 = 0.196, the half-width of the band on either side of zero.
  EXPECT_DOUBLE_EQ(correlation_band95(100), 0.196);
  // No points give NaN, not the infinity that a plain division by √0 would produce.
  EXPECT_TRUE(std::isnan(correlation_band95(0)));
}

}  // namespace
}  // namespace tv::test
