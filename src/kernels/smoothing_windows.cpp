#include "kernels/smoothing_windows.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr float pi = 3.14159f;
}  // namespace

std::string_view window_name(int window_kind) {
  constexpr std::string_view names[] = {"",       "Tukey-Hamming", "Tukey",           "Hanning",
                                        "Parzen", "Bartlett",      "Daniell Unit",    "Raw Periodograms"};
  return window_kind >= 1 && window_kind <= 7 ? names[window_kind] : "";
}

std::vector<float> window_weights(int window_kind, int window_span) {
  if (window_kind < 1 || window_kind > 6) return {};
  const int h = window_span / 2;
  if (h < 1) return {1.0f};
  std::vector<float> w(static_cast<size_t>(h) + 1);
  const float hf = static_cast<float>(h);
  for (int l = 0; l <= h; ++l) {
    const float r = static_cast<float>(l) / hf;
    float v = 1;
    switch (window_kind) {
      case 1: v = 0.54f + 0.46f * std::cos(pi * static_cast<float>(l) / hf); break;
      case 2:
      case 3: v = 0.5f + 0.5f * std::cos(pi * static_cast<float>(l) / hf); break;
      case 4: v = l <= h / 2 ? 1 - 6 * r * r + 6 * r * r * r : 2 * (1 - r) * (1 - r) * (1 - r); break;
      case 5: v = 1 - r; break;
      default: v = 1; break;
    }
    w[static_cast<size_t>(l)] = v;
  }
  float sum = w[0];
  for (int l = 1; l <= h; ++l) sum += 2 * w[static_cast<size_t>(l)];
  for (float& v : w) v /= sum;
  return w;
}

void smooth_pass(std::span<float> x, std::span<const float> weights, int window_span, bool quadrature) {
  if (x.empty() || weights.empty()) return;
  const int last = static_cast<int>(x.size()) - 1;  // H
  const int span = std::max(window_span, static_cast<int>(weights.size()) - 1);
  const int h = static_cast<int>(weights.size()) - 1;
  const float sign = quadrature ? -1.0f : 1.0f;
  // A span longer than the spectrum mirrors no further than its ends.
  const auto at = [&](int i) { return x[static_cast<size_t>(std::clamp(i, 0, last))]; };
  std::vector<float> e(static_cast<size_t>(last + 2 * span + 1));
  const auto ext = [&](int j) -> float& { return e[static_cast<size_t>(j + span)]; };
  for (int j = 1; j <= last; ++j) ext(j) = x[static_cast<size_t>(j)];
  for (int j = 1; j <= span; ++j) {
    ext(-j) = sign * at(j);
    ext(last + j) = sign * at(last - j);
  }
  ext(0) = quadrature ? 0.0f : at(1);
  std::vector<float> y(x.size());
  for (int k = 0; k <= last; ++k) {
    float sum = 0;
    for (int l = -h; l <= h; ++l) sum += ext(k + l) * weights[static_cast<size_t>(std::abs(l))];
    y[static_cast<size_t>(k)] = sum;
  }
  std::copy(y.begin(), y.end(), x.begin());
}

}  // namespace tv
