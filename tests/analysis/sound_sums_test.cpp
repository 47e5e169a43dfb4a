// The analysis screens on blocks whose single-precision sums went wrong: 200 points of
// 10^6 + noise (sd 5.08) and CO2's six values, against float64 references (numpy).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_screen.hpp"
#include "analysis/correlation.hpp"
#include "analysis/general_statistics.hpp"
#include "analysis/moment_analysis.hpp"
#include "graph/sample_transforms.hpp"
#include "program/program.hpp"
#include "support/lcg_series.hpp"
#include "support/loaded_block.hpp"

namespace tv::test {
namespace {

const std::vector<float> near_a_million = lcg_series(1, 200, 143, 16, 1e6);
const std::vector<float> near_a_million_too = lcg_series(2, 200, 143, 16, 1e6);

// numpy: std(ddof=1) 5.075494 and 5.372999, corrcoef 0.042705; the single sums gave an SD of
// 0 and r 999. The screen cuts a number text to the picture's places, it does not round.
TEST(SoundSums, StatisticsOfBlocksNearAMillionShowTheirSpread) {
  AnalysisOf a({near_a_million, near_a_million_too});
  a.p().analysis.analysis_kind = AnalysisKind::statistics;
  a.m.run([&] { general_statistics(a.p()); });
  EXPECT_EQ(a.text(8, 4, 17), "SD   =    +5.0754");
  EXPECT_EQ(a.text(11, 4, 17), "SD   =    +5.3729");
}

TEST(SoundSums, PearsonOfBlocksNearAMillion) {
  AnalysisOf a({near_a_million, near_a_million_too}, "{End}");
  a.p().analysis.analysis_kind = AnalysisKind::statistics;
  a.m.run([&] { general_statistics(a.p()); });
  EXPECT_EQ(a.text(11, 24, 8), " +0.0427");
}

TEST(SoundSums, SixCo2ValuesHaveTheirDeviation) {
  AnalysisOf a({{333.2f, 333.2f, 333.4f, 333.3f, 333.4f, 333.6f}});
  a.p().analysis.analysis_kind = AnalysisKind::statistics;
  a.m.run([&] { general_statistics(a.p()); });
  EXPECT_EQ(a.text(8, 4, 17), "SD   =    +0.1516");  // numpy std(ddof=1) 0.151655, cut
  EXPECT_EQ(a.text(7, 4, 17), "Mean =  +333.3500");
}

TEST(SoundSums, AutocorrelationNearAMillion) {
  AnalysisOf a({near_a_million});
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  a.m.run([&] { autocorrelation(a.p()); });
  const Array1<float>& r = a.p().analysis.result_vector;
  // statsmodels acf(adjusted=False); about the mean rounded to single r(45) moves by 1.4e-4.
  EXPECT_NEAR(r(1), 0.0179765, 5e-5);
  EXPECT_NEAR(r(45), 0.0204345, 5e-5);
  EXPECT_NEAR(r(100), -0.0356215, 5e-5);
}

TEST(SoundSums, MomentsAboutTheMeanNearAMillion) {
  AnalysisOf a({near_a_million}, "8{Enter}AX");
  a.p().analysis.analysis_kind = AnalysisKind::moments;
  a.m.run([&] { moment_analysis(a.p()); });
  const Array1<float>& m = a.p().analysis.result_vector;
  // About the mean in float64; about the mean rounded to single moment 3 would be -1.15.
  EXPECT_NEAR(m(1), 0, 5e-4);
  EXPECT_NEAR(m(2), 5.0627898, 5e-4);
  EXPECT_NEAR(m(3), -1.4621349, 5e-4);
  EXPECT_NEAR(m(4), 5.9750913, 5e-4);
}

TEST(SoundSums, ZScoresNearAMillionHaveMeanZeroAndDeviationOne) {
  AnalysisOf a({near_a_million}, "x");
  a.m.con->set_graphics_mode(3);
  a.m.run([&] { z_scores(a.p().con, a.p().settings, a.p().graph, a.p().store, a.p().analysis); });
  ASSERT_EQ(a.p().graph.transforms.zscored, 1);
  double sum = 0, sum_sq = 0;
  for (int i = 1; i <= 200; ++i) sum += a.p().store.series_values(1, i);
  for (int i = 1; i <= 200; ++i) sum_sq += std::pow(a.p().store.series_values(1, i) - sum / 200, 2);
  EXPECT_NEAR(sum / 200, 0, 5e-5);
  EXPECT_NEAR(std::sqrt(sum_sq / 199), 1, 5e-5);
  // numpy: (x - mean) / std(ddof=1) at the first and last points
  EXPECT_NEAR(a.p().store.series_values(1, 1), 0.6362681, 1e-6);
  EXPECT_NEAR(a.p().store.series_values(1, 200), 0.7101525, 1e-6);
}

}  // namespace
}  // namespace tv::test
