#include "kernels/fft.hpp"

#include <cmath>
#include <utility>

namespace tv {

int fft_size(int n) {
  int m = 2;
  while (m < n) m *= 2;
  return m;
}

int bit_reversal(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) {
    r = 2 * r + (v % 2);
    v /= 2;
  }
  return r;
}

bool fft(std::span<float> re, std::span<float> im, int m, const std::function<bool()>& stop) {
  const auto stopped = [&] { return stop && stop(); };
  int nu = 0;
  while ((1 << nu) < m) ++nu;
  const float theta = 8.0f * std::atan(1.0f) / static_cast<float>(m);
  int q = m / 2, nu1 = nu - 1, k = 0;
  for (int stage = 1; stage <= nu; ++stage) {
    do {
      if (stopped()) return true;
      const float angle = static_cast<float>(bit_reversal(k >> nu1, nu)) * theta;
      const float c = std::cos(angle), s = std::sin(angle);
      for (int i = 0; i < q; ++i) {
        const size_t a = static_cast<size_t>(k + 1), b = static_cast<size_t>(k + 1 + q);
        const float tr = c * re[b] + s * im[b];
        const float ti = c * im[b] - s * re[b];
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] = re[a] + tr;
        im[a] = im[a] + ti;
        ++k;
      }
      k += q;
    } while (k < m);
    k = 0;
    --nu1;
    q /= 2;
  }
  for (int j = 1; j <= m; ++j) {
    if (stopped()) return true;
    const int i = bit_reversal(j - 1, nu) + 1;
    if (i > j) {
      std::swap(re[static_cast<size_t>(j)], re[static_cast<size_t>(i)]);
      std::swap(im[static_cast<size_t>(j)], im[static_cast<size_t>(i)]);
    }
  }
  const float mf = static_cast<float>(m);
  for (size_t i = 0; i <= static_cast<size_t>(m / 2); ++i) {
    re[i] = re[i + 1] * 2.0f / mf;
    im[i] = im[i + 1] * -2.0f / mf;
  }
  return false;
}

float spectral_phase(float a, float b) {
  if (a == 0) return 0;
  float phi = std::atan(b / a);
  if (a < 0 && b != 0) phi += (b > 0 ? 1.0f : -1.0f) * 3.14159f;
  return phi;
}

}  // namespace tv
