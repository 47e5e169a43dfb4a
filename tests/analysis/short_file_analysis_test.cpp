// The analyses of a file shorter than the sample block: over the points it holds, a pair over the
// points both hold, and a notice in place of results when there are none. The block is 8 points;
// file 2 holds 6 of them (2, 7, 1, 8, 2, 8), its last two being values a reading left behind.
// Expected values from numpy (float64).
#include <gtest/gtest.h>

#include "analysis/analysis_screen.hpp"
#include "analysis/correlation.hpp"
#include "analysis/general_statistics.hpp"
#include "analysis/moment_analysis.hpp"
#include "analysis/spectral_analysis.hpp"
#include "support/loaded_block.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

struct ShortSecondFile : AnalysisOf {
  explicit ShortSecondFile(const std::string& keys, int held = 6) : AnalysisOf({ramp(8), {2, 7, 1, 8, 2, 8, 99, 99}}, keys) {
    p().store.points_read(2) = held;
    p().settings.window_kind = 7;
    p().settings.spectral_scaling = "SPS";
  }
  const AnalysisArrays& a() { return p().analysis; }
  bool on_options_screen() const { return text(8, 29, 25) == " Analysis Output Options "; }
};

void expect_results(const Array1<float>& r, int lo, const std::vector<double>& want) {
  ASSERT_EQ(r.lo(), lo);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(r(lo + static_cast<int>(i)), want[i], 2e-6) << "index " << lo + static_cast<int>(i);
}

// The autocorrelation of file 2 over its 6 points; its cross-correlation with file 1 over the 6
// points both hold.
struct CorrelationCase {
  const char* name;
  const char* keys;
  AnalysisKind kind;
  Entry (*analysis)(Program&);
  int first_lag, last_lag;  // of result_vector
  std::vector<double> r;    // from first_lag on
};
void PrintTo(const CorrelationCase& c, std::ostream* os) { *os << c.name; }

class ShortFileCorrelation : public testing::TestWithParam<CorrelationCase> {};

TEST_P(ShortFileCorrelation, RunsOverThePointsHeld) {
  const CorrelationCase& c = GetParam();
  ShortSecondFile s(c.keys);
  s.p().analysis.analysis_kind = c.kind;
  EXPECT_FALSE(s.m.run([&] { c.analysis(s.p()); }));
  ASSERT_TRUE(s.on_options_screen());
  EXPECT_EQ(s.a().analysed_points, 6);
  EXPECT_EQ(s.a().result_vector.hi(), c.last_lag);
  expect_results(s.a().result_vector, c.first_lag, c.r);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShortFileCorrelation,
    testing::Values(CorrelationCase{"auto", "2", AnalysisKind::autocorrelation, autocorrelation, 0, 7,  // lags 0 .. 6, unused 7
                                    {1, -0.809237, 0.694779, -0.493976, 0.269076, -0.160643, 0}},
                    CorrelationCase{"cross", "", AnalysisKind::cross_correlation, cross_correlation, -3, 3,
                                    {-0.22495, 0.17139, -0.0214238, 0.353493, 0.0535595, 0.230306, -0.192814}}),
    CaseName());

TEST(ShortFileAnalysis, AutoSpectrumTransformsTheFilesOwnPoints) {
  ShortSecondFile s("A2{Enter}");
  EXPECT_FALSE(s.m.run([&] { spectral_analysis(s.p()); }));
  ASSERT_TRUE(s.on_options_screen());
  const AnalysisArrays& a = s.a();
  EXPECT_EQ(a.analysed_points, 6);
  EXPECT_EQ(a.fft_size, 8);  // its 6 points padded with 2 zeros, not the block's 8 with its last two
  const double real[] = {7, -1.59099, 0.75, 1.59099, -4.5}, imag[] = {0, 1.48744, 1.75, 0.987437, 0},
               power[] = {196, 18.9749, 14.5, 14.0251, 81};
  for (int k = 0; k <= 4; ++k) {
    EXPECT_NEAR(a.spectrum_real(1, k), real[k], 1e-5) << k;
    EXPECT_NEAR(a.spectrum_imag(1, k), imag[k], 1e-5) << k;
    EXPECT_NEAR(a.raw_power(1, k), power[k], 1e-4) << k;
  }
}

// A table of the correlations has as many lags as the points they were computed over.
TEST(ShortFileAnalysis, CorrelationTableEndsAtTheLagsComputed) {
  ShortSecondFile s("2D");  // D on the options screen shows the table
  s.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
  EXPECT_FALSE(s.m.run([&] { autocorrelation(s.p()); }));
  EXPECT_EQ(s.text(9, 1, 11), "5   -0.1606");
  EXPECT_EQ(s.text(10, 1, 11), "6    0.0000");
  EXPECT_EQ(s.text(11, 1, 11), std::string(11, ' '));
  // The block line gives file 2's own count.
  EXPECT_EQ(s.text(1, 1, 80), "8 Pts from Pt 1\x1A 8\xF9" "FILE2 6 Pts" + std::string(50, ' '));
}

// Cross spectra over the 6 points both hold: the first series taken two points later has zeros
// past the shared points, not file 1's points 7 and 8, which file 2 has no partner for.
TEST(ShortFileAnalysis, CrossSpectraTransformTheSharedPointsOfEach) {
  ShortSecondFile s("C{Enter}{Enter}");
  s.p().analysis.lead_lag = 2;
  EXPECT_FALSE(s.m.run([&] { spectral_analysis(s.p()); }));
  ASSERT_TRUE(s.on_options_screen());
  const AnalysisArrays& a = s.a();
  EXPECT_EQ(a.analysed_points, 6);
  EXPECT_EQ(a.fft_size, 8);
  // numpy: a(k), b(k) of 3, 4, 5, 6, 0, 0, 0, 0.
  const double real[] = {4.5, 0.396447, -0.5, 1.103553, -0.5}, imag[] = {0, 3.017767, -0.5, 0.517767, 0};
  for (int k = 0; k <= 4; ++k) {
    EXPECT_NEAR(a.spectrum_real(1, k), real[k], 1e-5) << k;
    EXPECT_NEAR(a.spectrum_imag(1, k), imag[k], 1e-5) << k;
  }
  EXPECT_NEAR(a.spectrum_real(2, 0), 7, 1e-5);  // of 2, 7, 1, 8, 2, 8, 0, 0
}

// The spans the spectral dialogue allows are those of the points to be transformed: a file
// holding 9 of a 30-point block refuses a span of 5 (above 9 / 3), which the block would allow.
TEST(ShortFileAnalysis, SpectralWindowSpanIsCheckedAgainstThePointsHeld) {
  AnalysisOf s({ramp(30), ramp(30)}, "A23{Wait 40}7", MachineOptions{.tone_log = true});
  s.p().store.points_read(2) = 9;
  s.p().settings.window_kind = 7;
  s.p().settings.window_span = 5;
  s.p().settings.spectral_scaling = "SPS";
  EXPECT_FALSE(s.m.run([&] { spectral_analysis(s.p()); }));
  EXPECT_EQ(s.text(8, 29, 25), " Analysis Output Options ");
  EXPECT_EQ(s.m.tones().size(), 2u);  // the refusal of window 3
  EXPECT_EQ(s.p().settings.window_kind, 7);
  EXPECT_EQ(s.p().analysis.fft_size, 16);
}

// With none of the block held, each analysis of the file shows the notice, sounds, and after a
// key leaves for the Analysis Menu with nothing computed.
struct NoPointsCase {
  const char* name;
  AnalysisKind kind;
  const char* keys;
  Entry (*analysis)(Program&);
};
void PrintTo(const NoPointsCase& c, std::ostream* os) { *os << c.name; }

class NoPointsHeld : public testing::TestWithParam<NoPointsCase> {};

TEST_P(NoPointsHeld, GiveTheNoticeInPlaceOfResults) {
  const NoPointsCase& c = GetParam();
  ShortSecondFile s(std::string(c.keys) + "x", 0);
  s.p().analysis.analysis_kind = c.kind;
  Entry next{};
  bool waited = false;
  EXPECT_TRUE(s.m.run([&] {
    next = c.analysis(s.p());
    waited = true;
  }));
  ASSERT_TRUE(waited);
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(s.text(12, 20, 40), " * No Data Points in the Sample Block * ");
  EXPECT_EQ(s.text(25, 64, 17), "Press Any Key ...");
  const AnalysisArrays& a = s.a();
  EXPECT_EQ(a.acf_done + a.ccf_done + a.auto_spectra_done + a.cross_spectra_done, 0);
  EXPECT_EQ(a.moments_done, 0);
}

INSTANTIATE_TEST_SUITE_P(Analyses, NoPointsHeld,
                         testing::Values(NoPointsCase{"autocorrelation", AnalysisKind::autocorrelation, "2", autocorrelation},
                                         NoPointsCase{"cross_correlation", AnalysisKind::cross_correlation, "", cross_correlation},
                                         NoPointsCase{"auto_spectrum", AnalysisKind::auto_spectra, "A2", spectral_analysis},
                                         NoPointsCase{"cross_spectrum", AnalysisKind::cross_spectra, "C", spectral_analysis},
                                         NoPointsCase{"moments", AnalysisKind::moments, "2", moment_analysis}),
                         CaseName());

}  // namespace
}  // namespace tv::test
