// One smoothing pass on the screen: the weight pyramid, the panel with its label, and the row
// of the spectrum it smooths.
#include "analysis/smooth_spectrum.hpp"

#include <gtest/gtest.h>

#include "analysis/spectral_fixture.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

// A spectrum of rows 0 .. 2 and elements 0 .. h + 1, row r holding r * 10 + k.
Array2<float> rows_of(int h) {
  Array2<float> a(0, 2, 0, h + 1);
  for (int r = 0; r <= 2; ++r)
    for (int k = 0; k <= h + 1; ++k) a(r, k) = static_cast<float>(r * 10 + k);
  return a;
}

TEST(SmoothSpectrum, SpanFiveShowsItsFiveWeightsAsAPyramid) {
  SpectralFixture s({{0, 0, 0, 0}});
  Array2<float> x = rows_of(8);
  smooth_spectrum(s.con, 3, 5, 8, 1, x, auto_spectrum_1);
  EXPECT_EQ(s.text(22, 30, 22), "... Window Weights ...");
  EXPECT_EQ(s.attr(22, 30), 10);
  // Top row 18: w(-2) and w(2); then w(-1), w(1) with the indexes -2 and 2 beside them.
  EXPECT_EQ(s.text(18, 26, 5), "0.000");
  EXPECT_EQ(s.text(18, 50, 5), "0.000");
  EXPECT_EQ(s.text(19, 32, 5), "0.250");
  EXPECT_EQ(s.text(19, 44, 5), "0.250");
  // 0.4999993 with pi as 3.14159, cut to the picture's places.
  EXPECT_EQ(s.text(20, 38, 5), "0.499");
  EXPECT_EQ(s.attr(20, 38), 15);
  EXPECT_EQ(s.text(19, 27, 2), "-2");
  EXPECT_EQ(s.text(19, 51, 2), " 2");
  EXPECT_EQ(s.text(20, 33, 2), "-1");
  EXPECT_EQ(s.text(21, 39, 2), " 0");
  EXPECT_EQ(s.attr(21, 40), 2);
  EXPECT_EQ(s.text(17, 1, 80), std::string(80, ' '));
}

TEST(SmoothSpectrum, SpanFifteenShowsTheCentralWeightsOnly) {
  SpectralFixture s({{0, 0, 0, 0}});
  Array2<float> x = rows_of(40);
  smooth_spectrum(s.con, 6, 15, 40, 1, x, auto_spectrum_1);
  EXPECT_EQ(s.text(19, 26, 30), "... Central Window Weights ...");
  // Daniell weights 1/15 for l = 0 .. 6, the outermost on row 18 at columns 2 and 74; their
  // number text is in exponent form, which the picture rounds.
  for (int l = 0; l <= 6; ++l) {
    EXPECT_EQ(s.text(24 - l, 38 - 6 * l, 5), "0.067") << l;
    EXPECT_EQ(s.text(24 - l, 38 + 6 * l, 5), "0.067") << l;
  }
  EXPECT_EQ(s.text(19, 3, 2), "-6");
  EXPECT_EQ(s.text(19, 75, 2), " 6");
  EXPECT_EQ(s.text(17, 1, 80), std::string(80, ' '));
}

struct LabelCase {
  const char* name;
  int label, col;
  const char* text;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class SmoothingPanel : public testing::TestWithParam<LabelCase> {};

TEST_P(SmoothingPanel, ShowsTheSpectrumItSmoothsDuringItsPause) {
  const LabelCase& c = GetParam();
  SpectralFixture s({{0, 0, 0, 0}});
  Array2<float> x = rows_of(8);
  smooth_spectrum(s.con, 1, 5, 8, 0, x, c.label);
  ASSERT_EQ(s.host.paused.size(), 1u);
  const WatchingHost::Page& page = s.host.paused[0];
  EXPECT_EQ(text_of(page, 12, 28, 24), "Applying Spectral Window");
  EXPECT_EQ(attr_of(page, 12, 28), 158);
  EXPECT_EQ(text_of(page, 9, c.col, static_cast<int>(std::string(c.text).size())), c.text);
  EXPECT_EQ(attr_of(page, 9, c.col), 14);
  EXPECT_EQ(attr_of(page, 9, 28), 79);
  EXPECT_EQ(text_of(page, 11, 22, 1), "\xDA");
  EXPECT_EQ(s.con.foreground(), 7);
  EXPECT_EQ(s.con.background(), 0);
}

INSTANTIATE_TEST_SUITE_P(Labels, SmoothingPanel,
                         testing::Values(LabelCase{"auto_1", 1, 32, " AUTO SPECTRUM 1 "},
                                         LabelCase{"auto_2", 2, 32, " AUTO SPECTRUM 2 "},
                                         LabelCase{"co", 3, 34, " CO SPECTRUM "},
                                         LabelCase{"quad", 4, 33, " QUAD SPECTRUM "}),
                         CaseName());

TEST(SmoothSpectrum, SmoothsElementsZeroToHOfItsRowOnly) {
  SpectralFixture s({{0, 0, 0, 0}});
  Array2<float> x = rows_of(6);
  // Span 3 Hanning weighs 0, 1, 0: only element 0 changes, to element 1.
  smooth_spectrum(s.con, 3, 3, 6, 2, x, auto_spectrum_2);
  EXPECT_EQ(x(2, 0), 21);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(x(2, k), 20 + k) << k;
  for (int k = 0; k <= 7; ++k) EXPECT_EQ(x(1, k), 10 + k) << k;
  // The quadrature spectrum's element 0 counts as 0.
  smooth_spectrum(s.con, 3, 3, 6, 0, x, quad_spectrum_label);
  EXPECT_EQ(x(0, 0), 0);
  EXPECT_EQ(x(0, 6), 6);
  EXPECT_EQ(x(0, 7), 7);
}

TEST(SmoothSpectrum, RawPeriodogramsAndUnknownKindsLeaveItAlone) {
  for (const int kind : {7, 0, 8}) {
    SpectralFixture s({{0, 0, 0, 0}});
    Array2<float> x = rows_of(6);
    smooth_spectrum(s.con, kind, 5, 6, 1, x, auto_spectrum_1);
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(x(1, k), 10 + k) << kind;
    EXPECT_TRUE(s.host.paused.empty()) << kind;
    EXPECT_EQ(s.text(12, 28, 24), std::string(24, ' ')) << kind;
  }
}

}  // namespace
}  // namespace tv::test
