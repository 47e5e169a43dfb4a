// The spectral analysis on the screen: the kind choice, the transform panel, the coefficients
// and estimates it leaves, End at any point of the computation, and its refusals.
#include "analysis/spectral_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "kernels/fft.hpp"
#include "kernels/smoothing_windows.hpp"
#include "analysis/spectral_fixture.hpp"
#include "console/number_text.hpp"
#include "program/error_handlers.hpp"
#include "support/error_of.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

// Runs the spectral analysis on small blocks and compares its coefficients and estimates with
// values worked out by hand or by the kernels alone. A block from this generator is the same for
// the same length and seed, so a test can build the input again to compute what it expects. Panels
// that are overwritten during the run are read from pages the host kept at each pause, while the
// last screen is read directly. The host also counts polls, which lets the tests press End at a
// chosen point of the computation.
std::vector<float> random_block(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-10, 10);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) x = value(random);
  return v;
}

// Four whole periods fit into the n points, so the energy falls on k = 4 with no leakage into
// other k.
std::vector<float> periodic(int n, float amplitude, float (*f)(float)) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int t = 0; t < n; ++t) v[static_cast<size_t>(t)] = amplitude * f(2 * 3.14159265f * 4 * static_cast<float>(t) / static_cast<float>(n));
  return v;
}

// Runs the analysis until it waits on the options screen (or returns); the entry it returned.
std::optional<Entry> analyse(SpectralFixture& s) {
  std::optional<Entry> next;
  s.run([&] { next = spectral_analysis(s.p); });
  return next;
}

// The title tells a run that reached the options from one that stopped at an earlier screen.
bool on_options_screen(const SpectralFixture& s) { return s.text(8, 29, 25) == " Analysis Output Options "; }

// a(k), b(k) of an input by the kernel alone.
struct Coefficients {
  // Both run from k = 0 to m / 2 and are indexed by k itself.
  std::vector<float> a, b;
};
// Input shorter than m is padded with zeros by the initial fill. The data go in at 1 to m, but the
// coefficients come back from index 0, so k needs no shift.
Coefficients kernel_transform(const std::vector<float>& input, int m) {
  // One element more than m, because the input starts at index 1.
  std::vector<float> re(static_cast<size_t>(m) + 1), im(static_cast<size_t>(m) + 1);
  for (size_t t = 0; t < input.size(); ++t) re[t + 1] = input[t];
  fft(re, im, m);
  re.resize(static_cast<size_t>(m / 2) + 1);
  im.resize(static_cast<size_t>(m / 2) + 1);
  return {re, im};
}

struct HeadingCase {
  const char* name;
  int n;
  int m;
  const char* heading;
};
// GoogleTest finds this by argument type and prints the name of a failing case in place of its raw
// bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

// Each case gives the points held, n, and the expected transform size, m.
class TransformHeading : public testing::TestWithParam<HeadingCase> {};

TEST_P(TransformHeading, NamesThePointsAndThePadding) {
  const HeadingCase& c = GetParam();
  SpectralFixture s({random_block(c.n, 1)}, "{Enter}");
  analyse(s);
  const std::string heading = c.heading;
  // Centred on column 40: the heading of 34 characters for 128 unpadded points starts at column
  // 23.
  const int col = 40 - static_cast<int>(heading.size()) / 2;
  // The options screen replaces this panel, so it is looked up among the pages kept at pauses. The
  // result is null when no page matches, hence the assertion before it is read.
  const auto* panel = s.paused_with(13, 33, "* Calculating *");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(text_of(*panel, 11, col, static_cast<int>(heading.size())), heading);
  EXPECT_EQ(attr_of(*panel, 11, col), 78);
  // The colour changes right after the digits of the size, so the column depends on how many there
  // are.
  EXPECT_EQ(attr_of(*panel, 11, col + static_cast<int>(std::to_string(c.m).size())), 79);
  EXPECT_EQ(attr_of(*panel, 13, 33), 207);
  EXPECT_EQ(text_of(*panel, 9, 37, 7), " A.DAT ");
  EXPECT_EQ(s.p.analysis.spectrum_real.hi2(), c.m);
  EXPECT_EQ(s.p.analysis.fft_size, c.m);  // what the tables, graphs and files count with
  // One element beyond the last estimate, which stands at m / 2.
  EXPECT_EQ(s.p.analysis.raw_power.hi2(), c.m / 2 + 1);
  EXPECT_TRUE(on_options_screen(s));
}

// The size is the smallest power of two that holds the points, but at least 2. So 100 points pad
// to 128 with 28 zeros, one point pads to 2, and 8200 go to 16384 with 8184 zeros.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TransformHeading,
    testing::Values(HeadingCase{"hundred_padded_by_28", 100, 128, "128 - Point Fast Fourier Transform, 0-Padded for 28 Points"},
                    HeadingCase{"power_of_two_unpadded", 128, 128, "128 - Point Fast Fourier Transform"},
                    HeadingCase{"one_point_in_two", 1, 2, "2 - Point Fast Fourier Transform, 0-Padded for 1 Points"},
                    HeadingCase{"two_points", 2, 2, "2 - Point Fast Fourier Transform"},
                    HeadingCase{"longer_than_8192", 8200, 16384,
                                "16384 - Point Fast Fourier Transform, 0-Padded for 8184 Points"}),
    CaseName());

TEST(SpectralAnalysis, ImpulseGivesFlatCoefficientsAndIsListed) {
  SpectralFixture s({{1, 0, 0, 0, 0, 0, 0, 0}}, "{Enter}");
  analyse(s);
  const AnalysisArrays& a = s.p.analysis;
  EXPECT_EQ(a.analysis_kind, AnalysisKind::auto_spectra);
  EXPECT_EQ(a.first_series, 1);
  EXPECT_EQ(a.auto_spectra_done, 1);
  for (int k = 0; k <= 4; ++k) {
    // Coefficients are scaled by 2 / m, and a single 1 in 8 points gives 2 / 8 at each k. The end
    // terms k = 0 and k = 4 are not halved.
    EXPECT_FLOAT_EQ(a.spectrum_real(1, k), 0.25f) << k;
    EXPECT_NEAR(a.spectrum_imag(1, k), 0, 1e-7) << k;
    // Power is m / 2 times a² + b²: 4 * 0.0625 = 0.25.
    EXPECT_FLOAT_EQ(a.raw_power(1, k), 0.25f) << k;
    EXPECT_FLOAT_EQ(a.smoothed_power(1, k), 0.25f) << k;
    EXPECT_EQ(a.spectrum_phase(1, k), 0) << k;
  }
  // The listing's last line, k = 4, under its heading, during the pause after it.
  const auto* listed = s.paused_with(9, 4, " Index 4 ");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(text_of(*listed, 11, 11, 63), "Real           Imag           Power        Magnitude      Phase");
  EXPECT_EQ(text_of(*listed, 13, 2, 15), "        0.25000");
  EXPECT_EQ(text_of(*listed, 13, 17, 15), "        0.00000");
  EXPECT_EQ(text_of(*listed, 13, 32, 15), "        0.25000");
  // Magnitude is the root of the power, so 0.5 here, and not the root of a² + b², which would be
  // 0.25.
  EXPECT_EQ(text_of(*listed, 13, 48, 15), "        0.50000");
  EXPECT_EQ(text_of(*listed, 13, 67, 7), "  0.000");
  EXPECT_EQ(attr_of(*listed, 13, 10), 78);
  EXPECT_EQ(attr_of(*listed, 9, 10), 78);
}

TEST(SpectralAnalysis, CosineAndSineOfFourPeriods) {
  const float amplitude = 3;
  SpectralFixture c({periodic(64, amplitude, std::cos)}, "{Enter}");
  analyse(c);
  SpectralFixture s({periodic(64, amplitude, std::sin)}, "{Enter}");
  analyse(s);
  for (int k = 0; k <= 32; ++k) {
    // A cosine of amplitude 3 comes back as a(4) = 3, so the scaling returns amplitudes directly.
    EXPECT_NEAR(c.p.analysis.spectrum_real(1, k), k == 4 ? amplitude : 0, 1e-5) << k;
    EXPECT_NEAR(c.p.analysis.spectrum_imag(1, k), 0, 1e-5) << k;
    EXPECT_NEAR(s.p.analysis.spectrum_imag(1, k), k == 4 ? amplitude : 0, 1e-5) << k;
  }
  // m / 2 times the squared amplitude: 32 * 9 = 288.
  EXPECT_NEAR(c.p.analysis.raw_power(1, 4), 32 * amplitude * amplitude, 1e-3);
  // A pure sine has b alone, which puts its phase a quarter turn from that of a cosine.
  EXPECT_NEAR(s.p.analysis.spectrum_phase(1, 4), 3.14159f / 2, 1e-5);
}

// Cross spectra of two random blocks of 64 under Hanning, span 5, two passes.
struct CrossRun {
  // The keys choose cross spectra, window 3 and two passes, and a bare Enter keeps the preset
  // span. The scaling, span and lead or lag must be set before analyse() starts, as the dialogue
  // and the transform read them. The second series is the same in each run, so two runs differ
  // only by the arguments.
  explicit CrossRun(const std::string& scaling, int lead_lag = 0, std::vector<float> first = random_block(64, 2))
      : s({first, random_block(64, 3)}, "C3{Enter}2{Enter}{Enter}") {
    s.p.settings.spectral_scaling = scaling;
    s.p.settings.window_span = 5;
    s.p.analysis.lead_lag = lead_lag;
    analyse(s);
  }
  const AnalysisArrays& a() const { return s.p.analysis; }
  SpectralFixture s;
};

TEST(SpectralAnalysis, CrossSpectraSmoothEachSpectrumByPassAndLeaveCoherenceAtMostOne) {
  CrossRun run("SPS");
  const AnalysisArrays& a = run.a();
  EXPECT_EQ(a.cross_spectra_done, 1);
  EXPECT_EQ(a.analysis_kind, AnalysisKind::cross_spectra);
  EXPECT_TRUE(on_options_screen(run.s));
  // Two passes over each of the four spectra, each shown during its pause.
  int panels = 0;
  // Each paused page showing the window text counts once: 4 spectra times 2 passes make 8.
  for (const WatchingHost::Page& page : run.s.host.paused) panels += text_of(page, 12, 28, 24) == "Applying Spectral Window";
  EXPECT_EQ(panels, 8);

  // Slot 1 by the kernels: P(0) := P(1), then two passes.
  std::vector<float> p(33);
  for (size_t k = 0; k <= 32; ++k)
    p[k] = 32 * (a.spectrum_real(1, int(k)) * a.spectrum_real(1, int(k)) + a.spectrum_imag(1, int(k)) * a.spectrum_imag(1, int(k)));
  // Without this step the mean of the block, which sits at k = 0, would be spread into the first
  // estimates by the passes.
  p[0] = p[1];
  const std::vector<float> w = window_weights(3, 5);
  smooth_pass(p, w, 5, false);
  // The second pass works on the output of the first, since p is smoothed in place.
  smooth_pass(p, w, 5, false);
  for (int k = 0; k <= 32; ++k) {
    EXPECT_NEAR(a.smoothed_power(1, k), p[size_t(k)], 1e-3f * p[size_t(k)]) << k;
    // The co-spectrum is m / 2 times a1 a2 + b1 b2, and the quadrature spectrum below uses a1 b2 -
    // b1 a2. Swapping the two series would change the sign of the latter.
    const float co = 32 * (a.spectrum_real(1, k) * a.spectrum_real(2, k) + a.spectrum_imag(1, k) * a.spectrum_imag(2, k));
    const float quad = 32 * (a.spectrum_real(1, k) * a.spectrum_imag(2, k) - a.spectrum_imag(1, k) * a.spectrum_real(2, k));
    if (k > 0) {
      // The stored value is the sum of the squares, without a root taken. The smoothed cross power
      // below is built the same way from the smoothed spectra.
      EXPECT_NEAR(a.raw_cross_amplitude(k), co * co + quad * quad, 1e-3f * (co * co + quad * quad)) << k;
    }
    EXPECT_GE(a.root_coherence(k), 0) << k;
    // All four spectra are smoothed with the same weights, which keeps the cross power within the
    // product of the two powers. The extra 0.0001 allows for single-precision rounding.
    EXPECT_LE(a.root_coherence(k), 1.0001f) << k;
    EXPECT_NEAR(a.smoothed_cross_power(k), a.co_spectrum(0, k) * a.co_spectrum(0, k) + a.quad_spectrum(0, k) * a.quad_spectrum(0, k),
                1e-3f * a.smoothed_cross_power(k))
        << k;
  }
  // The cross listing's last line, during the pause after it.
  const auto* listed = run.s.paused_with(9, 4, " Index 32 ");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(text_of(*listed, 9, 33, 15), " CROSS SPECTRA ");
  EXPECT_EQ(attr_of(*listed, 9, 33), 14);
  EXPECT_EQ(text_of(*listed, 11, 12, 62), "Co            Quad         CrossAmpl      \xFB Coher        Phase");
  EXPECT_EQ(text_of(*listed, 13, 47, 14), picture_field("#########.####", number_text(a.root_coherence(32))));
}

// Only "BMD" halves: a scaling no prompt would store leaves the estimates as "SPS" does.
TEST(SpectralAnalysis, AnyOtherScalingLeavesTheEstimatesAsComputed) {
  // Both runs do the same arithmetic on the same blocks, so the comparison can be exact.
  CrossRun sps("SPS"), other("XYZ");
  for (int k = 0; k <= 32; ++k) {
    for (const int slot : {1, 2}) EXPECT_EQ(other.a().smoothed_power(slot, k), sps.a().smoothed_power(slot, k)) << k;
    EXPECT_EQ(other.a().co_spectrum(0, k), sps.a().co_spectrum(0, k)) << k;
    EXPECT_EQ(other.a().quad_spectrum(0, k), sps.a().quad_spectrum(0, k)) << k;
  }
}

TEST(SpectralAnalysis, BmdHalvesTheEstimatesAndKeepsTheCoherence) {
  CrossRun sps("SPS"), bmd("BMD");
  for (int k = 0; k <= 32; ++k) {
    // The raw power is left alone; the halving applies to the smoothed estimates.
    EXPECT_FLOAT_EQ(bmd.a().raw_power(1, k), sps.a().raw_power(1, k)) << k;
    for (const int slot : {1, 2}) EXPECT_FLOAT_EQ(bmd.a().smoothed_power(slot, k), 0.5f * sps.a().smoothed_power(slot, k)) << k;
    EXPECT_FLOAT_EQ(bmd.a().co_spectrum(0, k), 0.5f * sps.a().co_spectrum(0, k)) << k;
    EXPECT_FLOAT_EQ(bmd.a().quad_spectrum(0, k), 0.5f * sps.a().quad_spectrum(0, k)) << k;
    // The factor cancels: the squared cross spectrum and the product of the two powers both shrink
    // to a quarter. The phase depends on the ratio of quadrature to co-spectrum, where it cancels
    // too.
    EXPECT_FLOAT_EQ(bmd.a().root_coherence(k), sps.a().root_coherence(k)) << k;
    EXPECT_FLOAT_EQ(bmd.a().cross_phase(k), sps.a().cross_phase(k)) << k;
  }
}

struct LagCase {
  const char* name;
  int lag;
  std::vector<float> input;  // what the first series' transform is taken of
};
void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

// Each case pairs a lag with the input the first series should have after the shift.
class LeadLag : public testing::TestWithParam<LagCase> {};

TEST_P(LeadLag, ShiftsTheFirstSeriesOnlyWithZerosOutsideTheBlock) {
  const LagCase& c = GetParam();
  std::vector<float> first(64);
  // Each value equals its point number, so a shift by one point too many or too few would show in
  // the coefficients.
  std::iota(first.begin(), first.end(), 1.0f);
  CrossRun run("SPS", c.lag, first);
  std::vector<float> expected = c.input;
  // The second series is transformed as loaded, because the lag must not touch it.
  const Coefficients one = kernel_transform(expected, 64), two = kernel_transform(random_block(64, 3), 64);
  for (int k = 0; k <= 32; ++k) {
    EXPECT_FLOAT_EQ(run.a().spectrum_real(1, k), one.a[size_t(k)]) << k;
    EXPECT_FLOAT_EQ(run.a().spectrum_imag(1, k), one.b[size_t(k)]) << k;
    EXPECT_FLOAT_EQ(run.a().spectrum_real(2, k), two.a[size_t(k)]) << k;
  }
  const auto* panel = run.s.paused_with(13, 33, "* Calculating *");
  ASSERT_NE(panel, nullptr);
  // Eight columns are compared. The text for a lag of 2 has no minus sign, so its last column
  // shows the frame character behind it.
  EXPECT_EQ(text_of(*panel, 15, 70, 8), c.lag < 0 ? " Lag -2 " : " Lag 2 \xCD");
}

// Point w takes the value of point w + lag, or 0 where that lies outside the block. A lag of 2
// gives 3, 4, ..., 64, 0, 0, and a lag of -2 gives 0, 0, 1, ..., 62.
std::vector<float> shifted(int lag) {
  std::vector<float> v(64, 0);
  for (int w = 1; w <= 64; ++w)
    if (w + lag >= 1 && w + lag <= 64) v[size_t(w - 1)] = static_cast<float>(w + lag);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Lags, LeadLag,
                         testing::Values(LagCase{"two_later_zeroes_the_last_two", 2, shifted(2)},
                                         LagCase{"two_earlier_zeroes_the_first_two", -2, shifted(-2)}),
                         CaseName());

// The expected inputs of the lag cases come from shifted(), so its direction and its zeros are
// checked here on their own.
TEST(SpectralAnalysis, LeadLagShiftsAsNamed) {
  EXPECT_EQ(shifted(2)[61], 64);
  EXPECT_EQ(shifted(2)[62], 0);
  EXPECT_EQ(shifted(2)[63], 0);
  EXPECT_EQ(shifted(-2)[0], 0);
  EXPECT_EQ(shifted(-2)[1], 0);
  EXPECT_EQ(shifted(-2)[2], 1);
}

struct StopCase {
  const char* name;
  const char* keys;
  long poll;  // polls of a block of 8: 7 groups and 8 reorderings, then 5 listed lines, per slot
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Each case presses End at one poll, which places the stop in a given stage of the computation.
class EndDuringTheComputation : public testing::TestWithParam<StopCase> {};

TEST_P(EndDuringTheComputation, StartsAgainFromTheKindChoice) {
  const StopCase& c = GetParam();
  SpectralFixture s({random_block(8, 4), random_block(8, 5)}, c.keys);
  s.host.end_at_poll = c.poll;
  EXPECT_EQ(analyse(s), Entry::spectral_analysis);
  // The count stands at the poll that saw End, so the computation did not go on after it.
  EXPECT_EQ(s.host.polls, c.poll);
  // With both flags at 0 the next entry cannot go to the options over incomplete results.
  EXPECT_EQ(s.p.analysis.auto_spectra_done, 0);
  EXPECT_EQ(s.p.analysis.cross_spectra_done, 0);
  // The keys are used up, so the second run waits at its first question. That this is the kind
  // choice shows that nothing of the stopped run is kept.
  EXPECT_EQ(analyse(s), std::nullopt);
  EXPECT_EQ(s.text(9, 20, 41), " Select Auto- or Cross-Spectral Analysis ");
}

// One slot takes 7 + 8 + 5 = 20 polls, so 12 falls in the reordering (8 to 15) and 17 in the
// listing (16 to 20). With two slots, 30 lies in the second one (21 to 40) and 43 in the cross
// listing after both.
INSTANTIATE_TEST_SUITE_P(Points, EndDuringTheComputation,
                         testing::Values(StopCase{"first_group", "A1{Enter}", 1}, StopCase{"last_group", "A1{Enter}", 7},
                                         StopCase{"reordering", "A1{Enter}", 12}, StopCase{"listing", "A1{Enter}", 17},
                                         StopCase{"second_slot", "C{Enter}{Enter}", 30},
                                         StopCase{"cross_listing", "C{Enter}{Enter}", 43}),
                         CaseName());

TEST(SpectralAnalysis, ZeroSecondSeriesIsADivisionByZeroForTheAnalysisHandler) {
  // A constant level fails just as zeros do. Its power sits at k = 0 alone, and P(0) := P(1)
  // replaces that with 0, so there is nothing left to divide by.
  for (const float level : {0.0f, 2.5f}) {
    // The final x is not read by the analysis, which fails first; it answers the notice that
    // handle_error shows further down.
    SpectralFixture s({random_block(16, 6), std::vector<float>(16, level)}, "C{Enter}{Enter}x");
    EXPECT_EQ(error_of([&] { spectral_analysis(s.p); }), err::division_by_zero) << level;
    // The analysis has to install its handler and mark itself as the origin before it computes,
    // since both are read when the error arrives.
    EXPECT_EQ(s.p.errors.error_handler_in_force, Handler::analysis);
    EXPECT_EQ(s.p.errors.graph_or_analysis, ErrorOrigin::analysis);
    EXPECT_EQ(s.p.analysis.cross_spectra_done, 0);
    // Starts at a value other than the expected one, so the comparison shows that the handler
    // returned.
    Entry next = Entry::exit;
    EXPECT_TRUE(s.run([&] { next = handle_error(s.p, err::division_by_zero); }));
    EXPECT_EQ(next, Entry::analysis_menu);
    EXPECT_EQ(s.text(12, 30, 20), "   Division by Zero.");
  }
}

TEST(SpectralAnalysis, ConstantAndTinyBlocksGiveAutoSpectraWithoutFault) {
  for (const std::vector<float>& block : {std::vector<float>(16, 7.0f), std::vector<float>{5}, std::vector<float>{5, -1}}) {
    SpectralFixture s({block}, "{Enter}");
    analyse(s);
    EXPECT_TRUE(on_options_screen(s)) << block.size();
    EXPECT_EQ(s.p.analysis.auto_spectra_done, 1);
  }
  SpectralFixture constant({std::vector<float>(16, 7.0f)}, "{Enter}");
  analyse(constant);
  // a(0) is twice the mean: 2 / 16 * (16 * 7) = 14. The power below is 8 * 14² = 8 * 196.
  EXPECT_FLOAT_EQ(constant.p.analysis.spectrum_real(1, 0), 14);
  EXPECT_FLOAT_EQ(constant.p.analysis.raw_power(1, 0), 8 * 196);
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(constant.p.analysis.raw_power(1, k), 0, 1e-9) << k;
  SpectralFixture one_point({std::vector<float>{5}, std::vector<float>{2}}, "C{Enter}{Enter}");
  analyse(one_point);
  EXPECT_EQ(one_point.p.analysis.cross_spectra_done, 1);
  // Each point is padded to two, giving coefficients 5 and 2 at k = 1. The powers are 25 and 4 and
  // the co-spectrum is 10, so the ratio is 10 / √100 = 1.
  EXPECT_FLOAT_EQ(one_point.p.analysis.root_coherence(1), 1);
}

TEST(SpectralAnalysis, ASpanBelowThreeFromTheParameterFileIsHeldAtThree) {
  // A span of 1 is held at 3 when the dialogue starts, which a block of 3 points is too short
  // for: Hanning is refused and the raw periodograms follow.
  SpectralFixture s({{5, -1, 2}}, "37");
  s.p.settings.window_span = 1;
  analyse(s);
  EXPECT_EQ(s.p.settings.window_span, 3);
  // A span may be at most a third of the points, which for 3 points is 1 and below the least span
  // of 3. The key 3 is therefore refused and the 7 after it is taken.
  EXPECT_EQ(s.p.settings.window_kind, 7);
  EXPECT_EQ(s.p.analysis.auto_spectra_done, 1);
  EXPECT_TRUE(on_options_screen(s));
  for (const int k : {1, 2}) EXPECT_FLOAT_EQ(s.p.analysis.smoothed_power(1, k), s.p.analysis.raw_power(1, k)) << k;
}

TEST(SpectralAnalysis, OneFileAsksNoKindAndEndInTheDialogueReturnsToTheMenu) {
  SpectralFixture s({random_block(16, 7)}, "{End}");
  // One file leaves no second series to choose, so an old number must be cleared and not carried
  // into the results.
  s.p.analysis.second_series = 2;  // left from another file set
  EXPECT_EQ(analyse(s), Entry::analysis_menu);
  EXPECT_EQ(s.p.analysis.analysis_kind, AnalysisKind::auto_spectra);
  EXPECT_EQ(s.p.analysis.first_series, 1);
  EXPECT_EQ(s.p.analysis.second_series, 0);
  EXPECT_EQ(s.text(1, 27, 28), " TRACEVUE Spectral Analysis ");
  EXPECT_EQ(s.attr(1, 27), 14);
  EXPECT_EQ(s.text(25, 65, 6), "   End");
}

struct KindKey {
  const char* name;
  const char* keys;
  std::optional<Entry> next;
  std::optional<int> tones;  // nothing: the help screens' sweep
};
void PrintTo(const KindKey& c, std::ostream* os) { *os << c.name; }

// Each case gives the keys, the entry returned, or nothing if the analysis still waits, and the
// tones expected.
class KindChoice : public testing::TestWithParam<KindKey> {};

TEST_P(KindChoice, Keys) {
  const KindKey& c = GetParam();
  SpectralFixture s({random_block(16, 8), random_block(16, 9)}, c.keys);
  EXPECT_EQ(analyse(s), c.next);
  // The number of tones is left unchecked where the help screens sound their own.
  if (c.tones) {
    EXPECT_EQ(s.host.tones, *c.tones);
  }
}

// Of the ignored keys x, Enter and 5 sound, while F1 and Up stay silent, which makes 3 tones. End
// in the dialogue depends on the way there: after a file was selected it goes back to the kind
// choice, and with no selection made it leaves for the menu.
INSTANTIATE_TEST_SUITE_P(
    Keys, KindChoice,
    testing::Values(KindKey{"end_returns_to_the_menu", "{End}", Entry::analysis_menu, 0},
                    KindKey{"other_keys_beep_extended_keys_do_not", "x{Enter}{F1}{Up}5{End}", Entry::analysis_menu, 3},
                    KindKey{"help_then_the_analysis_again", "h{End}", Entry::spectral_analysis, std::nullopt},
                    KindKey{"end_in_the_dialogue_of_two_files", "C{End}", Entry::analysis_menu, 0},
                    KindKey{"end_in_the_selection", "A{End}", Entry::analysis_menu, 0},
                    KindKey{"end_in_the_dialogue_after_the_selection", "A2{End}", Entry::spectral_analysis, 0}),
    CaseName());

TEST(SpectralAnalysis, HelpStartsFromHelpScreenSeven) {
  SpectralFixture s({random_block(16, 8), random_block(16, 9)}, "H");
  analyse(s);
  // The keys run out inside the help screens, so the page still shows where they were opened.
  EXPECT_EQ(s.p.menu.help_page, 7);
}

TEST(SpectralAnalysis, CrossSpectraOfThreeFilesAskForBothSeries) {
  // The picks count in the order of the keys: 3 becomes the first series and 2 the second.
  SpectralFixture s({random_block(16, 10), random_block(16, 11), random_block(16, 12)}, "C32{Enter}{Enter}");
  analyse(s);
  EXPECT_EQ(s.p.analysis.first_series, 3);
  EXPECT_EQ(s.p.analysis.second_series, 2);
  EXPECT_EQ(s.p.analysis.cross_spectra_done, 1);
  // File 3 was made with seed 12. Its transform in slot 1 shows that the data follow the picks and
  // not the file order.
  const Coefficients third = kernel_transform(random_block(16, 12), 16);
  EXPECT_FLOAT_EQ(s.p.analysis.spectrum_real(1, 3), third.a[3]);
}

TEST(SpectralAnalysis, ResultsPresentGoStraightToTheOptions) {
  SpectralFixture s({random_block(16, 13), random_block(16, 14)});
  s.p.analysis.analysis_kind = AnalysisKind::cross_spectra;
  // The flag of the kind in force is enough to skip the dialogue; no coefficients exist here.
  s.p.analysis.cross_spectra_done = 1;
  analyse(s);
  EXPECT_TRUE(on_options_screen(s));
  // The row of the kind choice is blank, so that question was not put either.
  EXPECT_EQ(s.text(9, 20, 41), std::string(41, ' '));
  // The transform polls the keyboard as it works, so a count of 0 shows that nothing was computed.
  EXPECT_EQ(s.host.polls, 0);
}

}  // namespace
}  // namespace tv::test
