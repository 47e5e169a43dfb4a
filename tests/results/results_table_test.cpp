// The results tables: pages and groups of every kind, the spectral sub-tables, the titles, and
// the paging keys.
#include "results/results_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loaded_block.hpp"
#include "kernels/smoothing_windows.hpp"
#include "console/number_text.hpp"

namespace tv::test {
namespace {

// A table of one kind over loaded files, the keys typed as it waits.
struct Table : AnalysisOf {
  // The block is taken from the graph window, both ends included, so a window from point 1 to 81
  // gives a block_length of 81. With one file the second series falls back to series 1, so that
  // both series numbers name a loaded file.
  Table(const std::vector<std::vector<float>>& files, AnalysisKind kind, const std::string& keys) : AnalysisOf(files, keys) {
    p().analysis.analysis_kind = kind;
    p().analysis.first_series = 1;
    p().analysis.second_series = files.size() > 1 ? 2 : 1;
    p().graph.block_length = p().graph.window_end - p().graph.window_start + 1;
  }
  // True when the table was left; false when it still waits with the script used up.
  bool show() {
    // The screen can be read after either outcome: the tests check rows both while the table waits
    // and after it was left.
    return m.run([&] { show_results_table(p()); });
  }
  std::string row(int r) const { return m.row(r); }
  // Correlations or moments r(lo .. hi) = value(k).
  template <class F>
  Table& results(int lo, int hi, F value) {
    // The bounds are inclusive and may be negative, so a lag is its own index: dim(-20, 20) holds
    // 41 values and the vector is filled from -20 up. Call this before show(), which draws from
    // the vector.
    p().analysis.result_vector.dim(lo, hi);
    for (int k = lo; k <= hi; ++k) p().analysis.result_vector(k) = value(k);
    return *this;
  }
  // For tests that look at the paging and the lag column, where the values themselves don't
  // matter.
  Table& zero_results(int lo, int hi) {
    return results(lo, hi, [](int) { return 0.0f; });
  }
};

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }


// A page holds four groups of 20 points, in rows 4 to 23 and starting at columns 1, 21, 41 and 61.
// That makes 80 points, so 81 is the smallest block that needs a second page.
TEST(ResultsTable, SampleBlockOf81PointsPagesThenMovesToTheNextFile) {
  const std::vector<std::vector<float>> files{ramp(81), std::vector<float>(81, -2.5f)};
  Table first(files, AnalysisKind::block_values, "");
  EXPECT_FALSE(first.show());
  EXPECT_EQ(first.text(2, 1, 9), "FILE1.DAT");
  // The colour tells the series apart: the first file's name is in 10, the second's in 11.
  EXPECT_EQ(first.attr(2, 1), 10);
  EXPECT_EQ(first.text(3, 1, 9), "Pt    Val");
  EXPECT_EQ(first.attr(3, 1), 4);
  EXPECT_EQ(first.text(3, 61, 9), "Pt    Val");
  EXPECT_EQ(first.text(4, 1, 8), "1     1 ");
  EXPECT_EQ(first.attr(4, 1), 4);
  // Column 6 is the value's sign place, blank for 1 and "-" for -2.5, and already has the value's
  // colour rather than the index's 4.
  EXPECT_EQ(first.attr(4, 6), 7);
  EXPECT_EQ(first.text(23, 1, 8), "20    20");
  EXPECT_EQ(first.text(4, 21, 8), "21    21");
  EXPECT_EQ(first.text(23, 61, 8), "80    80");

  Table second_page(files, AnalysisKind::block_values, "{Right}");
  EXPECT_FALSE(second_page.show());
  EXPECT_EQ(second_page.text(4, 1, 8), "81    81");
  EXPECT_EQ(second_page.text(5, 1, 8), std::string(8, ' '));
  EXPECT_EQ(second_page.text(3, 21, 9), std::string(9, ' '));  // no second group
  EXPECT_EQ(second_page.text(2, 1, 9), "FILE1.DAT");

  Table file_2(files, AnalysisKind::block_values, "{Right}{Right}");
  EXPECT_FALSE(file_2.show());
  EXPECT_EQ(file_2.text(2, 1, 9), "FILE2.DAT");
  EXPECT_EQ(file_2.attr(2, 1), 11);
  EXPECT_EQ(file_2.text(4, 1, 9), "1    -2.5");

  // Two files of two pages make four pages, so three Rights reach the last one and the fourth
  // leaves. Leaving this way blanks the table rows.
  Table leaves(files, AnalysisKind::block_values, "{Right}{Right}{Right}{Right}");
  EXPECT_TRUE(leaves.show());
  EXPECT_EQ(leaves.row(4), std::string(80, ' '));
}

// Left undoes Right across the file boundary: two Rights reach point 1 of file 2, one Left returns
// to point 81 of file 1, and a second Left to its point 1. Left on the very first page leaves and
// blanks the rows, as Right does on the last.
TEST(ResultsTable, LeftOnFile2sFirstPageShowsFile1sLastPageAndOnTheFirstPageLeaves) {
  const std::vector<std::vector<float>> files{ramp(81), ramp(81)};
  Table back(files, AnalysisKind::block_values, "{Right}{Right}{Left}");
  EXPECT_FALSE(back.show());
  EXPECT_EQ(back.text(2, 1, 9), "FILE1.DAT");
  EXPECT_EQ(back.text(4, 1, 8), "81    81");

  Table first_page(files, AnalysisKind::block_values, "{Right}{Right}{Left}{Left}");
  EXPECT_FALSE(first_page.show());
  EXPECT_EQ(first_page.text(4, 1, 2), "1 ");

  Table leaves(files, AnalysisKind::block_values, "{Left}");
  EXPECT_TRUE(leaves.show());
  EXPECT_EQ(leaves.row(2), std::string(80, ' '));
}

// Lags start at 0, so 100 lags are 101 values. A page holds five groups of 20, 17 columns apart
// from column 1 to 69, which covers lags 0 to 99 and pushes lag 100 onto a page of its own.
TEST(ResultsTable, AutocorrelationOf100LagsShowsLag100AloneAndRightThenLeaves) {
  Table t({ramp(100)}, AnalysisKind::autocorrelation, "");
  t.results(0, 100, [](int k) { return static_cast<float>(k) / 100.0f; });
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(3, 1, 11), "Lag    Corr");
  EXPECT_EQ(t.text(3, 69, 11), "Lag    Corr");
  // The adjacent literals are joined by the compiler. They are split here to show where the lag
  // ends and the value begins.
  EXPECT_EQ(t.text(4, 1, 11), "0   " " 0.0000");
  EXPECT_EQ(t.text(5, 1, 11), "1   " " 0.0100");
  EXPECT_EQ(t.text(23, 69, 11), "99  " " 0.9900");
  EXPECT_EQ(t.attr(5, 5), 7);

  Table last({ramp(100)}, AnalysisKind::autocorrelation, "{Right}");
  last.results(0, 100, [](int) { return -0.25f; });
  EXPECT_FALSE(last.show());
  EXPECT_EQ(last.text(4, 1, 11), "100" " -0.2500");
  EXPECT_EQ(last.text(5, 1, 11), std::string(11, ' '));

  Table leaves({ramp(100)}, AnalysisKind::autocorrelation, "{Right}{Right}");
  leaves.zero_results(0, 100);
  EXPECT_TRUE(leaves.show());
}

// The 41 lags fill two groups, -20 to -1 and 0 to 19, and leave lag 20 alone in the third. Lags
// from 0 up get a blank where the minus would stand, unlike the autocorrelation table, which
// starts them in the first column.
TEST(ResultsTable, CrossCorrelationKeepsTheLagsSignAndNamesBothSeries) {
  Table t({ramp(40), ramp(40)}, AnalysisKind::cross_correlation, "");
  t.results(-20, 20, [](int k) { return static_cast<float>(k) / 40.0f; });
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(2, 1, 22), "FILE1.DAT w/ FILE2.DAT");
  EXPECT_EQ(t.attr(2, 1), 10);
  // Column 10 is the blank after the first name, where the joining " w/ " begins in its own
  // colour; the second name starts at column 14.
  EXPECT_EQ(t.attr(2, 10), 15);
  EXPECT_EQ(t.attr(2, 14), 11);
  EXPECT_EQ(t.text(4, 1, 11), "-20" " -0.5000");
  EXPECT_EQ(t.text(23, 1, 11), "-1 " " -0.0250");
  EXPECT_EQ(t.text(4, 18, 11), " 0  " " 0.0000");
  EXPECT_EQ(t.text(23, 18, 11), " 19 " " 0.4750");
  EXPECT_EQ(t.text(3, 35, 11), "Lag    Corr");
  EXPECT_EQ(t.text(4, 35, 11), " 20 " " 0.5000");
  EXPECT_EQ(t.text(5, 35, 11), std::string(11, ' '));
}

TEST(ResultsTable, RowOneIsTheBlockHeaderAndRow25ThePagingKeys) {
  Table t({ramp(81)}, AnalysisKind::block_values, "");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(1, 1, 20), "81 Pts from Pt 1\x1A 81");
  // The parts add up to the full width: 6 + 27 + 13 + 28 + 6 = 80. "End" therefore starts at
  // column 34, and its highlight is over by column 37.
  EXPECT_EQ(t.row(25), "\x1B Prev" + std::string(27, ' ') + "End to Return" + std::string(28, ' ') + "Next \x1A");
  EXPECT_EQ(t.attr(25, 1), 14);
  EXPECT_EQ(t.attr(25, 3), 7);
  EXPECT_EQ(t.attr(25, 34), 10);
  EXPECT_EQ(t.attr(25, 37), 7);
  EXPECT_EQ(t.attr(25, 80), 14);
}

// With 301 lags the pages start at 0, 100, 200 and 300. Right then Enter goes 0, 100, 200. Right,
// Right, Left, Enter goes 100, 200, 100, 0, so Enter repeats the latest paging key, not the first.
TEST(ResultsTable, EnterRepeatsTheLastKeyAndDoesNothingBeforeIt) {
  Table repeated({ramp(300)}, AnalysisKind::autocorrelation, "{Right}{Enter}");
  repeated.zero_results(0, 300);
  EXPECT_FALSE(repeated.show());
  EXPECT_EQ(repeated.text(4, 1, 3), "200");

  Table first({ramp(300)}, AnalysisKind::autocorrelation, "{Enter}{Enter}x");
  first.zero_results(0, 300);
  EXPECT_FALSE(first.show());
  EXPECT_EQ(first.text(4, 1, 2), "0 ");

  Table back({ramp(300)}, AnalysisKind::autocorrelation, "{Right}{Right}{Left}{Enter}");
  back.zero_results(0, 300);
  EXPECT_FALSE(back.show());
  EXPECT_EQ(back.text(4, 1, 2), "0 ");
}

TEST(ResultsTable, EndLeavesAtOnceAndOtherKeysWait) {
  // The three keys before End must be ignored. End then leaves without blanking the table, unlike
  // paging past either end.
  Table t({ramp(81)}, AnalysisKind::block_values, "q{F1}{Up}{End}");
  EXPECT_TRUE(t.show());
  EXPECT_EQ(t.text(4, 1, 2), "1 ");  // left as it was
}

TEST(ResultsTable, AnExponentValueGoesThroughPrintUsingInGrey) {
  Table t({ramp(10)}, AnalysisKind::autocorrelation, "");
  t.results(0, 10, [](int k) { return k == 1 ? 2.5e-8f : 12345.0f; });
  // Checks the premise first: as plain number text this value has an exponent. The table must
  // still show it with four fixed decimals, as 0.0000.
  ASSERT_EQ(number_text(2.5e-8f), " 2.5E-08");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(5, 5, 7), " 0.0000");
  EXPECT_EQ(t.attr(5, 6), 7);
}

// Moments 1 .. count of 1.5 k about a pivot.
struct MomentsTable : Table {
  // The moments are numbered from 1, so the result vector starts there and moment 21 is 21 * 1.5 =
  // 31.5. The base gets an empty script, so these tables show their first page and wait.
  MomentsTable(int count, int domain, const char* choice, double pivot) : Table({ramp(20)}, AnalysisKind::moments, "") {
    AnalysisArrays& a = p().analysis;
    a.moment_count = count, a.moment_domain = domain, a.moment_pivot_choice = choice, a.moment_pivot = pivot;
    results(1, count, [](int k) { return static_cast<float>(k) * 1.5f; });
  }
};

TEST(ResultsTable, MomentsShowTheirDomainPivotAndValues) {
  MomentsTable t(30, 2, "M", 10.5);
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(2, 1, 9), "FILE1.DAT");
  // The 23-character label and a 9-character pivot field fill columns 49 to 80. Column 78 falls
  // inside the number and so has its colour, not the label's.
  EXPECT_EQ(t.text(2, 49, 32), "Amplitude Domain (Md) =    10.50");
  EXPECT_EQ(t.attr(2, 49), 14);
  EXPECT_EQ(t.attr(2, 78), 15);
  EXPECT_EQ(t.text(3, 1, 14), "Ind     Moment");
  EXPECT_EQ(t.text(4, 1, 14), "1        1.500");
  EXPECT_EQ(t.text(4, 23, 14), "21      31.500");

  MomentsTable time(1, 1, "X", 0);
  EXPECT_FALSE(time.show());
  // "Time" is five letters shorter than "Amplitude", so the label starts at column 54 instead of
  // 49 and the line still ends at column 80.
  EXPECT_EQ(time.text(2, 54, 18), "Time Domain (Mn) =");
}

TEST(ResultsTable, TheGeneralStatisticsHaveNoTable) {
  Table t({ramp(20)}, AnalysisKind::statistics, "");
  // The script is empty, so a true result means the call returned without waiting for a key.
  EXPECT_TRUE(t.show());
}

// Spectra of a 64-point transform (indices 0 .. 32) with recognisable values.
struct Spectra : Table {
  // Both series get constants that differ by series, so a value on the screen shows which array
  // and series it came from. The default window kind, 7, gives the raw periodogram title; other
  // tests pass 2 to get a window description.
  Spectra(AnalysisKind kind, const std::string& keys, int window_kind = 7) : Table({ramp(64), ramp(64)}, kind, keys) {
    AnalysisArrays& a = p().analysis;
    a.fft_size = 64;
    p().settings.window_kind = static_cast<float>(window_kind);
    p().settings.window_span = 5;
    p().settings.window_passes = 2;
    a.lead_lag = -3;
    for (Array2<float>* arr : {&a.spectrum_real, &a.spectrum_imag}) arr->dim(0, 2, 0, 64);
    for (Array2<float>* arr : {&a.raw_power, &a.smoothed_power, &a.spectrum_phase}) arr->dim(0, 2, 0, 33);
    for (Array2<float>* arr : {&a.co_spectrum, &a.quad_spectrum}) arr->dim(0, 0, 0, 33);
    for (Array1<float>* arr : {&a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence, &a.cross_phase})
      arr->dim(0, 33);
    // Indices 0 to 32 are 33 rows, which split into a page of 20 and a page of 13. The paging
    // tests below count on two pages for a sub-table.
    for (int i = 0; i <= 32; ++i) {
      const float f = static_cast<float>(i);
      for (int s = 1; s <= 2; ++s) {
        const float k = static_cast<float>(s);
        a.spectrum_real(s, i) = 10 * k + f;
        // Subtracting from zero gives a plain 0 at index 0, where negating f would give a negative
        // zero.
        a.spectrum_imag(s, i) = 0.0f - f;
        a.spectrum_phase(s, i) = 0.5f * k;
        a.raw_power(s, i) = 100.0f * k;
        a.smoothed_power(s, i) = 4.0f * k;
      }
      a.co_spectrum(0, i) = 7;
      a.quad_spectrum(0, i) = -7;
      a.cross_phase(i) = 1.25f;
      a.raw_cross_amplitude(i) = 3;
      a.smoothed_cross_power(i) = 16;
      a.root_coherence(i) = 0.75f;
    }
    a.smoothed_power(2, 1) = 0;  // a silent frequency of the second series
  }
};

TEST(ResultsTable, SpectralRowsHaveTheFrequencyPeriodAndValueColumns) {
  Spectra t(AnalysisKind::auto_spectra, "");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(3, 1, 78), std::string("Ind    Freq      Period ") +
                                  "               Real             Imag             Phase");
  EXPECT_EQ(t.attr(3, 1), 4);
  EXPECT_EQ(t.text(4, 1, 27), "0     0.0000" + std::string(14, ' ') + "|");  // no period at index 0
  EXPECT_EQ(t.attr(4, 27), 4);
  // Index 1 of 64 has frequency 1 / 64 = 0.015625 and period 64. The real part is 10 * 1 + 1 = 11,
  // the imaginary part -1 and the phase 0.5.
  EXPECT_EQ(t.text(5, 1, 80), "1     0.0156    64.0000   |" + blanks(9) + "11.00000" + blanks(9) + "-1.00000" + blanks(9) +
                                  "  0.5000  ");
  // 19 / 64 is 0.296875 and the expected text is 0.2968, so the fourth decimal is not rounded up.
  // The period is 64 / 19 = 3.3684.
  EXPECT_EQ(t.text(23, 1, 24), "19    0.2968     3.3684 ");
  EXPECT_EQ(t.attr(5, 7), 7);
}

TEST(ResultsTable, RawPeriodogramsAloneEndAtColumn78) {
  Spectra t(AnalysisKind::auto_spectra, "");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(2, 1, 9), "FILE1.DAT");
  EXPECT_EQ(t.text(2, 63, 18), "Raw Periodograms  ");
  EXPECT_EQ(t.text(2, 10, 53), std::string(53, ' '));
}

TEST(ResultsTable, TheWindowDescriptionColoursItsNumbersAndEndsAtColumn78) {
  Spectra t(AnalysisKind::auto_spectra, "", 2);
  EXPECT_FALSE(t.show());
  const std::string text = std::string(window_name(2)) + " Window (5) * 2 Pass - Lag-3";
  // A text that ends at column 78 starts at 79 minus its length. Reading two more characters
  // checks that columns 79 and 80 stay blank.
  EXPECT_EQ(t.text(2, 79 - static_cast<int>(text.size()), static_cast<int>(text.size()) + 2), text + "  ");
  // " Window (" is 9 characters long, so the span's digit is that far past the end of the window's
  // name.
  const int numbers_at = 79 - static_cast<int>(text.size()) + static_cast<int>(window_name(2).size()) + 9;
  EXPECT_EQ(t.attr(2, numbers_at), 14);          // the span
  EXPECT_EQ(t.attr(2, numbers_at - 1), 7);       // "("
  EXPECT_EQ(t.attr(2, 78), 14);                  // the lead or lag
}

TEST(ResultsTable, AutoSpectraHaveTwoSubTablesAndThenLeave) {
  // Two Rights pass both pages of the first sub-table. The second shows the raw power 100, the
  // smoothed power 4 and its square root 2; two more Rights leave.
  Spectra t(AnalysisKind::auto_spectra, "{Right}{Right}");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(3, 25, 55), "            AutoAmpl        PwrSpecEst       MagSpecEst");
  EXPECT_EQ(t.text(4, 1, 12), "0     0.0000");
  EXPECT_EQ(t.text(4, 28, 51), blanks(8) + "100.00000" + blanks(10) + "4.00000" + blanks(10) + "2.00000");

  Spectra leaves(AnalysisKind::auto_spectra, "{Right}{Right}{Right}{Right}");
  EXPECT_TRUE(leaves.show());
}

TEST(ResultsTable, CrossSpectraSubTablesNameTheirSeriesAndGainsGuardAZeroPower) {
  // Four Rights skip two sub-tables of two pages and reach the second file's transform: at index 0
  // the real part is 10 * 2 + 0 = 20 and the phase 0.5 * 2 = 1.
  Spectra second(AnalysisKind::cross_spectra, "{Right}{Right}{Right}{Right}");
  EXPECT_FALSE(second.show());
  EXPECT_EQ(second.text(2, 1, 10), "FILE2.DAT ");
  EXPECT_EQ(second.attr(2, 1), 11);
  EXPECT_EQ(second.text(4, 28, 51), blanks(9) + "20.00000" + blanks(10) + "0.00000" + blanks(9) + "  1.0000");

  // Twelve Rights skip six sub-tables, so the gains are the seventh and last. Their second page is
  // one Right further, and the fourteenth Right leaves.
  Spectra gains(AnalysisKind::cross_spectra, "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}");
  EXPECT_FALSE(gains.show());
  EXPECT_EQ(gains.text(3, 1, 78), std::string("Ind    Freq      Period         ") +
                                      "    Gain 1/2         Gain 2/1          \xFB Coher");
  EXPECT_EQ(gains.text(2, 1, 22), "FILE1.DAT w/ FILE2.DAT");
  EXPECT_EQ(gains.attr(2, 14), 11);
  // √16 ÷ 4 and √16 ÷ 8; at index 1 the second power is 0 and its gain cell stays empty.
  EXPECT_EQ(gains.text(4, 28, 51), blanks(10) + "1.00000" + blanks(10) + "0.50000" + blanks(9) + "  0.7500");
  // The 17 blanks are the whole empty gain cell, the 10 blanks and 7 digits it has in the row
  // above, so the coherence stays in its column.
  EXPECT_EQ(gains.text(5, 28, 51), blanks(10) + "1.00000" + blanks(17) + blanks(9) + "  0.7500");

  Spectra leaves(AnalysisKind::cross_spectra, "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}");
  EXPECT_TRUE(leaves.show());
}

TEST(ResultsTable, LeftFromASubTablesFirstPageShowsThePreviousOnesLastPage) {
  // Back from the second sub-table, the first opens on its second page: indices 20 to 32 in rows 4
  // to 16, with row 17 blank.
  Spectra t(AnalysisKind::cross_spectra, "{Right}{Right}{Left}");
  EXPECT_FALSE(t.show());
  EXPECT_EQ(t.text(3, 25, 20), "               Real ");
  EXPECT_EQ(t.text(4, 1, 3), "20 ");
  EXPECT_EQ(t.text(16, 1, 3), "32 ");
  EXPECT_EQ(t.text(17, 1, 3), "   ");
}

TEST(ResultsTable, AltPAndCtrlYPrintTheScreenUnderTheKindsCaption) {
  Table alt({ramp(10)}, AnalysisKind::autocorrelation, "{Alt+P}Y");
  alt.results(0, 10, [](int) { return 0.5f; });
  // A false result shows that the table was still waiting after the copy, so printing does not
  // leave it.
  EXPECT_FALSE(alt.show());
  EXPECT_EQ(alt.p().print_caption, "Auto Correlation Results Screen");
  const std::string printed = alt.m.dir.read("TRACEVUE.PRN");
  EXPECT_NE(printed.find("Auto Correlation Results Screen"), std::string::npos);
  EXPECT_NE(printed.find("Lag    Corr"), std::string::npos);

  Spectra ctrl(AnalysisKind::cross_spectra, "{Ctrl+Y}Y");
  EXPECT_FALSE(ctrl.show());
  EXPECT_NE(ctrl.m.dir.read("TRACEVUE.PRN").find("Cross Spectrum Results Screen"), std::string::npos);
}

}  // namespace
}  // namespace tv::test
