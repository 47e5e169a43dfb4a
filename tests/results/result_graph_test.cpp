// The result graphs: correlograms and the ring of spectral graphs as the screen shows them, the
// scale, the cursor read-out and the transforms of the graph on screen.
#include "results/result_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "results/result_graph_parts.hpp"
#include "support/error_of.hpp"
#include "support/named_case.hpp"
#include "support/png_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// The 350-line geometry of the colour display modes.
constexpr int y0 = 246, top = 46, zero = 146;

// Results of one analysis over a block of block_length points of two files, shown with keys.
struct ResultGraphOf {
  // Sets up everything but the results themselves: correlations() or spectra() has to fill the
  // arrays before show(). Window kind 3, span 5, two passes and lag -3 are what the description at
  // the top right of a smoothed spectrum spells out.
  ResultGraphOf(AnalysisKind kind, int block_length, const std::string& keys = "", int display_mode = 3) : m(keys) {
    Program& p = *m.p;
    p.settings.display_mode = display_mode;
    p.settings.window_kind = 3;
    p.settings.window_span = 5;
    p.settings.window_passes = 2;
    p.settings.printer_type = "EPS";
    p.store.file_count = 2;
    p.store.file_names.dim(0, 6);
    p.store.file_names(1) = "EEG.DAT";
    p.store.file_names(2) = "EMG.DAT";
    p.graph.window_start = 1;
    // The window runs from point 1, so its length is block_length, the n of the confidence lines
    // unless a test sets analysed_points.
    p.graph.window_end = block_length;
    AnalysisArrays& a = p.analysis;
    a.analysis_kind = kind;
    a.first_series = 1;
    a.second_series = 2;
    a.lead_lag = -3;
  }
  // r(first), r(first + 1), ...
  void correlations(int first, const std::vector<float>& r) {
    Array1<float>& v = m.p->analysis.result_vector;
    // Both bounds are inclusive: nine values from -4 give the lags -4 .. 4.
    v.dim(first, first + static_cast<int>(r.size()) - 1);
    for (size_t i = 0; i < r.size(); ++i) v(first + static_cast<int>(i)) = r[i];
  }
  // Spectral arrays of transform size fft_size with unit smoothed powers; raw_power(1, i) =
  // raw[i].
  void spectra(int fft_size, const std::vector<float>& raw = {}) {
    AnalysisArrays& a = m.p->analysis;
    a.fft_size = fft_size;
    // The graphs show the indices 0 .. h, and the arrays hold one more: a transform of 16 gives h
    // = 8 and the bounds 0 .. 9.
    const int h = fft_size / 2;
    for (Array2<float>* s : {&a.spectrum_real, &a.spectrum_imag}) s->dim(0, 2, 0, fft_size);
    for (Array2<float>* s : {&a.raw_power, &a.smoothed_power, &a.spectrum_phase}) s->dim(0, 2, 0, h + 1);
    for (Array2<float>* s : {&a.co_spectrum, &a.quad_spectrum}) s->dim(0, 0, 0, h + 1);
    for (Array1<float>* s : {&a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence, &a.cross_phase})
      s->dim(0, h + 1);
    // The gain graphs divide by a series' smoothed power, so ones keep the divisor from being zero
    // and leave the quotient easy to foresee.
    for (int i = 0; i <= h + 1; ++i) a.smoothed_power(1, i) = a.smoothed_power(2, i) = 1;
    // raw may be shorter than the array, the rest counting as zero in the tests, but must not hold
    // more than h + 2 values.
    for (size_t i = 0; i < raw.size(); ++i) a.raw_power(1, static_cast<int>(i)) = raw[i];
  }
  // False when the keys ran out while the graph waited for more.
  bool show() {
    return m.run([&] { show_result_graph(*m.p); });
  }
  int pixel(int x, int y) const { return m.con->get_pixel(x, y); }
  std::string cells(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length; ++c) {
      // A cell that gives a negative code becomes "?", so that the string keeps one character per
      // cell and columns can be counted in it.
      const int ch = m.con->gfx().read_cell(row, c).ch;
      s += ch < 0 ? '?' : static_cast<char>(ch);
    }
    return s;
  }
  int colour_at(int row, int col) const { return m.con->gfx().read_cell(row, col).colour; }
  // The read-out's frequency, period and value fields.
  std::string frequency() const { return cells(21, 21, 6); }
  std::string period() const { return cells(21, 38, 9); }
  std::string value() const { return cells(21, 60, 11); }
  // The whole picture, for tests that show a key did nothing by comparing two runs.
  std::vector<uint8_t> screen() const { return m.con->gfx().pixels(); }
  TestMachine m;
};

// The plot starts at x = 67 and is 512 pixels wide, so eight steps are 64 pixels each and bar 8
// stands at 579.
int bar_x(int k) { return 67 + 64 * k; }  // eight bars of a range ending at 8

// ----- pure pieces

struct ScaleCase {
  std::string name;
  float largest, top;
};
class ScaleTop : public testing::TestWithParam<ScaleCase> {};
// A largest value that is itself a rung moves up to the next one, which leaves room above the
// highest bar: 0.5 gives 0.75, 7.5 gives 10 and a million gives 2.5 million. Zero and negative
// values get the lowest rung.
TEST_P(ScaleTop, IsTheFirstRungAboveTheLargest) { EXPECT_FLOAT_EQ(scale_top(GetParam().largest), GetParam().top); }
INSTANTIATE_TEST_SUITE_P(Cases, ScaleTop,
                         testing::Values(ScaleCase{"half_to_three_quarters", 0.5f, 0.75f},
                                         ScaleCase{"three_to_five", 3, 5},
                                         ScaleCase{"a_rung_moves_up", 0.00025f, 0.0005f},
                                         ScaleCase{"one_to_two_and_a_half", 1, 2.5f},
                                         ScaleCase{"zero_to_the_lowest_rung", 0, 0.000025f},
                                         ScaleCase{"negative_to_the_lowest_rung", -4, 0.000025f},
                                         ScaleCase{"seven_and_a_half_to_ten", 7.5f, 10},
                                         ScaleCase{"a_million", 999999, 1e6f},
                                         ScaleCase{"past_a_million", 1e6f, 2.5e6f}),
                         CaseName{});

TEST(ResultGraphPieces, BarsPastFiveHundredAndTwelveShareTheSameWidth) {
  EXPECT_EQ(bar_column(8, 8, false), 67 + 512);
  // With the last argument true the range has twice as many steps as the second argument says:
  // position 4 of 2 x 4 is half of 512 pixels.
  EXPECT_EQ(bar_column(4, 4, true), 67 + 256);  // the cross-correlation's lag 0 at the centre
  EXPECT_EQ(bar_column(1024, 1024, false), 67 + 512);
  // 3 x 512 / 1024 is 1.5 pixels, and the fraction is dropped: column 67 + 1.
  EXPECT_EQ(bar_column(3, 1024, false), 68);
  // Position 2048 of 2 x 1024 steps is the last one, so a doubled range ends at the same column as
  // a single one.
  EXPECT_EQ(bar_column(2048, 1024, true), 67 + 512);
  EXPECT_EQ(bar_column(0, 0, true), 67);  // a one-point cross-correlation: one bar, no step
}

TEST(ResultGraphPieces, RawPeriodogramsPutRawBeforeEveryTitleOnce) {
  EXPECT_EQ(spectral_title(2, false), "Auto Power Spectrum");
  EXPECT_EQ(spectral_title(2, true), "Raw Auto Power Spectrum");
  EXPECT_EQ(spectral_title(5, true), "Raw Auto Amplitude Spectrum");
  // The title of graph 11 has "Raw" of its own, with or without raw periodograms; the flag must
  // not add a second one.
  EXPECT_EQ(spectral_title(11, false), "Raw Cross Amplitude Spectrum");
  // \xFB is the square root sign of code page 437. The blank after it also ends the escape: the C
  // of Coherence is a hex digit and would be read as part of the number if it followed directly.
  EXPECT_EQ(spectral_title(17, true), "Raw \xFB Coherence Spectrum");
}

// ----- geometry and frame

struct GeometryCase {
  std::string name;
  int display_mode, height, base;
};
class ResultGraphGeometry : public testing::TestWithParam<GeometryCase> {};
TEST_P(ResultGraphGeometry, FrameStandsOnTheScreenOfTheMode) {
  const GeometryCase& c = GetParam();
  ResultGraphOf g(AnalysisKind::autocorrelation, 8, "", c.display_mode);
  g.correlations(0, std::vector<float>(9, 0));
  // With no key scripted the run stops while the graph waits, so show() gives false and leaves the
  // finished graph on the screen. Many tests here read it that way and ignore the result.
  g.show();
  // ys is the number of pixels per unit of a plot 100 units high: 100 rows on a 200-line screen,
  // 200 rows on a 350-line one, where base 246 puts the top at row 46.
  const int ys = c.height == 200 ? 1 : 2;
  EXPECT_EQ(g.m.con->gfx().height(), c.height);
  EXPECT_NE(g.pixel(52, c.base), 0);
  EXPECT_NE(g.pixel(52, c.base - 100 * ys), 0);
  EXPECT_EQ(g.pixel(52, c.base + 1), 0);
  // Eleven ticks, ten units apart: on 350 lines rows 246, 226 and so on up to 46. The check after
  // the loop looks half way between two of them, at row 236.
  for (int k = 0; k <= 10; ++k) EXPECT_NE(g.pixel(54, c.base - 10 * k * ys), 0) << "tick " << k;
  EXPECT_EQ(g.pixel(54, c.base - 5 * ys), 0);
  EXPECT_NE(g.pixel(54, c.base - 100 * ys - 1), 0);
}
INSTANTIATE_TEST_SUITE_P(Modes, ResultGraphGeometry,
                         testing::Values(GeometryCase{"mode_0_on_200_lines", 0, 200, 133},
                                         GeometryCase{"mode_1_on_350_lines", 1, 350, 246},
                                         GeometryCase{"mode_2_on_350_lines", 2, 350, 246},
                                         GeometryCase{"mode_3_on_350_lines", 3, 350, 246}),
                         CaseName{});

// ----- correlograms

TEST(ResultGraph, KindsWithoutAGraphReturnAtOnceInTextMode) {
  for (const AnalysisKind kind : {AnalysisKind::block_values, AnalysisKind::moments, AnalysisKind::statistics,
                                  static_cast<AnalysisKind>(7)}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ResultGraphOf g(kind, 8);
    // Values that could be drawn are there, so it is the kind alone that keeps the graph away.
    g.correlations(0, std::vector<float>(9, 0.5f));
    EXPECT_TRUE(g.show());  // a graph would wait for its keys
    EXPECT_FALSE(g.m.con->graphics_mode());
  }
}

TEST(Correlogram, AutoCorrelationBarsLinesAndLabels) {
  ResultGraphOf g(AnalysisKind::autocorrelation, 8);
  // One value for each lag 0 .. 8, with 2 and -2 beyond the scale of -1 to 1.
  g.correlations(0, {1, 0.5f, -0.5f, 0, 0, 2, -2, 0, 0});
  g.show();
  EXPECT_EQ(g.cells(3, 33, 16), "Auto-Correlation");
  EXPECT_EQ(g.colour_at(3, 33), 12);
  EXPECT_EQ(g.cells(4, 1, 3), "1.0");
  EXPECT_EQ(g.cells(11, 6, 1), "0");
  EXPECT_EQ(g.cells(18, 3, 4), "-1.0");
  EXPECT_EQ(g.colour_at(18, 3), 2);
  EXPECT_EQ(g.cells(19, 7, 2), " 0");
  EXPECT_EQ(g.cells(19, 74, 1), "8");
  EXPECT_EQ(g.colour_at(19, 74), 14);
  // Bars from the zero line: 1 reaches the top exactly, 0.5 and -0.5 half way, 2 and -2 are cut.
  EXPECT_EQ(g.pixel(bar_x(0), top), 10);
  // The zero line is at row 146 with 100 rows either way, so 0.5 ends at 146 - 50 = 96 and nothing
  // is drawn a row higher.
  EXPECT_EQ(g.pixel(bar_x(1), 96), 10);
  EXPECT_EQ(g.pixel(bar_x(1), 95), 0);
  EXPECT_EQ(g.pixel(bar_x(2), 196), 10);
  EXPECT_EQ(g.pixel(bar_x(2), 197), 0);
  // A bar that is cut changes from colour 10 to 12; the bar of exactly 1 reaches the same row in
  // colour 10, so the colour tells the two apart.
  EXPECT_EQ(g.pixel(bar_x(5), top), 12);
  EXPECT_EQ(g.pixel(bar_x(5), top - 1), 0);
  EXPECT_EQ(g.pixel(bar_x(6), y0), 12);
  EXPECT_EQ(g.pixel(bar_x(6), y0 + 1), 0);
  // Confidence lines at 146 -+ 2 / sqrt(8) x 100 = 70.7, from the first bar on.
  EXPECT_EQ(g.pixel(100, 75), 6);
  // 146 - 70.7 and 146 + 70.7 are rounded to rows 75 and 217.
  EXPECT_EQ(g.pixel(100, 217), 6);
  EXPECT_EQ(g.pixel(66, 75), 0);
  // The dotted centre line, every 10 pixels both ways (the bar of lag 4 is only its zero dot).
  for (int j = 1; j <= 9; ++j) {
    // Column 323 is 67 + 256, the middle of the plot. The loop stops at 90 rows from the zero
    // line; the row at 100 is checked below to be empty.
    EXPECT_NE(g.pixel(323, zero - 10 * j), 0) << j;
    EXPECT_NE(g.pixel(323, zero + 10 * j), 0) << j;
  }
  EXPECT_EQ(g.pixel(323, zero - 5), 0);
  EXPECT_EQ(g.pixel(323, zero - 100), 0);
  EXPECT_EQ(g.cells(25, 68, 13), "End to Return");
  EXPECT_EQ(g.colour_at(25, 68), 10);
}

// A correlogram of a file holding 4 of the block's 8 points: lags 0 .. 4, and the confidence
// lines of 4 points (146 -+ 2 / sqrt(4) x 100), not the block's at 75 and 217.
TEST(Correlogram, OfAShortFileEndsAtItsLastLag) {
  ResultGraphOf g(AnalysisKind::autocorrelation, 8);
  // analysed_points takes the place of the window's 8 points, both for the last lag and for the n
  // of the confidence lines.
  g.m.p->analysis.analysed_points = 4;
  g.correlations(0, {1, 0.5f, -0.5f, 0.25f, 0, 0});
  g.show();
  EXPECT_EQ(g.cells(19, 74, 1), "4");
  // With 4 points the lines lie 100 rows from the zero line, on the edge rows 46 and 246, so the
  // test looks for the absence of the block's lines instead.
  EXPECT_EQ(g.pixel(100, 75), 0);
  EXPECT_EQ(g.pixel(100, 217), 0);
}

TEST(Correlogram, CrossCorrelationCentresLagZeroAndReadsNegativeLags) {
  // The first cursor key only shows the cursor on the leftmost bar, so one Right reads the bar of
  // lag -4.
  ResultGraphOf g(AnalysisKind::cross_correlation, 9, "{Right}");
  g.correlations(-4, {0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.4f, 0.3f, 0.2f, 0.1f});
  g.show();
  EXPECT_EQ(g.cells(3, 33, 17), "Cross-Correlation");
  EXPECT_EQ(g.cells(19, 7, 2), "-4");
  EXPECT_EQ(g.cells(19, 74, 1), "4");
  // Lag 0 (0.9) on the centre line, 90 units up from the zero line.
  EXPECT_EQ(g.pixel(323, zero - 90), 10);
  EXPECT_EQ(g.pixel(323, zero - 91), 0);
  // The cursor's first bar is lag -4: -4 / 9 and 9 / -4.
  EXPECT_EQ(g.frequency(), "-.4444");
  EXPECT_EQ(g.period(), "  -2.2500");
  EXPECT_EQ(g.value(), "     0.1000");
}

TEST(Correlogram, LetterKeysDoNothing) {
  ResultGraphOf before(AnalysisKind::autocorrelation, 8), after(AnalysisKind::autocorrelation, 8, "LN+-PQ");
  for (ResultGraphOf* g : {&before, &after}) {
    g->correlations(0, {1, 0.5f, 0.25f, 0, 0, 0, 0, 0, 0});
    g->show();
  }
  // Equal pictures cover the transform, graph-changing and remaining letter keys; the printer file
  // is read as well because a printout would not have to show on the screen.
  EXPECT_EQ(after.screen(), before.screen());
  EXPECT_EQ(after.m.dir.read("TRACEVUE.PRN"), "");
}

TEST(Correlogram, ModeZeroDrawsEverythingInTheForeground) {
  ResultGraphOf g(AnalysisKind::autocorrelation, 8, "", 0);
  g.correlations(0, {1, 0.5f, 0, 0, 0, 0, 0, 0, 0});
  g.show();
  // On 200 lines the base is row 133 and a unit is one pixel: the zero line lies at 83, and 0.5
  // rises 25 rows to 58, which is 133 - 75.
  EXPECT_EQ(g.pixel(bar_x(1), 133 - 75), 1);
  EXPECT_EQ(g.pixel(bar_x(1), 133 - 76), 0);
  EXPECT_EQ(g.cells(3, 33, 16), "Auto-Correlation");
  EXPECT_EQ(g.colour_at(3, 33), 1);
}

TEST(Correlogram, LongBlocksSpreadOverThePlotWidth) {
  // Right shows the cursor at lag 0 and Ctrl+Right moves it ten lags on.
  ResultGraphOf g(AnalysisKind::autocorrelation, 1024, "{Right}{Ctrl+Right}");
  g.correlations(0, std::vector<float>(1025, 0.5f));
  g.show();
  // 1024 lags share 512 pixels, two to a column, so equal values fill the plot without gaps from
  // its start to column 579 and leave the columns after it empty.
  EXPECT_EQ(g.pixel(68, 96), 10);
  EXPECT_EQ(g.pixel(579, 96), 10);
  for (int x = 580; x <= 591; ++x) EXPECT_EQ(g.pixel(x, 96), 0) << x;
  EXPECT_EQ(g.frequency(), "0.0098");  // lag 10 of 1024, at column 72
  // Lag 10 is drawn 10 x 512 / 1024 = 5 columns from the start of the plot.
  EXPECT_EQ(g.pixel(72, 49), 12);
}

// ----- spectra

TEST(Spectrum, FirstGraphScalesFromIndexOneAndColoursItsBars) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16);
  // The scale is taken from index 1 on: the largest there is 0.5, hence the top 0.75.
  g.spectra(16, {0.3f, 0.5f, 0.25f, -0.1f, 0, 0, 0, 0, 0});
  g.show();
  EXPECT_EQ(g.cells(4, 1, 6), "  0.75");
  EXPECT_EQ(g.colour_at(4, 3), 2);
  EXPECT_EQ(g.cells(18, 4, 3), "  0");
  EXPECT_EQ(g.cells(19, 7, 1), "0");
  EXPECT_EQ(g.cells(19, 75, 1), "8");
  // Index 0 in red; 0.5 of 0.75 is 133.3 units of 2 pixels' worth; a negative value is cut.
  EXPECT_EQ(g.pixel(bar_x(0), 166), 4);
  EXPECT_EQ(g.pixel(bar_x(1), 113), 10);
  EXPECT_EQ(g.pixel(bar_x(1), 112), 0);
  EXPECT_EQ(g.pixel(bar_x(2), 179), 10);
  EXPECT_EQ(g.pixel(bar_x(3), y0), 12);
  EXPECT_EQ(g.pixel(bar_x(3), y0 - 1), 0);
  // A value of zero still draws the pixel on the base row, in colour 10; the negative value before
  // it draws the same pixel in 12, the colour of a cut bar.
  EXPECT_EQ(g.pixel(bar_x(4), y0), 10);
  EXPECT_NE(g.pixel(300, y0 + 1), 0);  // the base line under the bars
}

TEST(Spectrum, IndexZeroAboveTheTopIsCutInLightRed) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16);
  // Index 0 has no say in the scale: the 3 at index 1 sets the top to 5 and ends at 246 - 120,
  // while the 9 is cut at the top.
  g.spectra(16, {9, 3, 0, 0, 0, 0, 0, 0, 0});
  g.show();
  EXPECT_EQ(g.cells(4, 1, 6), "  5.00");
  EXPECT_EQ(g.pixel(bar_x(0), top), 12);
  EXPECT_EQ(g.pixel(bar_x(0), top - 1), 0);
  EXPECT_EQ(g.pixel(bar_x(1), y0 - 120), 10);
}

struct LabelCase {
  std::string name;
  float largest;
  std::string label;
};
class SpectrumLabel : public testing::TestWithParam<LabelCase> {};
TEST_P(SpectrumLabel, TopLabelTakesThePictureOfItsSize) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16);
  g.spectra(16, {0, GetParam().largest});
  g.show();
  EXPECT_EQ(g.cells(4, 1, 6), GetParam().label);
}
// The label has six columns and gives up decimals as the number grows: 750.00, 2500.0, 50000. The
// lowest rung, 0.000025, shows as 0.00, and the 7.5 million that 5 million calls for is held at
// 999999.
INSTANTIATE_TEST_SUITE_P(Cases, SpectrumLabel,
                         testing::Values(LabelCase{"small", 0.00001f, "  0.00"}, LabelCase{"hundreds", 600, "750.00"},
                                         LabelCase{"thousands", 1500, "2500.0"},
                                         LabelCase{"ten_thousands", 30000, " 50000"},
                                         LabelCase{"held_at_999999", 5e6f, "999999"}),
                         CaseName{});

TEST(Spectrum, RowsTwoThreeAndTwentyFiveNameTheGraph) {
  ResultGraphOf g(AnalysisKind::cross_spectra, 16);
  g.spectra(16);
  g.show();
  EXPECT_EQ(g.cells(2, 1, 7), "EEG.DAT");
  EXPECT_EQ(g.colour_at(2, 1), 10);
  const std::string description = "Hanning Window (5) * 2 Pass - Lag-3";
  // The description ends at column 80, so its start depends on its length: these 35 characters
  // begin at column 46, which puts the span's 5 at column 62.
  EXPECT_EQ(g.cells(2, 81 - static_cast<int>(description.size()), static_cast<int>(description.size())), description);
  EXPECT_EQ(g.colour_at(2, 62), 14);  // the span
  EXPECT_EQ(g.colour_at(2, 58), 7);
  // Titles are centred about column 41 with a whole-number half: 27 / 2 = 13 gives columns 28 to
  // 54. The title checks below use the same sum.
  EXPECT_EQ(g.cells(3, 41 - 27 / 2, 27), "Raw Auto Amplitude Spectrum");
  EXPECT_EQ(g.cells(25, 33, 14), "Graph 1  of 17");
  EXPECT_EQ(g.colour_at(25, 39), 12);
  EXPECT_EQ(g.cells(23, 22, 20), "(L) Log-10 Transform");
  EXPECT_EQ(g.colour_at(23, 23), 14);
  EXPECT_EQ(g.cells(23, 47, 13), "(N) Normalize");
  EXPECT_EQ(g.cells(24, 1, 14), "(-) Prev Graph");
  EXPECT_EQ(g.cells(25, 1, 14), "(+) Next Graph");
  EXPECT_EQ(g.colour_at(25, 2), 10);
  // \x1B and \x1A are the left and right arrows of code page 437. The fields hold this template
  // until the cursor first moves.
  EXPECT_EQ(g.cells(21, 7, 20), "(\x1B)  Freq:     *    ");
  EXPECT_EQ(g.cells(21, 52, 24), "Value:  000000.0000  (\x1A)");
}

TEST(Spectrum, CrossGraphsNameBothSeries) {
  // Eight steps from graph 1 lead to graph 9, which takes both series and therefore names both in
  // row 2.
  ResultGraphOf g(AnalysisKind::cross_spectra, 16, std::string(8, '+'));
  g.spectra(16);
  g.show();
  EXPECT_EQ(g.cells(25, 33, 14), "Graph 9  of 17");
  EXPECT_EQ(g.cells(2, 1, 18), "EEG.DAT w/ EMG.DAT");
  EXPECT_EQ(g.colour_at(2, 9), 15);
  EXPECT_EQ(g.colour_at(2, 12), 11);
  EXPECT_EQ(g.cells(3, 41 - 11 / 2, 11), "Co Spectrum");
}

TEST(Spectrum, RawPeriodogramsTitlesAndDescription) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "+");
  // Kind 7 replaces the smoothing text by "Raw Periodograms", 16 characters ending at column 80;
  // span and passes stay set but are not shown.
  g.m.p->settings.window_kind = 7;
  g.spectra(16);
  g.show();
  EXPECT_EQ(g.cells(3, 41 - 23 / 2, 23), "Raw Auto Power Spectrum");
  EXPECT_EQ(g.cells(2, 65, 16), "Raw Periodograms");
  EXPECT_EQ(g.cells(2, 64, 1), " ");
}

struct RingCase {
  std::string name;
  AnalysisKind kind;
  std::string keys;
  std::string count, title, top_label;
};
class SpectralRing : public testing::TestWithParam<RingCase> {};
TEST_P(SpectralRing, PlusAndMinusWrapAround) {
  const RingCase& c = GetParam();
  ResultGraphOf g(c.kind, 16, c.keys);
  g.spectra(16);
  g.show();
  // The count is compared over its full 14 columns, so a character left over from a longer count
  // such as "Graph 17 of 17" would be seen.
  EXPECT_EQ(g.cells(25, 33, 14), c.count + std::string(14 - c.count.size(), ' '));
  EXPECT_EQ(g.cells(3, 41 - static_cast<int>(c.title.size()) / 2, static_cast<int>(c.title.size())), c.title);
  EXPECT_EQ(g.cells(4, 1, 6), c.top_label);
}
// There are 4 graphs for one series and 17 for two, so as many pluses come back to the first. The
// top labels follow from spectra(): raw powers of zero give the lowest rung, smoothed powers of
// one give 2.50, while coherence and phase have the fixed tops 1 and pi, which is \xE3 in code
// page 437.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpectralRing,
    testing::Values(RingCase{"auto_minus_from_the_first", AnalysisKind::auto_spectra, "-", "Graph 4  of 4", "Auto Phase Spectrum", "     \xE3"},
                    RingCase{"auto_plus_past_the_last", AnalysisKind::auto_spectra, "++++", "Graph 1  of 4", "Raw Auto Amplitude Spectrum",
                             "  0.00"},
                    RingCase{"cross_minus_from_the_first", AnalysisKind::cross_spectra, "-", "Graph 17 of 17", "\xFB Coherence Spectrum",
                             "  1.00"},
                    RingCase{"cross_plus_past_the_last", AnalysisKind::cross_spectra, std::string(17, '+'), "Graph 1  of 17",
                             "Raw Auto Amplitude Spectrum", "  0.00"},
                    RingCase{"cross_second_series", AnalysisKind::cross_spectra, "+++++", "Graph 6  of 17", "Auto Power Spectrum", "  2.50"}),
    CaseName{});

TEST(Spectrum, SignedGraphsBlankTheTransformsAndDrawAboutTheMiddle) {
  // Minus from the first graph goes round to the last, the phase spectrum, whose scale runs from
  // -pi to pi.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "-");
  g.spectra(16);
  g.m.p->analysis.spectrum_phase(1, 1) = 3.14159f;
  g.m.p->analysis.spectrum_phase(1, 2) = -1.5708f;
  g.show();
  EXPECT_EQ(g.cells(18, 4, 3), " -\xE3");
  EXPECT_EQ(g.cells(11, 6, 1), "0");
  EXPECT_EQ(g.cells(23, 22, 21), std::string(21, ' '));
  EXPECT_EQ(g.cells(23, 47, 15), std::string(15, ' '));
  EXPECT_EQ(g.pixel(bar_x(1), top), 10);  // pi is the full half
  // Half of pi downwards is 50 of the 100 rows below the zero line, so this bar ends at row 196.
  EXPECT_EQ(g.pixel(bar_x(2), zero + 50), 10);
  EXPECT_EQ(g.pixel(bar_x(2), zero + 51), 0);
  EXPECT_EQ(g.pixel(bar_x(0), zero), 10);  // index 0 of a signed graph is not set apart
}

TEST(Spectrum, GainIsTheMagnitudeOverTheSeriesPower) {
  // Fourteen pluses lead to graph 15, and the second Right puts the cursor on index 1.
  ResultGraphOf g(AnalysisKind::cross_spectra, 16, std::string(14, '+') + "{Right}{Right}");
  g.spectra(16);
  // The gain is the square root of this cross power over the series' power: 4 / 2 = 2.
  g.m.p->analysis.smoothed_cross_power(1) = 16;
  g.m.p->analysis.smoothed_power(1, 1) = 2;
  g.show();
  EXPECT_EQ(g.cells(25, 33, 14), "Graph 15 of 17");
  EXPECT_EQ(g.value(), "     2.0000");
}

// ----- cursor

TEST(ResultCursor, FirstMoveShowsTheLeftmostBarEvenForLeft) {
  // Left before the cursor is shown has no bar to leave, so it acts as the first move and shows
  // index 0.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "{Left}");
  g.spectra(16, {0, 8});
  g.show();
  EXPECT_EQ(g.pixel(67, 49), 12);
  EXPECT_EQ(g.pixel(67, 244), 12);
  // The rows next to a dot are free: the cursor is a dotted line, so the bar behind it can still
  // be seen.
  EXPECT_EQ(g.pixel(67, 50), 0);
  EXPECT_EQ(g.frequency(), "0.0000");
  // The period is the transform size over the index; index 0 has none, and its field is left
  // blank.
  EXPECT_EQ(g.period(), std::string(9, ' '));
  EXPECT_EQ(g.value(), "     0.0000");
  EXPECT_EQ(g.colour_at(21, 65), 14);
}

TEST(ResultCursor, MovesByOneAndTenAndStaysNearTheEnds) {
  // The positions are index 0, then 1, 11, 21 and 31. The last Ctrl+Right would need 41.
  ResultGraphOf g(AnalysisKind::auto_spectra, 64, "{Right}{Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}");
  g.spectra(64);
  g.show();
  // Index 31: a further ten would pass the last index 32, so the cursor stays.
  const int x = 67 + 16 * 31;
  EXPECT_EQ(g.pixel(x, 49), 12);
  // The places the cursor has left, the columns of indices 0 and 1, must be clean again.
  EXPECT_EQ(g.pixel(67, 49), 0);
  EXPECT_EQ(g.pixel(67 + 16, 49), 0);
  EXPECT_EQ(g.frequency(), "0.4844");
  // 64 / 31 = 2.0645, as the frequency above is 31 / 64 = 0.4844.
  EXPECT_EQ(g.period(), "   2.0645");
}

TEST(ResultCursor, LeftAtIndexZeroStays) {
  // Right shows the cursor at index 0; after that neither a step of one nor a step of ten may take
  // it below zero.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "{Right}{Left}{Ctrl+Left}");
  g.spectra(16);
  g.show();
  EXPECT_EQ(g.pixel(67, 49), 12);
  EXPECT_EQ(g.frequency(), "0.0000");
}

TEST(ResultCursor, ValuesPastTheRangeReadOutOfRange) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "{Right}{Right}");
  // Written with four decimals, 2000000.0000 takes twelve characters and the value field has
  // eleven.
  g.spectra(16, {0, 2e6f});
  g.show();
  EXPECT_EQ(g.value(), "Out of Rg  ");
  EXPECT_EQ(g.colour_at(21, 60), 12);
}

TEST(ResultCursor, AltCClearsThePlotAreaAndTheNextMoveStartsAgain) {
  // Before Alt+C the cursor is on index 1. If its place were kept, the last Right would show index
  // 2; it shows index 0, as a first move does.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "{Right}{Right}{Alt+C}{Right}");
  g.spectra(16, {0.3f, 0.5f, 0.25f});
  g.show();
  EXPECT_EQ(g.pixel(bar_x(1), 120), 0);
  EXPECT_EQ(g.pixel(bar_x(1), 49), 0);
  EXPECT_EQ(g.pixel(67, 49), 12);
  EXPECT_NE(g.pixel(52, 100), 0);  // the frame stays
  EXPECT_EQ(g.cells(4, 1, 6), "  0.75");
}

// ----- transforms

TEST(SpectrumTransform, LogTakesLog10WithTheOffset) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "L{Right}{Right}");
  // The offset is 1 for the smallest value, here the zeros not listed, and 1 more: 8 becomes
  // log10(10) and 98 becomes log10(100).
  g.spectra(16, {5, 8, 98});
  g.show();
  EXPECT_EQ(g.cells(3, 41 - 34 / 2, 34), "Log-10 Raw Auto Amplitude Spectrum");
  EXPECT_EQ(g.value(), "     1.0000");  // log10(8 + 1 + 1)
  EXPECT_EQ(g.cells(23, 22, 21), std::string(21, ' '));
  EXPECT_EQ(g.cells(23, 47, 13), "(N) Normalize");
  EXPECT_EQ(g.cells(4, 1, 6), "  2.50");  // the largest is now log10(100)
}

TEST(SpectrumTransform, LogOfNegativeValuesLiftsTheSmallestToOne) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "L{Right}{Right}{Right}");
  g.spectra(16, {0, 8, -9});
  // A negative smallest value is lifted by its own size and 1, so no argument of the logarithm
  // falls below 1.
  g.show();
  EXPECT_EQ(g.value(), "     0.0000");  // log10(-9 + 9 + 1)
}

TEST(SpectrumTransform, NormaliseDividesByTheSumAndAfterLogNormalisesTheLogs) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "LN{Right}{Right}");
  g.spectra(16, {5, 8, 98});  // logs 1, 2, then log10(2) for the six zeros
  g.show();
  // The sum starts at index 1: the 5 at index 0 is left out, as it is from the scale. Index 1,
  // whose log is 1, therefore reads 1 / sum.
  const float sum = 1 + 2 + 6 * std::log10(2.0f);
  EXPECT_EQ(g.cells(3, 41 - 45 / 2, 45), "Normalized Log-10 Raw Auto Amplitude Spectrum");
  char want[16];
  std::snprintf(want, sizeof want, "%11.4f", 1 / sum);
  EXPECT_EQ(g.value(), want);
  EXPECT_EQ(g.cells(23, 47, 15), std::string(15, ' '));
}

TEST(SpectrumTransform, LogAfterNormaliseIsRefused) {
  // The second graph gets one L more than the first, so equal screens mean the L had no effect at
  // all.
  ResultGraphOf normalised(AnalysisKind::auto_spectra, 16, "N"), then_log(AnalysisKind::auto_spectra, 16, "NL");
  for (ResultGraphOf* g : {&normalised, &then_log}) {
    g->spectra(16, {5, 8, 2});
    g->show();
  }
  EXPECT_EQ(then_log.screen(), normalised.screen());
  EXPECT_EQ(normalised.cells(3, 41 - 38 / 2, 38), "Normalized Raw Auto Amplitude Spectrum");
}

TEST(SpectrumTransform, GainGraphsOfferNoTransform) {
  // Graph 15 is a gain graph. The second run adds L and N on it, and neither may alter a pixel.
  ResultGraphOf before(AnalysisKind::cross_spectra, 16, std::string(14, '+')), after(AnalysisKind::cross_spectra, 16, std::string(14, '+') + "LN");
  for (ResultGraphOf* g : {&before, &after}) {
    g->spectra(16);
    g->show();
  }
  EXPECT_EQ(after.screen(), before.screen());
}

TEST(SpectrumTransform, NormalisingValuesThatSumToZeroIsADivisionByZero) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "N");
  // The only value that is not zero stands at index 0, which the sum leaves out, so the divisor is
  // zero.
  g.spectra(16, {5});
  EXPECT_EQ(error_of([&] { show_result_graph(*g.m.p); }), err::division_by_zero);
}

TEST(SpectrumTransform, ChangingGraphsDiscardsTheTransform) {
  // Plus and minus lead back to the same graph, which must come up as if L had not been pressed:
  // its own title, the transform offered again and the top 100 for a largest of 98.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "L+-");
  g.spectra(16, {5, 8, 98});
  g.show();
  EXPECT_EQ(g.cells(3, 41 - 27 / 2, 27), "Raw Auto Amplitude Spectrum");
  EXPECT_EQ(g.cells(23, 22, 20), "(L) Log-10 Transform");
  EXPECT_EQ(g.cells(4, 1, 6), "100.00");
}

// ----- printing and leaving

struct PrintCase {
  std::string name;
  int display_mode;
  std::string copy_name;
  // The length is sent as two bytes, low byte first, and the high one is 1 in both sizes: 256 +
  // 144 = 400 and 256 + 94 = 350. The 200-line screen thus prints at twice its height.
  char band_low;  // the low byte of the band length: 400 or 350 rows
};
class ResultGraphPrint : public testing::TestWithParam<PrintCase> {};
TEST_P(ResultGraphPrint, PrintsTheScreenTheGraphIsDrawnOn) {
  const PrintCase& c = GetParam();
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "PY", c.display_mode);
  g.spectra(16, {0, 1});
  g.show();
  const std::string printed = g.m.dir.read("TRACEVUE.PRN");
  EXPECT_NE(printed.find("Screen Copy: " + c.copy_name), std::string::npos);
  EXPECT_NE(printed.find(std::string("\x1BK") + c.band_low + char(1)), std::string::npos);
  // Printing must leave the display mode alone and come back to the waiting graph, which the
  // prompt in row 25 shows.
  EXPECT_EQ(g.m.p->settings.display_mode, c.display_mode);
  EXPECT_EQ(g.cells(25, 68, 13), "End to Return");
}
INSTANTIATE_TEST_SUITE_P(Modes, ResultGraphPrint,
                         testing::Values(PrintCase{"mode_0_as_200_lines", 0, "CGA Graphics (200 X 640)", char(144)},
                                         PrintCase{"mode_1_as_350_lines", 1, "EGA Graphics (350 X 640)", char(94)},
                                         PrintCase{"mode_3_as_350_lines", 3, "EGA Graphics (350 X 640)", char(94)}),
                         CaseName{});

TEST(ResultGraph, EndLeavesOnTheTextScreen) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "{Right}{End}");
  g.spectra(16);
  // True because End makes show_result_graph return; a run that stopped for want of keys would
  // give false.
  EXPECT_TRUE(g.show());
  EXPECT_FALSE(g.m.con->graphics_mode());
}

TEST(ResultGraph, ReadsTheResultsWithoutChangingThem) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "LN{End}");
  g.spectra(16, {5, 8, 98});
  ASSERT_TRUE(g.show());
  // The transforms must work on a copy: L and N were both applied on screen, yet the stored powers
  // are the ones given.
  EXPECT_EQ(g.m.p->analysis.raw_power(1, 1), 8);
  EXPECT_EQ(g.m.p->analysis.raw_power(1, 2), 98);
}

// ----- the tests and intervals beside the estimates

// The colour-6 pixels of row y from x1 to x2.
int band_pixels(const ResultGraphOf& g, int y, int x1, int x2) {
  int n = 0;
  for (int x = x1; x <= x2; ++x) n += g.pixel(x, y) == 6;
  return n;
}

// Parzen, span 5 (weights 1/6, 2/3, 1/6), two passes: nu = 2 / sum c^2 = 5.70925 in the
// interior; for S = 100, [nu S / chi2(nu; 0.975), nu S / chi2(nu; 0.025)] by scipy.stats.chi2.
constexpr double parzen_lower = 40.822790785569175, parzen_upper = 512.5034098714669;

// Call this after the constructor, whose window settings it replaces, and before show(). Two
// passes of the weights amount to 1/36, 2/9, 1/2, 2/9, 1/36; their squares sum to 0.35031, and 2
// over that is the nu of 5.70925. It holds in the interior, which is why the tests read index 10
// and not an index near an end.
void parzen_twice(ResultGraphOf& g) {
  g.m.p->settings.window_kind = 4;
  g.m.p->settings.window_span = 5;
  g.m.p->settings.window_passes = 2;
}

// std::stod skips the blanks before the number but throws on a field that is all blank, so a
// missing read-out fails the test too.
double readout_number(const ResultGraphOf& g, int col, int width) { return std::stod(g.cells(22, col, width)); }

// Auto spectra of M = 64 smoothed so, the smoothed powers 100 but for a 1000 at index 1 (a
// scale top of 2500).
struct FlatParzenSpectrum : ResultGraphOf {
  explicit FlatParzenSpectrum(const std::string& keys) : ResultGraphOf(AnalysisKind::auto_spectra, 64, keys) {
    // The arrays get their bounds here, so this has to come before the powers are filled in over 0
    // .. 33.
    spectra(64);
    parzen_twice(*this);
    AnalysisArrays& a = m.p->analysis;
    for (int i = 0; i <= 33; ++i) a.smoothed_power(1, i) = 100;
    a.smoothed_power(1, 1) = 1000;
  }
};

TEST(ResultGraphTests, TheIntervalKeyDrawsTheBandDottedAndTheReadOutGivesItsBounds) {
  FlatParzenSpectrum g("+I{Right}{Ctrl+Right}");
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(3, 32, 19), "Auto Power Spectrum");
  EXPECT_EQ(g.cells(22, 7, 10), "95% Lower:");
  EXPECT_EQ(g.cells(22, 33, 6), "Upper:");
  EXPECT_NEAR(readout_number(g, 20, 11), parzen_lower, 1e-4);
  EXPECT_NEAR(readout_number(g, 40, 11), parzen_upper, 1e-4);
  // Bars 10 and 11 stand at x = 227 and 243; the bounds at rows 246 - bound * 200 / 2500.
  const int upper_dots = band_pixels(g, 205, 228, 242), lower_dots = band_pixels(g, 243, 228, 242);
  // The upper bound is 512.5 x 0.08 = 41 rows up, at 205, and the lower 3.3 rows, at 243. The 15
  // columns between the two bars would all be lit by a solid line; a dotted one lights about half.
  EXPECT_GE(upper_dots, 5);
  EXPECT_LE(upper_dots, 10);  // dotted, not a solid line
  EXPECT_GE(lower_dots, 5);
  EXPECT_LE(lower_dots, 10);
  // Both neighbours of a bound are the same, so its line is level and keeps to a single row.
  EXPECT_EQ(band_pixels(g, 204, 228, 242) + band_pixels(g, 206, 228, 242), 0);
  EXPECT_EQ(g.cells(24, 22, 16), "(I) 95% Interval");
  EXPECT_EQ(g.colour_at(24, 23), 14);
}

TEST(ResultGraphTests, TheIntervalKeyAgainTakesTheBandAndItsReadOutAway) {
  FlatParzenSpectrum g("+I{Right}I");
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(22, 7, 10), std::string(10, ' '));
  EXPECT_EQ(band_pixels(g, 205, 228, 242), 0);
}

// The log transform takes the bounds with the bars: log10(bound + 1 + 1), the smallest value
// being 100; until the cursor moves again the read-out holds no stale bounds.
TEST(ResultGraphTests, TheBandFollowsTheLogTransform) {
  // L takes the cursor away, so the moves after it start afresh: index 0 and then 10. The lower
  // bound becomes log10(40.82 + 2) = 1.6317.
  FlatParzenSpectrum g("+I{Right}{Ctrl+Right}L{Right}{Ctrl+Right}");
  EXPECT_FALSE(g.show());
  EXPECT_NEAR(readout_number(g, 20, 11), 1.631674967098492, 1e-4);
  EXPECT_NEAR(readout_number(g, 40, 11), 2.711388257394768, 1e-4);

  FlatParzenSpectrum stale("+I{Right}{Ctrl+Right}L");
  EXPECT_FALSE(stale.show());
  EXPECT_EQ(stale.cells(22, 7, 48), std::string(48, ' '));
}

TEST(ResultGraphTests, AMagnitudeGraphsBandIsTheSquareRootOfThePowersBounds) {
  // Two pluses lead to the smoothed amplitude spectrum. The bounds are about 6.39 and 22.64, the
  // roots of those of the power.
  FlatParzenSpectrum g("++I{Right}{Ctrl+Right}");
  EXPECT_FALSE(g.show());
  EXPECT_NEAR(readout_number(g, 20, 11), std::sqrt(parzen_lower), 1e-4);
  EXPECT_NEAR(readout_number(g, 40, 11), std::sqrt(parzen_upper), 1e-4);
}

// A raw ordinate has nu = 2 whatever the window: [2P / chi2(2; 0.975), 2P / chi2(2; 0.025)].
TEST(ResultGraphTests, ARawPeriodogramOrdinatesBandHasTwoDegreesOfFreedom) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "I{Right}{Right}{Right}");
  g.spectra(16, {50, 1, 10, 2, 8, 1, 1, 2, 2});
  // The smoothing is set although a raw graph is shown: if its nu of 5.7 were used, the bounds
  // would be much closer together.
  parzen_twice(g);
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.value(), "    10.0000");
  // With two degrees of freedom the quantile is -2 ln(1 - p), so for P = 10 the lower bound is 20
  // / 7.3778 and the upper 20 / 0.050636.
  EXPECT_NEAR(readout_number(g, 20, 11), 2.7108503068181684, 1e-4);
  EXPECT_NEAR(readout_number(g, 40, 11), 394.9789020520721, 1e-3);
}

TEST(ResultGraphTests, TheCoherenceGraphShowsItsSignificanceLine) {
  ResultGraphOf g(AnalysisKind::cross_spectra, 32, "-I{Right}{Ctrl+Right}");
  g.spectra(32);
  parzen_twice(g);
  // Coherence bars of 0.5 end at row 146, well below the level at row 67, so they add nothing to
  // the pixels counted there.
  for (int i = 0; i <= 17; ++i) g.m.p->analysis.root_coherence(i) = 0.5f;
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(24, 22, 23), "(I) 95% Coherence Level");
  // sqrt(1 - 0.05^(1 / (nu/2 - 1))) for the interior nu 5.70925: 0.895078, at row 246 - 179.0.
  EXPECT_EQ(g.cells(22, 7, 10), "95% Level:");
  EXPECT_NEAR(readout_number(g, 20, 11), 0.8950777787567338, 1e-4);
  // With h = 16 the bars are 32 pixels apart, at 387 and 419 here. A solid line would light all 31
  // columns between them.
  const int dots = band_pixels(g, 67, 388, 418);  // between bars 10 and 11
  EXPECT_GE(dots, 10);
  EXPECT_LE(dots, 20);
}

// H = 8: C(k) = P(1 .. k) / P(1 .. 8) = .05 .2 .3 .7 .75 .8 .9 1, the band k/8 -+ 0.483770
// (1.3581 / (sqrt 7 + 0.12 + 0.11 / sqrt 7)).
TEST(ResultGraphTests, TheCumulativePeriodogramKeyShowsItWithItsBand) {
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "C{Right}{Right}{Right}");
  // Index 0 is left out of the sums again: the others add up to 20, so bar 2 stands at (1 + 3) /
  // 20 = 0.2.
  g.spectra(16, {50, 1, 3, 2, 8, 1, 1, 2, 2});
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(3, 30, 22), "Cumulative Periodogram");
  EXPECT_EQ(g.cells(4, 1, 6), "  1.00");
  EXPECT_EQ(g.value(), "     0.2000");
  // The band is centred on k/8, which is 0.25 at k = 2. Its lower bound is negative there, and the
  // read-out gives it as it is although the plot starts at 0.
  EXPECT_NEAR(readout_number(g, 20, 11), 0.25 - 0.4837697229409152, 1e-4);
  EXPECT_NEAR(readout_number(g, 40, 11), 0.25 + 0.4837697229409152, 1e-4);
  // The upper line from bar 2 (x 195, row 99) to bar 3 (x 259, row 74), dotted.
  int dots = 0;
  // The line climbs 25 rows over these 63 columns, so its dots are gathered over the rows it
  // crosses; a dotted line lights about half the columns.
  for (int y = 74; y <= 99; ++y) dots += band_pixels(g, y, 196, 258);
  EXPECT_GE(dots, 24);
  EXPECT_LE(dots, 40);
  EXPECT_EQ(g.cells(23, 22, 21), std::string(21, ' '));  // no transforms of it
}

TEST(ResultGraphTests, TheCumulativePeriodogramKeyAgainBringsTheSpectrumBack) {
  // The two moves after the second C reach index 1, whose raw power is 1; the cumulative value
  // there would be 0.05.
  ResultGraphOf g(AnalysisKind::auto_spectra, 16, "CC{Right}{Right}");
  g.spectra(16, {50, 1, 3, 2, 8, 1, 1, 2, 2});
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(3, 28, 27), "Raw Auto Amplitude Spectrum");
  EXPECT_EQ(g.value(), "     1.0000");
  EXPECT_EQ(g.cells(23, 22, 20), "(L) Log-10 Transform");
}

// Q(k) = n (n + 2) sum r(j)^2 / (n - j) over n = 16 points and its chi-square p-value.
TEST(ResultGraphTests, TheAutocorrelogramReadsOutLjungBoxAtTheCursorsLag) {
  struct Case {
    const char* keys;
    double q, p;
  };
  // Two moves reach lag 1: 16 x 18 x 0.01 / 15 = 0.192. Four reach lag 3: 288 x (0.01 / 15 +
  // 0.0025 / 14 + 0.0064 / 13) = 0.3852. The p-value takes one degree of freedom for each lag
  // summed.
  for (const Case& c : {Case{"{Right}{Right}", 0.192, 0.6612572218537375},
                        Case{"{Right}{Right}{Right}{Right}", 0.38521318681318684, 0.9432798777152248}}) {
    ResultGraphOf g(AnalysisKind::autocorrelation, 16, c.keys);
    g.correlations(0, {1, 0.1f, -0.05f, 0.08f});
    EXPECT_FALSE(g.show());
    EXPECT_EQ(g.cells(22, 7, 12), "Ljung-Box Q:");
    EXPECT_EQ(g.cells(22, 33, 8), "p-value:");
    EXPECT_NEAR(readout_number(g, 20, 11), c.q, 1e-4) << c.keys;
    EXPECT_NEAR(readout_number(g, 42, 6), c.p, 1e-4) << c.keys;
    EXPECT_EQ(g.cells(3, 33, 16), "Auto-Correlation");
    EXPECT_EQ(g.cells(24, 22, 28), "(A) Partial Auto-Correlation");
  }
}

// The partial autocorrelations by statsmodels' levinson_durbin: 1, .1, -.0606061, .0926267.
TEST(ResultGraphTests, TheAutocorrelogramsKeySwitchesToThePartialAutocorrelations) {
  // The cursor starts again after A, so the same four moves are needed twice to stand on lag 3 of
  // the second graph.
  ResultGraphOf g(AnalysisKind::autocorrelation, 16, "{Right}{Right}{Right}{Right}A{Right}{Right}{Right}{Right}");
  g.correlations(0, {1, 0.1f, -0.05f, 0.08f});
  EXPECT_FALSE(g.show());
  EXPECT_EQ(g.cells(3, 33, 24), "Partial Auto-Correlation");
  EXPECT_EQ(g.cells(24, 22, 20), "(A) Auto-Correlation");
  // By the recursion, lag 2 gives (-0.05 - 0.01) / 0.99 = -0.0606, and lag 3 then gives 0.09136 /
  // 0.98636 = 0.0926, where the plain autocorrelation is 0.08.
  EXPECT_EQ(g.value(), "     0.0926");
  // Lag 3's bar (x 163) up to row 146 - 9.26; the autocorrelation's reached only row 138.
  EXPECT_EQ(g.pixel(163, 137), 10);
  EXPECT_EQ(g.pixel(163, 136), 0);
}

// Lag 0 has no test, nor have lags from the block's length on (n - j reaches 0).
TEST(ResultGraphTests, LagZeroAndTheLastLagHaveNoLjungBoxStatistic) {
  // The first keys stop at lag 0. The second stay there through both Lefts, jump to 10 and take
  // six single steps to lag 16, the block's length.
  for (const char* keys : {"{Right}", "{Right}{Left}{Left}{Ctrl+Right}{Right}{Right}{Right}{Right}{Right}{Right}"}) {
    ResultGraphOf g(AnalysisKind::autocorrelation, 16, keys);
    std::vector<float> r(17, 0.05f);
    r[0] = 1;
    g.correlations(0, r);
    EXPECT_FALSE(g.show());
    EXPECT_EQ(g.cells(22, 7, 12), "Ljung-Box Q:") << keys;
    // The labels stay and the numbers alone are blank, so an undefined statistic does not look
    // like a graph without the test.
    EXPECT_EQ(g.cells(22, 20, 11), std::string(11, ' ')) << keys;
    EXPECT_EQ(g.cells(22, 42, 6), std::string(6, ' ')) << keys;
  }
}

TEST(ResultGraphTests, TheCrossCorrelogramHasNoPartialOnes) {
  // The A has to be ignored. The title remains and the first move still reads lag -4, the first
  // value given.
  ResultGraphOf ccf(AnalysisKind::cross_correlation, 8, "A{Right}");
  ccf.correlations(-4, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f});
  EXPECT_FALSE(ccf.show());
  EXPECT_EQ(ccf.cells(3, 33, 17), "Cross-Correlation");
  EXPECT_EQ(ccf.value(), "     0.1000");
}

// ----- through the whole program

TEST(ResultGraphScenario, OptionsGraphShowsTheSpectrumAndEndReturnsToTheOptions) {
  TempDir dir;
  // Display mode 3, N = 64, raw periodograms; a cosine of 4 cycles in the 64 points.
  write_start_files(dir, " 3 \r\n 64 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n");
  std::string points;
  // Amplitude 2 over 64 points gives a sum of squares of 64 x 4 / 2 = 128, and four whole cycles
  // put all of it at index 4.
  for (int t = 0; t < 64; ++t) points += std::to_string(2 * std::cos(2 * M_PI * 4 * t / 64)) + "\r\n";
  std::filesystem::create_directories(dir.path() / "data");
  dir.write("data/WAVE.DAT", points);
  // The first of the five Rights shows index 0, so the fifth stands on index 4. The Snap keys
  // write the screen to files of that name in the dump directory, before and after End, and the
  // data directory serves as drive B.
  ASSERT_EQ(run_tracevue(dir.path(), "I{Enter}{Enter}G{Alt+A}S{Enter}G{Right}{Right}{Right}{Right}{Right}{Snap graph}{End}{Snap options}",
                         "--dump " + (dir.path() / "dump").string() + " --drive B=" + (dir.path() / "data").string()),
            0);
  const std::string title = dump_line(dir.path(), "graph.txt", 3);
  EXPECT_NE(title.find("Raw Auto Amplitude Spectrum"), std::string::npos) << title;
  EXPECT_NE(dump_line(dir.path(), "graph.txt", 2).find("Raw Periodograms"), std::string::npos);
  // Index 4 of 64 is the frequency 4 / 64 = 0.0625 and the period 64 / 4 = 16.
  EXPECT_NE(dump_line(dir.path(), "graph.txt", 21).find("Freq:    0.0625      Per:   16.0000     Value:     128.0000"), std::string::npos)
      << dump_line(dir.path(), "graph.txt", 21);
  // Index 4 holds the whole power, 128 of the scale's 250: a bar up to row 246 - 102.4.
  EXPECT_NE(dump_line(dir.path(), "graph.txt", 4).find("250.00"), std::string::npos);
  const IndexedImage image = read_indexed_png(dir.path() / "dump" / "graph.png");
  ASSERT_EQ(image.height, 350);
  EXPECT_EQ(image.at(67 + 16 * 4, 145), 10);
  // The cursor's colour is combined with what lies under it by exclusive or: 12 on the empty
  // background, 10 ^ 12 = 6 on a bar. Drawing it a second time therefore restores the picture.
  EXPECT_EQ(image.at(67 + 16 * 4, 144), 10 ^ 12);  // a dot of the cursor on it
  EXPECT_EQ(image.at(67 + 16 * 4, 143), 0);
  // The neighbouring index holds no power, so its bar does not rise from the base row.
  EXPECT_EQ(image.at(67 + 16 * 3, 240), 0);
  // This dump was taken after End and shows that the program went back to the options screen the
  // graph was called from.
  EXPECT_NE(dump_line(dir.path(), "options.txt", 8).find(" Analysis Output Options "), std::string::npos)
      << dump_line(dir.path(), "options.txt", 8);
}

}  // namespace
}  // namespace tv::test
