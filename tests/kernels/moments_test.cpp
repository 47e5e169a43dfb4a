// The topographic moments against values worked by hand.
#include "kernels/moments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/error_of.hpp"

namespace tv::test {
namespace {

// Follows the moments from a pivot through one summing pass per order to the scaled even and odd
// results. In the amplitude domain the values are measured from the pivot; in the time domain the
// point numbers are, with the values as weights. The later tests cover stopping a pass, the
// numerical limit and the errors.
const std::vector<float> one_to_five = {1, 2, 3, 4, 5};

// The weight must match the domain: the number of points for amplitude, the sum of the values for
// time.
MomentPair pair_of(const std::vector<float>& x, MomentDomain d, double pivot, int k, double weight) {
  return moments_of_pass(moment_pass(x, d, pivot, k), k, weight);
}

TEST(MomentsKernel, AmplitudeDomainAboutTheMean) {
  EXPECT_FLOAT_EQ(first_moment(one_to_five, MomentDomain::amplitude, 3), 0);
  const MomentPair m2 = pair_of(one_to_five, MomentDomain::amplitude, 3, 2, 5);
  const MomentPair m4 = pair_of(one_to_five, MomentDomain::amplitude, 3, 4, 5);
  EXPECT_NEAR(m2.even, 1.4142f, 1e-4);
  EXPECT_FLOAT_EQ(m2.odd, 0);
  // Fourth powers 16 + 1 + 0 + 1 + 16 = 34, over 5 is 6.8, and its fourth root is 1.6149. Taking
  // the k-th root keeps the result in the units of the data.
  EXPECT_NEAR(m4.even, 1.6149f, 1e-4);
}

TEST(MomentsKernel, PivotZeroGivesTheMeanAndTheRootMeanSquare) {
  EXPECT_FLOAT_EQ(first_moment(one_to_five, MomentDomain::amplitude, 0), 3);
  EXPECT_NEAR(pair_of(one_to_five, MomentDomain::amplitude, 0, 2, 5).even, std::sqrt(11.0f), 1e-5);
}

TEST(MomentsKernel, OddMomentsKeepTheSignOfTheSkew) {
  const std::vector<float> skewed = {0, 0, 0, 3};  // about the mean .75
  const MomentPair m = pair_of(skewed, MomentDomain::amplitude, 0.75, 2, 4);
  EXPECT_GT(m.odd, 0);
  const std::vector<float> mirrored = {0, 0, 0, -3};
  // Negating both block and pivot flips each deviation, so only the sign of the odd moment may
  // change.
  EXPECT_FLOAT_EQ(pair_of(mirrored, MomentDomain::amplitude, -0.75, 2, 4).odd, -m.odd);
}

TEST(MomentsKernel, TimeDomainOfAConstantBlockCentresOnTheMiddlePoint) {
  const std::vector<float> flat(7, 2.5f);
  const double centroid = time_centroid(flat);
  // Point numbers count from one: 28 / 7 = 4.
  EXPECT_DOUBLE_EQ(centroid, 4);
  EXPECT_FLOAT_EQ(first_moment(flat, MomentDomain::time, centroid), 0);
  // Points 1 .. 7 about 4 with equal weights: (2 (9 + 4 + 1) / 7)^(1/2).
  EXPECT_NEAR(pair_of(flat, MomentDomain::time, centroid, 2, value_sum(flat)).even, std::sqrt(4.0f), 1e-5);
}

TEST(MomentsKernel, HugeValuesReachTheNumericalLimitAndStopThePass) {
  const std::vector<float> huge = {1e17f, -1e17f, 2e17f, -2e17f};
  int k = 2;
  MomentPass pass;
  for (; k <= 512; k += 2) {
    pass = moment_pass(huge, MomentDomain::amplitude, 0, k);
    // Leaves k and the pass at the order that reached the limit, for the checks below. At order 16
    // the largest power is about 6.6e276; order 18 would need about 2.6e311, more than a double
    // holds.
    if (pass.limit_reached) break;
  }
  EXPECT_EQ(k, 16);
  EXPECT_TRUE(std::isfinite(pass.b));
  const MomentPair m = moments_of_pass(pass, k, 4);
  EXPECT_GT(m.even, 0);
}

TEST(MomentsKernel, TheStopCheckComesBeforeEveryPoint) {
  int asked = 0;
  // The third call answers true before point 3 is added, and a count of 3 shows that the callback
  // isn't asked again.
  const MomentPass pass = moment_pass(one_to_five, MomentDomain::amplitude, 3, 2, [&] { return ++asked == 3; });
  EXPECT_TRUE(pass.stopped);
  EXPECT_EQ(asked, 3);
  EXPECT_DOUBLE_EQ(pass.a, 4 + 1);  // points 1 and 2 only
}

TEST(MomentsKernel, BadWeightsAreErrors) {
  const std::vector<float> balanced = {1, -1, 2, -2};
  // The values sum to 0, and that sum is the centroid's divisor.
  EXPECT_EQ(error_of([&] { time_centroid(balanced); }), err::division_by_zero);
  EXPECT_EQ(error_of([&] { moment_pass(std::vector<float>{1, -3, 1}, MomentDomain::time, 1, 2); }),
            err::illegal_function_call);
  // 4 / -2 is negative and has no real square root.
  EXPECT_EQ(error_of([&] { moments_of_pass(MomentPass{4, 1}, 2, -2); }), err::illegal_function_call);
  // A single power here is already far past the double range, so the pass raises an error and does
  // not merely report its limit.
  EXPECT_EQ(error_of([] { moment_pass(std::vector<float>{3e38f, 3e38f}, MomentDomain::amplitude, 0, 100); }),
            err::overflow);
}

}  // namespace
}  // namespace tv::test
