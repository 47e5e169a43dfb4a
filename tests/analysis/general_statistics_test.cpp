// The general statistics screens: the figures of every file, the Pearson triangle, the keys of
// one and several files, printing, and too short blocks.
#include "analysis/general_statistics.hpp"

#include <gtest/gtest.h>

#include "support/loaded_block.hpp"
#include "analysis/analysis_screen.hpp"
#include "support/error_of.hpp"

namespace tv::test {
namespace {

// Runs the general statistics screens on a loaded block with scripted keys, then reads back screen
// text, attributes and the stored matrix. The constructor loads the files and sets the analysis
// kind, and run() must follow before the screen is read. A run ends when the analysis returns or
// when the keys run out at a screen waiting for one, so each key string decides which screen the
// checks see. Settings such as the step or the window end are changed between construction and the
// run.
struct Statistics {
  Statistics(const std::vector<std::vector<float>>& files, const std::string& keys, MachineOptions o = {})
      : a(files, keys, std::move(o)) {
    a.p().analysis.analysis_kind = AnalysisKind::statistics;
  }
  Entry run() {
    // Stays value-initialised when the keys run out, because the assignment is then not reached.
    Entry next{};
    a.m.run([&] { next = general_statistics(a.p()); });
    return next;
  }
  AnalysisOf a;
};

TEST(GeneralStatistics, OneFileShowsItsFigures) {
  Statistics s({{1, 2, 3, 4, 5}}, "");
  s.run();  // Screen 1 waits for a key
  AnalysisOf& a = s.a;
  EXPECT_EQ(a.text(1, 26, 29), " TRACEVUE General Statistics ");
  EXPECT_EQ(a.text(6, 2, 10), "FILE1.DAT:");
  EXPECT_EQ(a.attr(6, 2), 26);
  EXPECT_EQ(a.text(7, 4, 17), "Mean =    +3.0000");
  EXPECT_EQ(a.attr(7, 4), 23);
  EXPECT_EQ(a.attr(7, 10), 30);
  EXPECT_EQ(a.text(7, 24, 16), "Max =    +5.0000");
  // Slope 1 with intercept 0 shows that points are numbered from 1: the value at point i is i.
  EXPECT_EQ(a.text(7, 43, 17), "Slope=    +1.0000");
  // 1.3333 is 4 / 3. Five points have four steps of 1, so a plain mean of the steps would give 1.
  EXPECT_EQ(a.text(7, 63, 17), "Slew =    +1.3333");
  // The divisor is n - 1: the squared deviations 4 + 1 + 0 + 1 + 4 = 10 over 4 give 2.5, whose
  // root is 1.5811.
  EXPECT_EQ(a.text(8, 4, 17), "SD   =    +1.5811");
  EXPECT_EQ(a.text(8, 24, 16), "Min =    +1.0000");
  EXPECT_EQ(a.text(8, 43, 17), "Int  =    +0.0000");
  EXPECT_EQ(a.text(8, 63, 17), "Lab  =    +1.3333");
  EXPECT_EQ(a.text(25, 65, 16), "   End to Return");
  EXPECT_EQ(a.attr(5, 1), 30);  // the band from row g + 2
}

TEST(GeneralStatistics, WithOneFileAnyKeyLeadsToTheOptions) {
  // A single file has no pair to correlate, so a plain letter leads past the Pearson screen.
  Statistics s({{1, 2, 3, 4, 5}}, "x");
  s.run();
  EXPECT_EQ(s.a.text(8, 29, 25), " Analysis Output Options ");
  EXPECT_EQ(s.a.text(12, 27, 28), "(W) Write Statistics to Disk");
}

TEST(GeneralStatistics, TwiceASeriesPlusOneCorrelatesOne) {
  const std::vector<float> x = {3, 1, 4, 1, 5, 9, 2, 6};
  std::vector<float> y;
  for (float v : x) y.push_back(2 * v + 1);
  Statistics s({x, y}, "z{End}");  // z is ignored on Screen 1 with two files
  s.run();
  AnalysisOf& a = s.a;
  // The number in brackets is the count of points behind each r, here the 8 values of x.
  EXPECT_EQ(a.text(8, 26, 29), " Pearson Correlations: r (8) ");
  EXPECT_EQ(a.text(10, 11, 9), "FILE1.DAT");
  EXPECT_EQ(a.text(10, 23, 9), "FILE2.DAT");
  EXPECT_EQ(a.attr(10, 23), 27);
  EXPECT_EQ(a.text(11, 1, 9), "FILE1.DAT");
  EXPECT_EQ(a.text(11, 12, 8), " +1.0000");
  EXPECT_EQ(a.text(11, 24, 8), " +1.0000");
  // The cell below the diagonal stays blank on the screen, and its matrix element (2, 1) stays 0.
  EXPECT_EQ(a.text(12, 12, 8), std::string(8, ' '));
  EXPECT_EQ(a.text(12, 24, 8), " +1.0000");
  EXPECT_FLOAT_EQ(a.p().analysis.pearson_matrix(1, 2), 1);
  EXPECT_EQ(a.p().analysis.pearson_matrix(2, 1), 0);
}

TEST(GeneralStatistics, SeveralFilesWaitForEndOnScreenOne) {
  // With two files a, b and c must leave Screen 1 standing; Screen 2 would have cleared its rows.
  Statistics s({{1, 2, 3}, {3, 1, 2}}, "abc{Snap one}");
  s.run();
  EXPECT_EQ(s.a.text(1, 26, 29), " TRACEVUE General Statistics ");
  EXPECT_EQ(s.a.text(25, 65, 16), "    End for More");
  EXPECT_EQ(s.a.text(9, 2, 10), "FILE2.DAT:");
}

TEST(GeneralStatistics, LongWindowsDropSlewAndLabilityAndTheCorrelations) {
  Statistics s({ramp(8), {8, 1, 7, 2, 6, 3, 5, 4}}, "{End}");
  // The step alone causes the zeros below: both series vary, so at a step of 1 they would have a
  // correlation.
  s.a.p().graph.step = 2;
  s.run();
  // A filled triangle has 1 on its diagonal, so a zero here means not computed rather than
  // uncorrelated.
  EXPECT_EQ(s.a.text(11, 12, 8), " +0.0000");
  EXPECT_EQ(s.a.text(11, 24, 8), " +0.0000");
  EXPECT_EQ(s.a.text(12, 24, 8), " +0.0000");
  // Screen 1's rows were cleared by Screen 2; the matrix says it was never filled.
  EXPECT_EQ(s.a.p().analysis.pearson_matrix(1, 1), 0);
}

TEST(GeneralStatistics, AConstantFileCorrelates999) {
  Statistics s({ramp(8), std::vector<float>(8, 2)}, "{End}");
  s.run();
  // A constant series has no spread, which leaves r undefined. The stored 999 lies outside -1 to 1
  // and cannot be taken for a result.
  EXPECT_EQ(s.a.p().analysis.pearson_matrix(1, 2), 999);
  EXPECT_EQ(s.a.text(11, 24, 1), "%");  // too wide for the picture
}

TEST(GeneralStatistics, AltPPrintsScreenOneWithItsCaption) {
  // Declared before the machine, so the directory is still there when the machine that prints into
  // it is destroyed.
  TempDir printer;
  Statistics s({ramp(5)}, "{Alt+P}Y", MachineOptions{.printer_file = (printer.path() / "out.prn").string()});
  s.run();
  EXPECT_NE(printer.read("out.prn").find("General Statistics Screen 1"), std::string::npos);
  EXPECT_NE(printer.read("out.prn").find("Mean =    +3.0000"), std::string::npos);
  EXPECT_EQ(s.a.text(8, 29, 25), " Analysis Output Options ");  // one file: printing was the key
}

struct ShortBlock {
  const char* name;
  int points;
};
class TooShortBlocks : public ::testing::TestWithParam<ShortBlock> {};

TEST_P(TooShortBlocks, DivideByZero) {
  Statistics s({ramp(8)}, "");
  // Shortens the window after loading, so the block itself still holds 8 points.
  s.a.p().graph.window_end = GetParam().points;
  // Called directly and not through run(), so that error_of receives the error.
  EXPECT_EQ(error_of([&] { general_statistics(s.a.p()); }), err::division_by_zero);
  // The notice has to be drawn before the error is raised, or it would not be on the screen here.
  EXPECT_EQ(s.a.text(2, 14, 20), "Too Few Data Points ");
}

INSTANTIATE_TEST_SUITE_P(GeneralStatistics, TooShortBlocks,
                         ::testing::Values(ShortBlock{"one_point", 1}, ShortBlock{"two_points", 2}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tv::test
