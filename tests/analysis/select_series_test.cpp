// The series selection box: its picks, refusals, pointer marks, End and Help.
#include "analysis/select_series.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "analysis/analysis_screen.hpp"
#include "support/loaded_block.hpp"

namespace tv::test {
namespace {

// Puts the selection box on a block of equal files and feeds it keys. A complete selection returns
// no entry and leaves the picks in first_series and second_series; End or Help returns the entry
// to go to instead. Each refused key sounds one tone, so the tone count shows how many keys were
// turned down. The analysis kind decides whether one or two files are asked for and what Help
// does.
struct Selection {
  Selection(int files, AnalysisKind analysis_kind, const std::string& keys)
      : a(std::vector<std::vector<float>>(static_cast<size_t>(files), ramp(8)), keys, MachineOptions{.tone_log = true}) {
    a.p().analysis.analysis_kind = analysis_kind;
  }
  size_t tones() const { return a.m.tones().size(); }
  // True when the selection returned. An empty result alone is ambiguous, as it is also what
  // remains when the keys run out, so the tests assert this first.
  bool run() {
    return a.m.run([&] { result = select_series(a.p()); });
  }
  AnalysisOf a;
  std::optional<Entry> result;
};

TEST(SelectSeries, ShowsTheTitleAndOneOptionPerFile) {
  Selection s(5, AnalysisKind::cross_correlation, "");
  s.run();
  // Centred on column 40: a title of 47 characters starts at 40 - 23 = 17.
  EXPECT_EQ(s.a.text(9, 40 - 47 / 2, 47), " Select 2 Files for Cross Correlation Analysis ");
  EXPECT_EQ(s.a.text(12, 13, 13), "(1) FILE1.DAT");
  EXPECT_EQ(s.a.text(12, 55, 13), "(3) FILE3.DAT");
  // Three options stand on a row, at columns 13, 34 and 55, so the fifth is the second one of row
  // 13.
  EXPECT_EQ(s.a.text(13, 34, 13), "(5) FILE5.DAT");
  EXPECT_EQ(s.a.attr(13, 35), 30);
}

TEST(SelectSeries, TheSameFileTwiceBeepsAndADifferentOneCompletesThePair) {
  // The first 2 is taken, the second 2 is refused with a tone, and 3 completes the pair.
  Selection s(3, AnalysisKind::cross_correlation, "223");
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.result, std::nullopt);
  EXPECT_EQ(s.a.p().analysis.first_series, 2);
  EXPECT_EQ(s.a.p().analysis.second_series, 3);
  EXPECT_EQ(s.tones(), 1u);
  // The pointer stands one column to the left of its option, at 33 for file 2 and 54 for file 3.
  EXPECT_EQ(s.a.text(12, 33, 1), "\x10");
  EXPECT_EQ(s.a.text(12, 54, 1), "\x10");
  EXPECT_EQ(s.a.attr(12, 54), 28);
}

TEST(SelectSeries, DigitsAboveTheFileCountLettersAndZeroDoNotCount) {
  Selection s(3, AnalysisKind::autocorrelation, "7x0{Enter}{F3}3");
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.a.p().analysis.first_series, 3);
  // One tone for each refused key: 7, x, 0, Enter and F3.
  EXPECT_EQ(s.tones(), 5u);
}

TEST(SelectSeries, EndLeavesForTheMenu) {
  Selection s(3, AnalysisKind::moments, "{End}");
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.result, Entry::analysis_menu);
}

TEST(SelectSeries, HelpRestartsACorrelationOrMomentAnalysis) {
  Selection s(3, AnalysisKind::moments, "h{End}");
  s.a.p().menu.help_page = 9;
  ASSERT_TRUE(s.run());
  // Help does not resume the box. It returns the analysis itself, so the caller starts it from the
  // beginning.
  EXPECT_EQ(s.result, Entry::moment_analysis);
}

TEST(SelectSeries, HelpInASpectralSelectionBeeps) {
  // H is refused here and the box stays open, so the 2 after it still picks a file.
  Selection s(3, AnalysisKind::auto_spectra, "H2");
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.result, std::nullopt);
  EXPECT_EQ(s.a.p().analysis.first_series, 2);
  EXPECT_EQ(s.tones(), 1u);
}

}  // namespace
}  // namespace tv::test
