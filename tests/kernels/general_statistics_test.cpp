// The general statistics of a block against values worked by hand.
#include "kernels/general_statistics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "kernels/block_statistics.hpp"
#include "support/error_of.hpp"

namespace tv::test {
namespace {

const std::vector<float> one_to_five = {1, 2, 3, 4, 5};

TEST(StatisticsKernel, BlockOneToFive) {
  const MeanSd m = block_mean_sd(one_to_five);
  const LeastSquaresLine line = least_squares_line(one_to_five);
  const RowExtremes e = find_row_extremes(one_to_five);
  EXPECT_FLOAT_EQ(m.mean, 3);
  EXPECT_NEAR(m.sd, 1.5811f, 1e-4);
  EXPECT_FLOAT_EQ(line.slope, 1);
  EXPECT_FLOAT_EQ(line.intercept, 0);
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
  EXPECT_FLOAT_EQ(line.intercept, 12);
}

TEST(StatisticsKernel, TiesKeepTheFirstIndexAndTheScanStartsAtTheBounds) {
  const RowExtremes e = find_row_extremes(std::vector<float>{4, 9, 1, 9, 1});
  EXPECT_EQ(e.index_of_largest, 1);
  EXPECT_EQ(e.index_of_smallest, 2);
  const RowExtremes beyond = find_row_extremes(std::vector<float>{2e7f, 3e7f});
  EXPECT_EQ(beyond.smallest, 9999999);
  EXPECT_EQ(beyond.index_of_smallest, -1);
  EXPECT_EQ(beyond.largest, 3e7f);
}

TEST(StatisticsKernel, PearsonOfASeriesAndTwiceItPlusOneIsOne) {
  const std::vector<float> x = {3, 1, 4, 1, 5, 9, 2, 6}, y = {7, 3, 9, 3, 11, 19, 5, 13};
  EXPECT_NEAR(pearson_r(x, y), 1.0f, 1e-6);
  std::vector<float> negated;
  for (float v : x) negated.push_back(-v);
  EXPECT_NEAR(pearson_r(x, negated), -1.0f, 1e-6);
}

TEST(StatisticsKernel, PearsonOfAConstantSeriesIs999) {
  EXPECT_EQ(pearson_r(one_to_five, std::vector<float>(5, 2)), 999);
  // Single sums of 0.1 do not cancel exactly; a constant series still has no spread.
  EXPECT_EQ(pearson_r(std::vector<float>(7, 0.1f), one_to_five), 999);
}

TEST(StatisticsKernel, TooFewPointsDivideByZero) {
  EXPECT_EQ(error_of([] { least_squares_line(std::vector<float>{4}); }), 11);
  EXPECT_EQ(error_of([] { block_mean_sd(std::vector<float>{4}); }), 11);
  EXPECT_EQ(error_of([] { slew_rate(std::vector<float>{4, 5}); }), 11);
  EXPECT_EQ(error_of([] { lability(std::vector<float>{4, 5}); }), 11);
}

}  // namespace
}  // namespace tv::test
