// The values the results tables, graphs and files share.
#include "results/result_values.hpp"

#include <gtest/gtest.h>

#include "support/named_case.hpp"
#include "program/program.hpp"

namespace tv::test {
namespace {

TEST(ResultValues, IndexTextHasNoSignBlankAndNegativesLoseTheirSign) {
  EXPECT_EQ(index_text(0), "0");
  EXPECT_EQ(index_text(4096), "4096");
  // The sign is dropped, not rejected: -7 gives the same text as 7 would.
  EXPECT_EQ(index_text(-7), "7");
}

TEST(ResultValues, FrequencyAndPeriodOfAnIndex) {
  EXPECT_EQ(spectral_frequency(0, 64), 0.0f);
  EXPECT_EQ(spectral_frequency(16, 64), 0.25f);
  // Index 0 has frequency 0, so its period would be 64 / 0; the result is an empty optional
  // instead of infinity.
  EXPECT_FALSE(spectral_period(0, 64).has_value());
  EXPECT_EQ(spectral_period(16, 64), 4.0f);
  // 64 / 3 has no exact float form, so this check allows a few units of rounding, while 16 / 64
  // and 64 / 16 above are exact and compared with plain equality.
  EXPECT_FLOAT_EQ(*spectral_period(3, 64), 64.0f / 3.0f);
}

// Two series' spectra at indices 0 .. 2; index 2 of the second series is silent.
struct SpectraOf {
  // Cells not assigned below must read as zero after dim: the gain test relies on
  // smoothed_power(2, 2), which is never set here.
  SpectraOf() {
    for (Array2<float>* arr : {&a.spectrum_real, &a.spectrum_imag}) arr->dim(0, 2, 0, 4);
    for (Array2<float>* arr : {&a.raw_power, &a.smoothed_power, &a.spectrum_phase, &a.co_spectrum, &a.quad_spectrum})
      arr->dim(0, 2, 0, 3);
    for (Array1<float>* arr : {&a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence, &a.cross_phase})
      arr->dim(0, 3);
    for (int s = 1; s <= 2; ++s) {
      const float k = static_cast<float>(s);
      a.spectrum_real(s, 1) = 1.0f * k;
      a.spectrum_imag(s, 1) = -2.0f * k;
      a.spectrum_phase(s, 1) = 0.1f * k;
      a.raw_power(s, 1) = 5.0f * k;
      // Scaling by k squared gives 9 and 36, perfect squares, so the amplitudes expected in
      // sub-tables 2 and 4 are exactly 3 and 6.
      a.smoothed_power(s, 1) = 9.0f * k * k;
    }
    a.co_spectrum(0, 1) = 3, a.quad_spectrum(0, 1) = -3, a.cross_phase(1) = 0.5f;
    // The cross power of 36 has root 6, the numerator of both gains at index 1: 6 / 9 for series 1
    // and 6 / 36 for series 2.
    a.raw_cross_amplitude(1) = 8, a.smoothed_cross_power(1) = 36, a.root_coherence(1) = 0.9f;
    a.smoothed_power(1, 2) = 2, a.smoothed_cross_power(2) = 16;
  }
  AnalysisArrays a;
};

// An expected std::nullopt means the column has no value, which is different from a value of 0.
struct SubTableCase {
  std::string name;
  int sub_table;
  std::optional<float> a, b, c, d;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const SubTableCase& c, std::ostream* os) { *os << c.name; }

class SubTableValues : public testing::TestWithParam<SubTableCase> {};

TEST_P(SubTableValues, AtIndexOne) {
  const SubTableCase& c = GetParam();
  const SpectraOf s;
  const SpectralValues v = spectral_values(s.a, c.sub_table, 1);
  // Comparing optionals checks presence as well as value, and floats must match exactly; the gain
  // row is therefore written as float quotients, not rounded decimals.
  EXPECT_EQ(v.a, c.a);
  EXPECT_EQ(v.b, c.b);
  EXPECT_EQ(v.c, c.c);
  EXPECT_EQ(v.d, c.d);
}

INSTANTIATE_TEST_SUITE_P(
    ResultValues, SubTableValues,
    testing::Values(SubTableCase{"coefficients_of_slot_1", 1, 1.0f, -2.0f, std::nullopt, 0.1f},
                    SubTableCase{"powers_of_slot_1", 2, 5.0f, 9.0f, 3.0f, std::nullopt},
                    SubTableCase{"coefficients_of_slot_2", 3, 2.0f, -4.0f, std::nullopt, 0.2f},
                    SubTableCase{"powers_of_slot_2", 4, 10.0f, 36.0f, 6.0f, std::nullopt},
                    SubTableCase{"co_and_quadrature_spectrum", 5, 3.0f, -3.0f, std::nullopt, 0.5f},
                    SubTableCase{"cross_powers", 6, 8.0f, 36.0f, 6.0f, std::nullopt},
                    SubTableCase{"gains_and_root_coherence", 7, 6.0f / 9.0f, 6.0f / 36.0f, std::nullopt, 0.9f}),
    CaseName{});

TEST(ResultValues, AGainOverAZeroPowerIsEmptyNotAnError) {
  const SpectraOf s;
  EXPECT_EQ(spectral_gain(s.a, 1, 2), 2.0f);  // √16 ÷ 2
  EXPECT_FALSE(spectral_gain(s.a, 2, 2).has_value());
  const SpectralValues v = spectral_values(s.a, 7, 2);
  EXPECT_EQ(v.a, 2.0f);
  EXPECT_FALSE(v.b.has_value());
}

TEST(ResultValues, SubTableSlots) {
  // Sub-tables 1 to 4 belong to one series each; 5 to 7 draw on both, so their slot is 0.
  const int slots[] = {1, 1, 2, 2, 0, 0, 0};
  for (int t = 1; t <= 7; ++t) EXPECT_EQ(sub_table_slot(t), slots[t - 1]) << "sub-table " << t;
}

TEST(ResultValues, WindowDescriptionIsTheNameAloneForRawPeriodograms) {
  Settings s;
  AnalysisArrays a;
  s.window_kind = 7;
  // Span, passes and lag are all nonzero here, so the bare name shows that they are left out, not
  // merely blank.
  s.window_span = 5;
  s.window_passes = 2;
  a.lead_lag = 3;
  EXPECT_EQ(window_description(s, a), "Raw Periodograms");
  ASSERT_EQ(window_description_pieces(s, a).size(), 1u);

  s.window_kind = 1;
  s.window_span = 11;
  a.lead_lag = -4;
  // The name is taken from the first piece, so the test holds whatever kind 1 is called;
  // window_passes is still 2 from above.
  const std::string name = window_description_pieces(s, a)[0].text;
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(window_description(s, a), name + " Window (11) * 2 Pass - Lag-4");
  std::string numbers;
  for (const TextPiece& piece : window_description_pieces(s, a))
    if (piece.number) numbers += piece.text + "|";
  // Number pieces carry their own padding: 2 becomes " 2", while -4 already fills two places,
  // hence "Lag-4" without a space.
  EXPECT_EQ(numbers, "11| 2|-4|");
}

// The domain picks the leading words and the choice picks the bracketed tag, so "X" gives (Mn) in
// both domains.
TEST(ResultValues, MomentTitleByDomainAndPivotChoice) {
  AnalysisArrays a;
  const struct {
    int domain;
    const char* choice;
    const char* title;
  } cases[] = {{1, "X", "Time Domain (Mn) ="}, {1, "M", "Time Domain (Md) ="}, {2, "V", "Amplitude Domain (SV) ="},
               {2, "X", "Amplitude Domain (Mn) ="}};
  for (const auto& c : cases) {
    a.moment_domain = c.domain;
    a.moment_pivot_choice = c.choice;
    EXPECT_EQ(moment_title(a), c.title) << c.domain << c.choice;
  }
}

}  // namespace
}  // namespace tv::test
