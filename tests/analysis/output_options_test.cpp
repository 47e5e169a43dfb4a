// The Analysis Output Options screen: its lines per kind and where its keys lead.
#include "analysis/output_options.hpp"

#include <gtest/gtest.h>

#include "analysis/analysis_screen.hpp"
#include "support/loaded_block.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

// Checks the options screen that follows an analysis, from two tables of cases and one single
// test. The first table gives the row and column of each line per analysis kind, and the screen is
// read while it waits without keys. The second gives a key string and the entry that
// output_options must return, which tells the caller where to go next. The kind stored in the
// analysis arrays steers both, so each test sets it before the run. Results are filled in by hand,
// as no analysis runs here.
struct OptionsCase {
  const char* name;
  AnalysisKind analysis_kind;
  int display_row, graph_row, write_row;  // 0: not offered
  int col;
  const char* word;
};

class OptionLines : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionLines, StandWhereTheKindPutsThem) {
  const OptionsCase& c = GetParam();
  // No keys are given, so the run stops with the options still on the screen.
  AnalysisOf a({ramp(8)});
  a.p().analysis.analysis_kind = c.analysis_kind;
  a.m.run([&] { output_options(a.p()); });
  const std::string word = c.word;
  EXPECT_EQ(a.text(8, 29, 25), " Analysis Output Options ");
  if (c.display_row) {
    // The width is the fixed text around the word: 12 characters before it and 10 after.
    EXPECT_EQ(a.text(c.display_row, c.col, 22 + static_cast<int>(word.size())), "(D) Display " + word + " On-Screen");
  }
  if (c.graph_row) {
    // Each line starts one column further right than the one above and is two characters shorter,
    // so they share a centre. For Correlations at column 23 they cover columns 23 to 56, 24 to 55
    // and 25 to 54.
    EXPECT_EQ(a.text(c.graph_row, c.col + 1, 20 + static_cast<int>(word.size())), "(G) Graph " + word + " On-Screen");
  }
  EXPECT_EQ(a.text(c.write_row, c.col + 2, 18 + static_cast<int>(word.size())), "(W) Write " + word + " to Disk");
  // Column col + 2 holds the bracket, so this is the attribute of the letter W.
  EXPECT_EQ(a.attr(c.write_row, c.col + 3), 30);
  // A row without an option must be blank from column 16 to 64. For moments these are rows 10, 12
  // and 14.
  for (int row : {10, 11, 12, 13, 14}) {
    if (row != c.display_row && row != c.graph_row && row != c.write_row) {
      EXPECT_EQ(a.text(row, 16, 49), std::string(49, ' ')) << "row " << row;
    }
  }
  EXPECT_EQ(a.text(25, 65, 16), "   End to Return");
}

INSTANTIATE_TEST_SUITE_P(OutputOptions, OptionLines,
                         ::testing::Values(OptionsCase{"autocorrelation", AnalysisKind::autocorrelation, 10, 12, 14, 23, "Correlations"},
                                           OptionsCase{"cross_spectra", AnalysisKind::cross_spectra, 10, 12, 14, 26, "Spectra"},
                                           OptionsCase{"moments", AnalysisKind::moments, 11, 0, 13, 26, "Moments"},
                                           OptionsCase{"statistics", AnalysisKind::statistics, 0, 0, 12, 25, "Statistics"}),
                         CaseName{});

struct KeyCase {
  const char* name;
  AnalysisKind analysis_kind;
  const char* keys;
  Entry next;
};

class OptionKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OptionKeys, EnterTheAnalysisAgainOrTheMenu) {
  const KeyCase& c = GetParam();
  AnalysisOf a({ramp(8)}, c.keys);
  AnalysisArrays& r = a.p().analysis;
  r.analysis_kind = c.analysis_kind;
  // Results for the presenters to show; these cases check where control goes after them.
  r.result_vector.dim(-4, 9);
  // Count and pivot letter are set because the moments cases write results that no analysis has
  // prepared.
  r.moment_count = 3;
  r.moment_pivot_choice = "X";
  Entry next{};
  // The run must return before the entry is compared; had the keys run out, next would still hold
  // its initial value.
  ASSERT_TRUE(a.m.run([&] { next = output_options(a.p()); }));
  EXPECT_EQ(next, c.next);
}

// Keys act in either case, and also when their line is not shown: G for moments starts that
// analysis again, while D or G for statistics goes to the menu. The long strings hold the keys
// that writing asks for after W. The strings that open a table or graph need End to close it. In
// the last case x, F1, Enter and 5 must all be passed over before End leaves.
INSTANTIATE_TEST_SUITE_P(
    OutputOptions, OptionKeys,
    ::testing::Values(KeyCase{"display_correlations", AnalysisKind::autocorrelation, "d{End}", Entry::autocorrelation},
                      KeyCase{"graph_cross_correlations", AnalysisKind::cross_correlation, "G{End}", Entry::cross_correlation},
                      KeyCase{"write_moments", AnalysisKind::moments, "WRUN{Enter}B{Enter}{Esc}", Entry::moment_analysis},
                      KeyCase{"graph_of_moments_offered_nothing", AnalysisKind::moments, "G", Entry::moment_analysis},
                      KeyCase{"display_statistics_goes_to_the_menu", AnalysisKind::statistics, "D", Entry::analysis_menu},
                      KeyCase{"graph_statistics_goes_to_the_menu", AnalysisKind::statistics, "g", Entry::analysis_menu},
                      KeyCase{"spectra_to_the_spectral_analysis", AnalysisKind::auto_spectra, "WRUN{Enter}B{Enter}{Esc}", Entry::spectral_analysis},
                      KeyCase{"other_keys_are_ignored", AnalysisKind::autocorrelation, "x{F1}{Enter}5{End}", Entry::analysis_menu}),
    CaseName{});

TEST(OutputOptions, EndReleasesTheResults) {
  AnalysisOf a({ramp(8)}, "{End}");
  AnalysisArrays& r = a.p().analysis;
  r.analysis_kind = AnalysisKind::statistics;
  // Dimensioned by hand, so that the release on End can be seen in the sizes below.
  r.result_vector.dim(0, 9);
  r.stat_mean.dim(0, 1);
  r.pearson_matrix.dim(1, 1, 1, 1);
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = output_options(a.p()); }));
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(r.result_vector.size(), 0);
  EXPECT_EQ(r.stat_mean.size(), 0);
  // An upper bound of -1 marks the released matrix; it was 1 before the run.
  EXPECT_EQ(r.pearson_matrix.hi1(), -1);
  // The area of the options is cleared before the menu takes over.
  EXPECT_EQ(a.text(10, 16, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace tv::test
