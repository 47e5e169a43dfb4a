/*
 * Changes a block of samples in place: logarithm, smoothing, trend or mean removal, differencing
 * and end tapering. Smoothing, differencing and the linear detrend build their results in a
 * separate vector and copy it back last, so the old values stay readable and an error leaves the
 * block as it was.
 */
#include "kernels/block_transforms.hpp"

#include <cmath>
#include <vector>

#include "console/checked_math.hpp"
#include "kernels/block_statistics.hpp"

namespace tv {

void log10_block(std::span<float> v) {
  const double ln10 = std::log(10.0);
  for (float& x : v) x = x > 0 ? static_cast<float>(std::log(static_cast<double>(x)) / ln10) : 0.0f;
}

void hanning_pass(std::span<float> v) {
  const size_t n = v.size();
  if (n < 2) return;
  std::vector<float> out(n);
  const auto half = [](double a, double b) { return static_cast<float>(0.5 * a + 0.5 * b); };
  // An end point has one neighbour and takes half of it: 0, 4, 0 becomes 2, 2, 2.
  out[0] = half(v[0], v[1]);
  for (size_t i = 1; i + 1 < n; ++i)
    out[i] = static_cast<float>(0.25 * v[i - 1] + 0.5 * v[i] + 0.25 * v[i + 1]);
  out[n - 1] = half(v[n - 1], v[n - 2]);
  std::copy(out.begin(), out.end(), v.begin());
}

void linear_detrend(std::span<float> v) {
  const double n = static_cast<double>(v.size());
  // c is the mean point number and d the sum of squared distances from it: for n = 3, c = 2 and d
  // = 2. The weights k - c add up to 0, so the block's own mean need not come off first.
  const double c = (n + 1) / 2;
  const double d = n * (n * n - 1) / 12;
  double s = 0;
  for (size_t k = 1; k <= v.size(); ++k) s += (static_cast<double>(k) - c) * v[k - 1];
  if (d == 0) throw BasicError(err::division_by_zero);
  const double b = s / d;
  std::vector<float> out(v.size());
  for (size_t k = 1; k <= v.size(); ++k) out[k - 1] = checked_single(v[k - 1] - (static_cast<double>(k) - c) * b);
  std::copy(out.begin(), out.end(), v.begin());
}

void mean_detrend(std::span<float> v) {
  if (v.empty()) return;
  const double m = block_mean(v);
  for (const float x : v) (void)checked_single(x - m);  // before any value changes
  for (float& x : v) x = static_cast<float>(x - m);
}

void prewhiten(std::span<float> v) {
  const size_t n = v.size();
  if (n < 2) return;
  std::vector<float> d(n);
  for (size_t i = 0; i + 1 < n; ++i) d[i] = checked_single(static_cast<double>(v[i + 1]) - v[i]);
  d[n - 1] = d[n - 2];
  std::copy(d.begin(), d.end(), v.begin());
}

int taper_points(float taper_fraction, int n) {
  // The product stays single: 0.7 of 5 points is 3.5 here (m = 2), 3.4999... in double (m = 1).
  const volatile float product = taper_fraction * static_cast<float>(n);
  return static_cast<int>(round_half_even(product)) / 2;
}

void cosine_taper(std::span<float> v, float taper_fraction) {
  const int n = static_cast<int>(v.size());
  const int m = taper_points(taper_fraction, n);
  // The program's constant is the single 3.14159, and 0.5 comes off after the product.
  const double pi = 3.14159f;
  // m = 2 gives the weights 0.376 and 0.984; m = 0 skips the loop and its division. A fraction of
  // at most 1 keeps the two ends from overlapping.
  for (int t = 1; t <= m; ++t) {
    const double w = 0.5 - 0.5 * std::cos((pi * t - 0.5) / m);
    float& first = v[static_cast<size_t>(t - 1)];
    first = static_cast<float>(first * w);
    float& last = v[static_cast<size_t>(n - t)];
    last = static_cast<float>(last * w);
  }
}

}  // namespace tv
