/*
 * Forms the sums of a correlogram about means the caller supplies, and divides them into
 * coefficients.
 */
#include "kernels/correlation.hpp"

#include <cmath>
#include <cstddef>

#include "console/checked_math.hpp"

namespace tv {

float sum_of_squares(std::span<const float> x, double m) {
  double d = 0;
  for (const float v : x) d += (v - m) * (v - m);
  return checked_single(d);
}

float lag_sum(std::span<const float> a, double ma, std::span<const float> b, double mb, int k) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a.size());
  // With n = 5, k = 2 runs t over 0 to 2 and k = -2 over 2 to 4, so t + lag stays inside the
  // block.
  const std::ptrdiff_t lag = k, first = lag < 0 ? -lag : 0, last = lag < 0 ? n : n - lag;
  double c = 0;
  for (std::ptrdiff_t t = first; t < last; ++t)
    c += (a[static_cast<size_t>(t)] - ma) * (b[static_cast<size_t>(t + lag)] - mb);
  return checked_single(c);
}

float autocorrelation_coefficient(float c, float d) { return checked_div(c, d); }

float cross_correlation_coefficient(float c, float d1, float d2) {
  // Checked first, since the root of a negative sum would be NaN.
  if (d1 < 0 || d2 < 0) throw BasicError(err::illegal_function_call);
  return checked_div(c, std::sqrt(static_cast<double>(d1)) * std::sqrt(static_cast<double>(d2)));
}

}  // namespace tv
