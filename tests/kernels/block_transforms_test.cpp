// The block transforms and the Z-score standardisation against worked values.
#include "kernels/block_transforms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernels/block_statistics.hpp"
#include "console/basic_error.hpp"
#include "support/error_of.hpp"

namespace tv {
namespace {

using Values = std::vector<float>;

// A size mismatch ends this helper at once, so the loop can't index past the end of got, but the
// calling test carries on. Failures number the points from one.
void expect_values(const Values& got, const Values& want, float tolerance = 1e-6f) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "point " << i + 1;
}

// Each transform rewrites its block in place from the old neighbours. Hanning of 1 2 4 8 gives (1
// + 2·2 + 4) / 4 = 2.25 at point 2, using the original 1 and not the new 1.5, and its ends average
// two points. Prewhitening takes forward differences and repeats the last one, 7. The linear
// detrend keeps the mean, 5. The log gives 0 for zero and negative values.
TEST(BlockTransforms, WorkedBlocks) {
  struct Case {
    const char* what;
    void (*transform)(std::span<float>);
    Values in, out;
  };
  const Case cases[] = {
      {"hanning", hanning_pass, {1, 2, 4, 8}, {1.5f, 2.25f, 4.5f, 6}},
      {"prewhiten", prewhiten, {1, 4, 9, 16}, {3, 5, 7, 7}},
      {"linear detrend", linear_detrend, {2, 4, 6, 8}, {5, 5, 5, 5}},
      {"mean detrend", mean_detrend, {2, 4, 6, 8}, {-3, -1, 1, 3}},
      {"log", log10_block, {100, 0.01f, 0, -5}, {2, -2, 0, 0}},
      {"hanning of one point", hanning_pass, {7}, {7}},
      {"prewhiten of one point", prewhiten, {7}, {7}},
      {"mean detrend of nothing", mean_detrend, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The transform overwrites its argument, so it is given a copy of the constant input.
    Values v = c.in;
    c.transform(v);
    expect_values(v, c.out, 1e-5f);
  }
}

TEST(BlockTransforms, LinearDetrendOfOnePointDividesByZeroAndLeavesItUnchanged) {
  Values v{3};
  EXPECT_EQ(test::error_of([&] { linear_detrend(v); }), err::division_by_zero);
  EXPECT_EQ(v[0], 3);
}

// The first prewhitening difference, 3e38 - 3e38 = 0, fits and only the second, -6e38, overflows,
// so a transform that wrote as it went would already have changed point 1. For the mean, the first
// two values alone add up to 6e38, past the single limit of about 3.4e38.
TEST(BlockTransforms, SumsAndDifferencesBeyondTheSingleRangeOverflowWithTheBlockUnchanged) {
  const Values huge{3e38f, 3e38f, -3e38f};
  for (void (*transform)(std::span<float>) : {mean_detrend, prewhiten}) {
    Values v = huge;
    EXPECT_EQ(test::error_of([&] { transform(v); }), err::overflow);
    EXPECT_EQ(v, huge);
  }
}

TEST(BlockTransforms, TaperPointsUseTheSinglePrecisionProduct) {
  // 0.7f lies just under 0.7, so a double product would be just under 3.5 and round to 3 instead
  // of 4.
  EXPECT_EQ(taper_points(0.7f, 5), 2);  // 3.5 in single, halves to even: 4, halved
  EXPECT_EQ(taper_points(0.2f, 20), 2);
  EXPECT_EQ(taper_points(1.0f, 20), 10);
  EXPECT_EQ(taper_points(0.1f, 4), 0);  // 0.4 rounds to 0: nothing tapered
}

TEST(BlockTransforms, TaperOfTwentyPercentWeightsTwoPointsAtEachEnd) {
  Values v(20, 1.0f);
  cosine_taper(v, 0.2f);
  EXPECT_NEAR(v[0], 0.376f, 5e-4f);
  EXPECT_NEAR(v[1], 0.984f, 5e-4f);
  // A tolerance of 0 asks for exact equality: both ends must get the identical weight.
  EXPECT_NEAR(v[19], v[0], 0);
  EXPECT_NEAR(v[18], v[1], 0);
  for (size_t i = 2; i < 18; ++i) EXPECT_EQ(v[i], 1.0f) << i;
}

TEST(BlockTransforms, WholeBlockTaperRisesFromBothEndsTowardTheMiddle) {
  Values v(10, 1.0f);
  cosine_taper(v, 1.0f);
  // Five points are tapered at each end of the ten, so only the first half is compared for rising;
  // points 5 and 6 mirror each other and are equal.
  for (size_t i = 0; i + 1 < 5; ++i) EXPECT_LT(v[i], v[i + 1]) << i;
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(v[i], v[9 - i]) << i;
}

TEST(BlockStatistics, MeanAndDeviationThenZScores) {
  // The squared deviations 4 + 1 + 0 + 1 + 4 = 10 are divided by n - 1 = 4, giving 2.5.
  const MeanSd m = block_mean_sd(Values{1, 2, 3, 4, 5});
  EXPECT_DOUBLE_EQ(m.mean, 3);
  EXPECT_NEAR(m.sd, std::sqrt(2.5f), 1e-6f);

  Values v{2, 4, 4, 4, 5, 5, 7, 9};
  z_score_block(v, block_mean_sd(v));
  const MeanSd z = block_mean_sd(v);
  EXPECT_NEAR(z.mean, 0, 1e-6f);
  EXPECT_NEAR(z.sd, 1, 1e-6f);
}

TEST(BlockStatistics, ConstantBlockFailsWithDivisionByZeroAndKeepsItsValues) {
  // The mean of seven equal singles can be off by rounding, yet the deviation must come out as
  // exactly 0, or the division by zero below would not be seen.
  for (const float c : {5.0f, 0.1f, 1234.567f, 1e6f + 0.0625f}) {
    Values v(7, c);
    const MeanSd m = block_mean_sd(v);
    EXPECT_EQ(m.sd, 0) << c;
    EXPECT_EQ(test::error_of([&] { z_score_block(v, m); }), err::division_by_zero) << c;
    EXPECT_EQ(v, Values(7, c));
  }
  // A single value leaves n - 1 = 0 as the divisor.
  EXPECT_EQ(test::error_of([] { block_mean_sd(Values{1}); }), err::division_by_zero);
}

}  // namespace
}  // namespace tv
