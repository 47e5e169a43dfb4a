#include "kernels/correlation.hpp"

#include <cstddef>

#include "console/checked_math.hpp"

namespace tv {

float block_mean(std::span<const float> x) {
  float sum = 0;
  for (const float v : x) sum += v;
  return checked_div(checked_single(sum), static_cast<float>(x.size()));
}

float sum_of_squares(std::span<const float> x, float m) {
  float d = 0;
  for (const float v : x) d += (v - m) * (v - m);
  // A float sum that ran past the single range is overflow, as it is for the program.
  return checked_single(d);
}

float lag_sum(std::span<const float> a, float ma, std::span<const float> b, float mb, int k) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a.size());
  const std::ptrdiff_t lag = k, first = lag < 0 ? -lag : 0, last = lag < 0 ? n : n - lag;
  float c = 0;
  for (std::ptrdiff_t t = first; t < last; ++t) c += (a[static_cast<size_t>(t)] - ma) * (b[static_cast<size_t>(t + lag)] - mb);
  return checked_single(c);
}

float autocorrelation_coefficient(float c, float d) { return checked_div(c, d); }

float cross_correlation_coefficient(float c, float d1, float d2) {
  const float root = checked_sqrt(checked_single(static_cast<double>(d1) * d2));
  return checked_div(c, root);
}

}  // namespace tv
