// The general statistics of a block against values worked by hand.
#include "kernels/general_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernels/block_statistics.hpp"
#include "support/error_of.hpp"

namespace tv::test {
namespace {

// Runs the statistics kernels on blocks short enough to check by hand: mean and deviation, fitted
// line, slew rate, lability, extremes and Pearson's r. Each kernel takes the block by itself and
// shares no state with the others. Too few points raise an error, whereas a constant series given
// to Pearson's r returns a marker value. This block is its own point numbers, which makes the
// expected line y = t.
const std::vector<float> one_to_five = {1, 2, 3, 4, 5};

TEST(StatisticsKernel, BlockOneToFive) {
  const MeanSd m = block_mean_sd(one_to_five);
  const LeastSquaresLine line = least_squares_line(one_to_five);
  const RowExtremes e = find_row_extremes(one_to_five);
  EXPECT_DOUBLE_EQ(m.mean, 3);
  EXPECT_NEAR(m.sd, 1.5811f, 1e-4);
  EXPECT_FLOAT_EQ(line.slope, 1);
  EXPECT_FLOAT_EQ(line.intercept, 0);
  // The slew rate is last minus first over n - 2: (5 - 1) / 3 = 1.3333. Lability sums the absolute
  // steps over the same divisor, so the two agree on a block that only rises.
  EXPECT_NEAR(slew_rate(one_to_five), 1.3333f, 1e-4);
  EXPECT_NEAR(lability(one_to_five), 1.3333f, 1e-4);
  EXPECT_EQ(e.smallest, 1);
  EXPECT_EQ(e.largest, 5);
}

TEST(StatisticsKernel, LabilityCountsEveryStepUpOrDown) {
  const std::vector<float> zigzag = {0, 2, 0, 2};  // slew (2 - 0) / 2, lability 6 / 2
  EXPECT_FLOAT_EQ(slew_rate(zigzag), 1);
  EXPECT_FLOAT_EQ(lability(zigzag), 3);
}

TEST(StatisticsKernel, TheLineIsAgainstPointNumbersFromOne) {
  const std::vector<float> falling = {10, 8, 6};  // 12 - 2t
  const LeastSquaresLine line = least_squares_line(falling);
  EXPECT_FLOAT_EQ(line.slope, -2);
  // Point 1 is 10, so the line meets t = 0 at 12; numbering from zero would give 10.
  EXPECT_FLOAT_EQ(line.intercept, 12);
}

TEST(StatisticsKernel, TiesKeepTheFirstIndexAndTheScanStartsAtTheBounds) {
  const RowExtremes e = find_row_extremes(std::vector<float>{4, 9, 1, 9, 1});
  // Indices count from zero: 9 stands at 1 and 3, and 1 stands at 2 and 4.
  EXPECT_EQ(e.index_of_largest, 1);
  EXPECT_EQ(e.index_of_smallest, 2);
  const RowExtremes inside = find_row_extremes(std::vector<float>{9999999, -9999999});
  EXPECT_EQ(inside.smallest, -9999999);
  EXPECT_EQ(inside.largest, 9999999);
}

// A block with its expected extremes and their zero-based indices, the first one on ties.
struct BeyondCase {
  const char* name;
  std::vector<float> block;
  float smallest, largest;
  int index_of_smallest, index_of_largest;
};
class BlocksBeyondTheBounds : public ::testing::TestWithParam<BeyondCase> {};

TEST_P(BlocksBeyondTheBounds, HaveTheirOwnExtremes) {
  const BeyondCase& c = GetParam();
  const RowExtremes e = find_row_extremes(c.block);
  EXPECT_EQ(e.smallest, c.smallest);
  EXPECT_EQ(e.largest, c.largest);
  EXPECT_EQ(e.index_of_smallest, c.index_of_smallest);
  EXPECT_EQ(e.index_of_largest, c.index_of_largest);
}

// A scan starting from 9999999 as the smallest would never replace it in a block of 2e7 and 3e7,
// and the same holds for the largest in a block far below the lower bound. Values equal to the
// bound must still report index 0.
INSTANTIATE_TEST_SUITE_P(
    StatisticsKernel, BlocksBeyondTheBounds,
    ::testing::Values(BeyondCase{"all_above", {3e7f, 2e7f, 2e7f, 3e7f}, 2e7f, 3e7f, 1, 0},
                      BeyondCase{"all_below", {-2e7f, -3e7f, -2e7f}, -3e7f, -2e7f, 1, 0},
                      BeyondCase{"all_at_the_bounds", {9999999, 9999999}, 9999999, 9999999, 0, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(StatisticsKernel, PearsonOfASeriesAndTwiceItPlusOneIsOne) {
  const std::vector<float> x = {3, 1, 4, 1, 5, 9, 2, 6}, y = {7, 3, 9, 3, 11, 19, 5, 13};
  EXPECT_NEAR(pearson_r(x, y), 1.0f, 1e-6);
  std::vector<float> negated;
  for (float v : x) negated.push_back(-v);
  EXPECT_NEAR(pearson_r(x, negated), -1.0f, 1e-6);
}

// 999 lies outside -1 .. 1, so it can't be mistaken for a correlation. It is returned whichever of
// the two series is constant.
TEST(StatisticsKernel, PearsonOfAConstantSeriesIs999) {
  EXPECT_EQ(pearson_r(one_to_five, std::vector<float>(5, 2)), 999);
  // These constants test rounding in the mean, and five times -3e38 is past the single range yet
  // must still give 999 and no overflow.
  for (const float c : {0.1f, 1234.567f, 1e6f + 0.0625f, -3e38f})
    EXPECT_EQ(pearson_r(std::vector<float>(5, c), one_to_five), 999) << c;
}

TEST(StatisticsKernel, OneValueASingleStepAwayIsNotConstant) {
  // 1e6 and the next single up (numpy: corrcoef with 1 .. 5 is -0.7071, sd 0.02795).
  const float up = std::nextafter(1e6f, 2e6f);
  const std::vector<float> x = {up, 1e6f, 1e6f, 1e6f, 1e6f};
  // The mean, 1000000.0125, falls between two neighbouring singles 0.0625 apart, so a mean rounded
  // to single would spoil the deviations. The cross sum is 0.0625 · (1 - 3) = -0.125, and -0.125 /
  // 0.17678 = -0.7071.
  EXPECT_NEAR(pearson_r(x, one_to_five), -0.70711f, 5e-5);
  EXPECT_NEAR(block_mean_sd(x).sd, 0.0279508, 5e-7);
}

TEST(StatisticsKernel, TooFewPointsDivideByZero) {
  EXPECT_EQ(error_of([] { least_squares_line(std::vector<float>{4}); }), err::division_by_zero);
  EXPECT_EQ(error_of([] { block_mean_sd(std::vector<float>{4}); }), err::division_by_zero);
  // Two points are already too few here, because the divisor is n - 2.
  EXPECT_EQ(error_of([] { slew_rate(std::vector<float>{4, 5}); }), err::division_by_zero);
  EXPECT_EQ(error_of([] { lability(std::vector<float>{4, 5}); }), err::division_by_zero);
}

}  // namespace
}  // namespace tv::test
