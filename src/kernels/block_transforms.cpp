#include "kernels/block_transforms.hpp"

#include <cmath>
#include <vector>

#include "console/checked_math.hpp"

namespace tv {

void log10_block(std::span<float> v) {
  const float ln10 = std::log(10.0f);
  for (float& x : v) x = x > 0 ? std::log(x) / ln10 : 0.0f;
}

void hanning_pass(std::span<float> v) {
  const size_t n = v.size();
  if (n < 2) return;
  std::vector<float> out(n);
  out[0] = 0.5f * v[0] + 0.5f * v[1];
  for (size_t i = 1; i + 1 < n; ++i) out[i] = 0.25f * v[i - 1] + 0.5f * v[i] + 0.25f * v[i + 1];
  out[n - 1] = 0.5f * v[n - 1] + 0.5f * v[n - 2];
  std::copy(out.begin(), out.end(), v.begin());
}

void linear_detrend(std::span<float> v) {
  const float n = static_cast<float>(v.size());
  const float c = (n + 1) / 2;
  const float d = n * (n * n - 1) / 12;
  float s = 0;
  for (size_t k = 1; k <= v.size(); ++k) s += (static_cast<float>(k) - c) * v[k - 1];
  const float b = checked_div(s, d);
  for (size_t k = 1; k <= v.size(); ++k) v[k - 1] -= (static_cast<float>(k) - c) * b;
}

void mean_detrend(std::span<float> v) {
  if (v.empty()) return;
  float sum = 0;
  for (const float x : v) sum += x;
  const float m = checked_div(sum, static_cast<float>(v.size()));
  for (const float x : v) (void)checked_single(static_cast<double>(x) - m);  // before any value changes
  for (float& x : v) x -= m;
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
  const float pi = 3.14159f;
  for (int t = 1; t <= m; ++t) {
    const float w = 0.5f - 0.5f * std::cos((pi * static_cast<float>(t) - 0.5f) / static_cast<float>(m));
    v[static_cast<size_t>(t - 1)] *= w;
    v[static_cast<size_t>(n - t)] *= w;
  }
}

}  // namespace tv
