// Arithmetic that traps as the program's error numbers, since floats do not.
#include "console/checked_math.hpp"

#include <gtest/gtest.h>

#include "support/error_of.hpp"

#include <functional>
#include <limits>

namespace tv {
namespace {

using test::error_of;

TEST(CheckedMath, FailuresRaiseTheirErrorNumbers) {
  const struct {
    const char* what;
    std::function<void()> f;
    int number;
  } cases[] = {
      {"x / 0", [] { checked_div(1, 0); }, err::division_by_zero},
      {"0 / 0", [] { checked_div(0, 0); }, err::division_by_zero},
      {"single overflow", [] { checked_div(3e38, 1e-3); }, err::overflow},
      {"sqrt of negative", [] { checked_sqrt(-1); }, err::illegal_function_call},
      {"log of zero", [] { checked_log10(0); }, err::illegal_function_call},
      {"log of negative", [] { checked_log(-2); }, err::illegal_function_call},
      {"fractional power of negative", [] { checked_pow(-8, 0.5); }, err::illegal_function_call},
      {"negative power of zero", [] { checked_pow(0, -1); }, err::division_by_zero},
      {"16-bit overflow", [] { checked_int16(32767.6); }, err::overflow},
      {"32-bit overflow", [] { checked_int32(3e9); }, err::overflow},
      {"NaN stored", [] { checked_single(std::numeric_limits<double>::quiet_NaN()); }, err::overflow},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.f), c.number) << c.what;
}

TEST(CheckedMath, ValidArgumentsGiveTheUsualResults) {
  EXPECT_FLOAT_EQ(checked_div(1, 4), 0.25f);
  EXPECT_FLOAT_EQ(checked_sqrt(2.25), 1.5f);
  EXPECT_FLOAT_EQ(checked_log10(1000), 3.0f);
  EXPECT_FLOAT_EQ(checked_pow(-2, 3), -8.0f);
  EXPECT_EQ(checked_int16(-32768.4), -32768);
  EXPECT_EQ(checked_int16(2.5), 2);  // halves to even
  EXPECT_EQ(checked_int16(3.5), 4);
  EXPECT_EQ(checked_int32(-2.5), -2);
}

}  // namespace
}  // namespace tv
