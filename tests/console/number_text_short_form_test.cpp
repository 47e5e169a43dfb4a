// Number text from the short round-trip digits gives the same bytes as from the exact decimal
// expansion: over hard cases, over a sweep of single-precision values, and over the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "console/number_text.hpp"

namespace tv {
namespace {

float from_bits(uint32_t u) {
  float f = 0;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::vector<double> hard_cases() {
  const float fmax = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  return {0.5,       1.5,        2.5,        0.125,      0.0625,    9.9999995,  9.99999949, 99999995,
          0.99999995, 1e-7,      1e7,        -1e7,       1e16,      -0.0,       3.4e38,     fmax,
          -fmax,      tiny,      1.17549435e-38, 5e-39,  1234567.5, 1234568.5,  0.0001234565, 123.456785,
          0.45,      0.05,       -0.005,     999.995,    12345.675, 1e-30,      2.5e-8,     7.5e-8,
          1.0000005, 1.0000015,  16777216,   16777217,   4503599627370496.5, 0.1, 1.0 / 3, 2.0 / 3,
          // Next to powers of ten, where the value and its shortest digits may lie in different
          // decades, and the largest single below 1.
          std::nextafter(1e6f, 0.f), std::nextafter(1e6f, 2e6f), std::nextafter(1e-5f, 0.f), 9999999.f, 9999999.5f,
          0.99999994f, 8388607.5f, 1.00000012f, 1e-45, 9.99999e-39};
}

TEST(NumberTextShortForm, HardCasesAsTheLongForm) {
  for (const double v : hard_cases()) {
    const float f = static_cast<float>(v);
    EXPECT_EQ(number_text(f), number_text_long_form(f)) << v;
    EXPECT_EQ(number_text_double(v), number_text_double_long_form(v)) << v;
  }
}

// The singles on each side of every power of ten: the value and its shortest digits may then sit in
// different decades, on rounding grids ten times apart.
TEST(NumberTextShortForm, NextToPowersOfTenAsTheLongForm) {
  for (int k = -45; k <= 38; ++k) {
    float f = static_cast<float>(std::pow(10.0, k));
    for (int i = 0; i < 8; ++i) f = std::nextafter(f, 0.f);
    for (int i = 0; i < 16; ++i, f = std::nextafter(f, 1e38f)) EXPECT_EQ(number_text(f), number_text_long_form(f)) << f;
  }
}

// Every 8191st bit pattern of the finite singles, both signs: about half a million values.
TEST(NumberTextShortForm, SweepOfSinglesAsTheLongForm) {
  int differ = 0;
  for (uint64_t u = 0; u < 0x7f800000u; u += 8191) {
    for (const uint32_t sign : {0u, 0x80000000u}) {
      const float f = from_bits(static_cast<uint32_t>(u) | sign);
      if (number_text(f) != number_text_long_form(f) && ++differ < 5) ADD_FAILURE() << f;
      if (number_text_double(f) != number_text_double_long_form(f) && ++differ < 5) ADD_FAILURE() << f;
    }
  }
  EXPECT_EQ(differ, 0);
}

// The pictures of the tables and listings, over the hard cases, the ties of their places and a
// sweep; the overflow pictures ("%") among them.
TEST(NumberTextShortForm, PicturesAsTheLongForm) {
  const char* pictures[] = {"#.###", "##.####", "###.##", "+###.##", "####", "#####.#", "+#.######", "##",
                            "#########.###"};
  std::vector<double> values = hard_cases();
  for (const double v : {0.0005, 0.00049999, 2.5, 3.5, 12.345, 12.355, 0.125, -0.125, 99.995, 9999.5, 1e12, -1e5})
    values.push_back(v);
  for (uint64_t u = 0x30000000u; u < 0x5f000000u; u += 104729) values.push_back(from_bits(static_cast<uint32_t>(u)));
  for (const char* picture : pictures)
    for (const double v : values) {
      EXPECT_EQ(format_using(picture, v), format_using_long_form(picture, v)) << picture << " " << v;
      EXPECT_EQ(format_using(picture, -v), format_using_long_form(picture, -v)) << picture << " " << -v;
    }
}

}  // namespace
}  // namespace tv
