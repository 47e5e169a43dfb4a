// The correlation screens: series choice, progress panel, coefficients, stop and re-entry.
#include "analysis/correlation.hpp"

#include <gtest/gtest.h>

#include "support/loaded_block.hpp"
#include "analysis/analysis_menu.hpp"
#include "analysis/analysis_screen.hpp"
#include "program/error_handlers.hpp"
#include "support/error_of.hpp"

namespace tv::test {
namespace {

const std::vector<float> wave = {2, 7, 1, 8, 2, 8, 1, 8};

TEST(Autocorrelation, OneFileComputesEveryLagWithoutASelection) {
  AnalysisOf a({wave}, "");
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  ASSERT_FALSE(a.m.run([&] { autocorrelation(a.p()); }));  // waits on the options screen
  const Array1<float>& r = a.p().analysis.result_vector;
  EXPECT_EQ(r.lo(), 0);
  EXPECT_EQ(r.hi(), 9);
  EXPECT_NEAR(r(0), 1, 1e-6);
  EXPECT_EQ(r(8), 0);
  EXPECT_EQ(r(9), 0);
  EXPECT_EQ(a.p().analysis.acf_done, 1);
  EXPECT_EQ(a.p().analysis.first_series, 1);
  EXPECT_EQ(a.text(1, 23, 36), " TRACEVUE Auto Correlation Analysis ");
  EXPECT_EQ(a.text(8, 29, 25), " Analysis Output Options ");
}

TEST(Autocorrelation, ShowsEachCoefficientAsItIsComputed) {
  // Two discarded keys let lags 0 and 1 through; End stops before lag 2.
  AnalysisOf a({{1, 2, 3, 4}}, "{Busy x}{Busy x}{Busy End}");
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = autocorrelation(a.p()); }));
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(a.text(12, 26, 29), "Auto Correlation   =   0.2500");
  EXPECT_EQ(a.attr(12, 48), 78);
  EXPECT_EQ(a.text(15, 12, 7), " Lag 1 ");
  EXPECT_EQ(a.attr(15, 17), 78);
  EXPECT_EQ(a.text(9, 35, 11), " FILE1.DAT ");
  EXPECT_EQ(a.attr(9, 36), 10);
  EXPECT_EQ(a.text(25, 62, 19), "   End to Terminate");
  EXPECT_FLOAT_EQ(a.p().analysis.result_vector(1), 0.25f);
  EXPECT_EQ(a.p().analysis.result_vector(2), 0);
  EXPECT_EQ(a.p().analysis.acf_done, 0);
}

TEST(Autocorrelation, EndStopsTheLagsAndTheNextRunStartsAgain) {
  AnalysisOf a({ramp(64)}, "{Busy End}");
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = autocorrelation(a.p()); }));
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(a.p().analysis.acf_done, 0);
  EXPECT_EQ(a.p().analysis.result_vector(0), 0);  // stopped before lag 0
}

TEST(Autocorrelation, OtherKeysDuringTheLagsAreDiscarded) {
  AnalysisOf a({ramp(16)}, "{Busy x}{Busy 3}");
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  a.m.run([&] { autocorrelation(a.p()); });
  EXPECT_EQ(a.p().analysis.acf_done, 1);
  EXPECT_NEAR(a.p().analysis.result_vector(0), 1, 1e-6);
}

TEST(Autocorrelation, PresentResultsGoStraightToTheOptions) {
  AnalysisOf a({wave}, "");
  AnalysisArrays& r = a.p().analysis;
  r.analysis_kind = AnalysisKind::autocorrelation;
  r.acf_done = 1;
  r.result_vector.dim(0, 3);
  r.result_vector(0) = 0.5f;
  a.m.run([&] { autocorrelation(a.p()); });
  EXPECT_EQ(r.result_vector.hi(), 3);
  EXPECT_EQ(r.result_vector(0), 0.5f);
  EXPECT_EQ(a.text(1, 23, 36), " TRACEVUE Auto Correlation Analysis ");
  EXPECT_EQ(a.text(8, 29, 25), " Analysis Output Options ");
}

TEST(Autocorrelation, SeveralFilesAskForOneWithHelpOnRow25) {
  AnalysisOf a({wave, ramp(8), ramp(8)}, "{Snap box}2");
  a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  a.m.run([&] { autocorrelation(a.p()); });
  EXPECT_EQ(a.p().analysis.first_series, 2);
  EXPECT_EQ(a.p().menu.help_page, 6);
  EXPECT_EQ(a.p().analysis.acf_done, 1);
  // The Help hint was erased once the series was chosen.
  EXPECT_EQ(a.text(25, 1, 8), std::string(8, ' '));
}

TEST(Autocorrelation, AConstantBlockReportsDivisionByZeroAndTheMenuComesBack) {
  AnalysisOf a({std::vector<float>(8, 4)}, "A x{End}");
  Program& p = a.p();
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = analysis_menu(p); }));
  ASSERT_EQ(next, Entry::autocorrelation);
  const int error = error_of([&] { autocorrelation(p); });
  ASSERT_EQ(error, err::division_by_zero);
  ASSERT_TRUE(a.m.run([&] { next = handle_error(p, error); }));
  EXPECT_EQ(a.text(12, 30, 20), "   Division by Zero.");
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(p.analysis.acf_done, 0);
  ASSERT_TRUE(a.m.run([&] { next = analysis_menu(p); }));
  EXPECT_EQ(next, Entry::draw_graph);
}

TEST(CrossCorrelation, TwoFilesStartWithoutASelectionBox) {
  std::vector<float> later(wave.size());
  for (size_t t = 1; t < wave.size(); ++t) later[t] = wave[t - 1];
  later[0] = wave.back();
  AnalysisOf a({wave, later}, "{Busy x}{Busy End}");
  a.p().analysis.analysis_kind = AnalysisKind::cross_correlation;
  a.m.run([&] { cross_correlation(a.p()); });
  EXPECT_EQ(a.text(15, 12, 8), " Lag -4 ");
  EXPECT_EQ(a.text(9, 28, 24), " FILE1.DAT w/ FILE2.DAT ");
  EXPECT_EQ(a.attr(9, 39), 15);
  EXPECT_EQ(a.attr(9, 42), 11);
  EXPECT_EQ(a.text(12, 26, 20), "Cross Correlation  =");
  a.m.con->keyboard().clear();
  a.m.run([&] { cross_correlation(a.p()); });
  const AnalysisArrays& r = a.p().analysis;
  EXPECT_EQ(r.first_series, 1);
  EXPECT_EQ(r.second_series, 2);
  EXPECT_EQ(r.ccf_done, 1);
  EXPECT_EQ(r.result_vector.lo(), -4);
  EXPECT_EQ(r.result_vector.hi(), 4);
  for (int k = -4; k <= 4; ++k) {
    if (k != 1) {
      EXPECT_LT(r.result_vector(k), r.result_vector(1)) << "lag " << k;
    }
  }
  EXPECT_EQ(a.text(1, 23, 37), " TRACEVUE Cross Correlation Analysis ");
}

TEST(CrossCorrelation, SevenPointsGiveLagsMinusThreeToThree) {
  AnalysisOf a({{1, 5, 2, 6, 3, 7, 1}, {2, 2, 5, 1, 6, 2, 3}}, "");
  a.p().analysis.analysis_kind = AnalysisKind::cross_correlation;
  a.m.run([&] { cross_correlation(a.p()); });
  EXPECT_EQ(a.p().analysis.result_vector.lo(), -3);
  EXPECT_EQ(a.p().analysis.result_vector.hi(), 3);
}

TEST(CrossCorrelation, ThreeFilesAskForTwo) {
  AnalysisOf a({wave, ramp(8), wave}, "31");
  a.p().analysis.analysis_kind = AnalysisKind::cross_correlation;
  a.m.run([&] { cross_correlation(a.p()); });
  EXPECT_EQ(a.p().analysis.first_series, 3);
  EXPECT_EQ(a.p().analysis.second_series, 1);
  EXPECT_NEAR(a.p().analysis.result_vector(0), 1, 1e-6);
}

}  // namespace
}  // namespace tv::test
