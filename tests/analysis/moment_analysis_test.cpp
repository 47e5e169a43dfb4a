// The moment analysis screen: its settings, both domains and the three pivots, the numerical
// limit, stopping, and bad blocks.
#include "analysis/moment_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/loaded_block.hpp"
#include "analysis/analysis_screen.hpp"
#include "support/error_of.hpp"

namespace tv::test {
namespace {

// Drives the moment analysis with scripted keys and checks the moments, the settings it stores and
// its panels. The keys follow the dialogue: a count and Enter, A or T for the amplitude or time
// domain, then X, M or V for the pivot, where V also takes a value and Enter. Results are read
// from the shared analysis arrays after run(). The moments_done flag tells a later entry whether
// results are present, so the tests check it after success, a stop and an error.
struct Moments {
  Moments(const std::vector<float>& block, const std::string& keys, MachineOptions o = {})
      : a({block}, keys, std::move(o)) {
    a.p().analysis.analysis_kind = AnalysisKind::moments;
  }
  Entry run() {
    Entry next{};
    a.m.run([&] { next = moment_analysis(a.p()); });
    return next;
  }
  // Moment k stands at index k. From the second on it is the k-th root of the mean k-th power, so
  // it has the unit of the data.
  float moment(int k) { return a.p().analysis.result_vector(k); }
  AnalysisOf a;
};

// The mean is 3 and the deviations are -2 to 2, which keeps the expected moments easy to work out
// by hand.
const std::vector<float> one_to_five = {1, 2, 3, 4, 5};

TEST(MomentAnalysis, SettingsPanelAsksTheCountFirst) {
  Moments m(one_to_five, "");
  m.run();
  EXPECT_EQ(m.a.text(1, 25, 31), " TRACEVUE Topographic Analysis ");
  EXPECT_EQ(m.a.text(11, 3, 37), "Num of Moments To Calculate (1-512): ");
  EXPECT_EQ(m.a.attr(11, 40), 78);
  EXPECT_EQ(m.a.text(9, 35, 11), " FILE1.DAT ");
  EXPECT_EQ(m.a.attr(9, 36), 10);
}

TEST(MomentAnalysis, AmplitudeDomainAboutTheMean) {
  Moments m(one_to_five, "4{Enter}AX");
  m.run();
  EXPECT_NEAR(m.moment(1), 0, 1e-6);
  // The divisor is n, not n - 1: 10 / 5 = 2, whose root is 1.4142.
  EXPECT_NEAR(m.moment(2), 1.4142f, 1e-4);
  EXPECT_NEAR(m.moment(3), 0, 1e-6);
  // The fourth powers 16 + 1 + 0 + 1 + 16 = 34 over 5 give 6.8, whose fourth root is about 1.615.
  EXPECT_NEAR(m.moment(4), 1.6149f, 1e-4);
  const AnalysisArrays& r = m.a.p().analysis;
  EXPECT_EQ(r.moment_count, 4);
  // 2 is the amplitude domain and 1 the time domain.
  EXPECT_EQ(r.moment_domain, 2);
  EXPECT_EQ(r.moment_pivot_choice, "X");
  EXPECT_EQ(r.moment_pivot, 3);
  EXPECT_EQ(r.moments_done, 1);
  EXPECT_EQ(r.moment_table(1, 5), 5);
  EXPECT_EQ(r.moment_table(2, 2), 2);
  EXPECT_EQ(m.a.text(8, 29, 25), " Analysis Output Options ");
}

TEST(MomentAnalysis, TheWorkingPanelNamesCountDomainAndPivot) {
  // End at the listing's first check: the pass for 2 polls five times.
  Moments m(one_to_five, "2{Enter}aX{Busy x}{Busy x}{Busy x}{Busy x}{Busy x}{Busy End}");
  EXPECT_EQ(m.run(), Entry::analysis_menu);
  EXPECT_EQ(m.a.text(15, 4, 23), " Calculating 2 Moments ");
  EXPECT_EQ(m.a.text(15, 34, 13), " Ampl Domain ");
  EXPECT_EQ(m.a.text(15, 57, 22), " Pivot Value:  3 (Mn) ");
  EXPECT_EQ(m.a.attr(15, 72), 78);
  EXPECT_EQ(m.a.attr(15, 78), 79);
  EXPECT_EQ(m.a.text(9, 4, 7), " Index ");
  EXPECT_EQ(m.a.text(12, 29, 7), "Moment:");
  // A stopped run must not count as done, or the next entry would go straight to the options with
  // incomplete moments.
  EXPECT_EQ(m.a.p().analysis.moments_done, 0);
}

TEST(MomentAnalysis, AnEmptyCountGivesTwenty) {
  // Enter without digits takes the default count, and the M that follows A picks the pivot.
  Moments m(one_to_five, "{Enter}AM");
  m.run();
  EXPECT_EQ(m.a.p().analysis.moment_count, 20);
  EXPECT_EQ(m.a.p().analysis.moment_pivot_choice, "M");
}

TEST(MomentAnalysis, SuppliedPivotZeroGivesTheMeanAndTheRootMeanSquare) {
  // Enter without a number after V supplies a pivot of 0.
  Moments m(one_to_five, "5{Enter}AV{Enter}");
  m.run();
  EXPECT_FLOAT_EQ(m.moment(1), 3);
  // About zero the squares 1 + 4 + 9 + 16 + 25 = 55 over 5 give 11.
  EXPECT_NEAR(m.moment(2), std::sqrt(11.0f), 1e-5);
  EXPECT_EQ(m.a.p().analysis.moment_count, 5);
  EXPECT_EQ(m.a.p().analysis.moment_pivot, 0);
}

TEST(MomentAnalysis, CountFourAlsoComputesTheFifthButKeepsFour) {
  // The pivot of 0 matters: about the mean this symmetric block has a fifth moment of 0, which
  // could not be told from one that was not computed.
  Moments m(one_to_five, "4{Enter}AV{Enter}");
  m.run();
  EXPECT_EQ(m.a.p().analysis.moment_count, 4);
  EXPECT_GT(m.moment(5), 0);
  EXPECT_EQ(m.moment(6), 0);
}

TEST(MomentAnalysis, TimeDomainOfAConstantBlockCentresOnItsMiddle) {
  Moments m(std::vector<float>(7, 2.5f), "2{Enter}TX");
  m.run();
  EXPECT_NEAR(m.moment(1), 0, 1e-6);
  // In the time domain the values weight the point numbers. Seven equal weights give (1 + ... + 7)
  // / 7 = 4.
  EXPECT_EQ(m.a.p().analysis.moment_pivot, 4);
  EXPECT_EQ(m.a.p().analysis.moment_domain, 1);
}

TEST(MomentAnalysis, AllNegativeValuesStillLetAPivotBeSupplied) {
  Moments m({-4, -2, -3}, "2{Enter}AV{Enter}");
  m.run();
  EXPECT_EQ(m.a.p().analysis.moments_done, 1);
  // The first moment keeps its sign: -9 / 3 = -3 about a pivot of 0.
  EXPECT_FLOAT_EQ(m.moment(1), -3);
}

TEST(MomentAnalysis, TheMiddlePivotOfABlockAboveTheScanBoundIsItsOwnMiddle) {
  Moments m({2e7f, 3e7f, 2e7f, 3e7f}, "2{Enter}AM");
  m.run();
  // Halfway between the least and the greatest value, (2e7 + 3e7) / 2. Each value then lies 5e6
  // away, which is also the second moment.
  EXPECT_EQ(m.a.p().analysis.moment_pivot, 2.5e7);
  EXPECT_FLOAT_EQ(m.moment(1), 0);
  EXPECT_FLOAT_EQ(m.moment(2), 5e6f);
}

TEST(MomentAnalysis, HugeValuesStopAtTheNumericalLimitWithTheTone) {
  Moments m({1e17f, -1e17f, 2e17f, -2e17f}, "512{Enter}AX", MachineOptions{.tone_log = true});
  m.run();
  const AnalysisArrays& r = m.a.p().analysis;
  // The count asked for, 512, is lowered to the moments kept, so that later screens do not run
  // past them.
  EXPECT_EQ(r.moment_count, 15);
  EXPECT_GT(m.moment(14), 0);
  // The 18th power of 2e17 is about 2.6e311, above the largest double of about 1.8e308.
  EXPECT_EQ(m.moment(18), 0);
  // Reaching the limit is a normal end: the moments found so far count as results.
  EXPECT_EQ(r.moments_done, 1);
  EXPECT_NE(m.a.m.sound_log().find(" 1000 3"), std::string::npos);
}

TEST(MomentAnalysis, NegativeTimeDomainWeightsAreAnIllegalFunctionCall) {
  // The values sum to 1, so this failure is not the division by zero of the next test.
  Moments m({1, -3, 1, 2}, "2{Enter}TM");
  EXPECT_EQ(error_of([&] { moment_analysis(m.a.p()); }), err::illegal_function_call);
  EXPECT_EQ(m.a.p().analysis.moments_done, 0);
}

TEST(MomentAnalysis, ValuesSummingToZeroInTheTimeDomainDivideByZero) {
  // The mean point number is divided by the sum of the weights, and 1 - 1 + 2 - 2 = 0.
  Moments m({1, -1, 2, -2}, "2{Enter}TX");
  EXPECT_EQ(error_of([&] { moment_analysis(m.a.p()); }), err::division_by_zero);
}

TEST(MomentAnalysis, PresentMomentsGoStraightToTheOptions) {
  Moments m(one_to_five, "");
  // The flag alone stands for finished results. With no keys given, the options can appear only if
  // the dialogue is skipped.
  m.a.p().analysis.moments_done = 1;
  m.a.p().analysis.first_series = 1;
  m.run();
  EXPECT_EQ(m.a.text(8, 29, 25), " Analysis Output Options ");
  EXPECT_EQ(m.a.text(11, 26, 29), "(D) Display Moments On-Screen");
}

}  // namespace
}  // namespace tv::test
