#include "kernels/smoothing_windows.hpp"

#include <algorithm>
#include <cmath>

#include "console/checked_math.hpp"

namespace tv {

namespace {
constexpr double pi = 3.14159f;  // the program's single 3.14159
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
  std::vector<double> w(static_cast<size_t>(h) + 1);
  const double hf = h;
  for (int l = 0; l <= h; ++l) {
    const double r = l / hf;
    double v = 1;
    switch (window_kind) {
      case 1: v = 0.54 + 0.46 * std::cos(pi * l / hf); break;
      case 2:
      case 3: v = 0.5 + 0.5 * std::cos(pi * l / hf); break;
      case 4: v = l <= h / 2 ? 1 - 6 * r * r + 6 * r * r * r : 2 * (1 - r) * (1 - r) * (1 - r); break;
      case 5: v = 1 - r; break;
      default: v = 1; break;
    }
    w[static_cast<size_t>(l)] = v;
  }
  double sum = w[0];
  for (int l = 1; l <= h; ++l) sum += 2 * w[static_cast<size_t>(l)];
  std::vector<float> normalised(w.size());
  for (size_t l = 0; l < w.size(); ++l) normalised[l] = static_cast<float>(w[l] / sum);
  return normalised;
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
    double sum = 0;
    for (int l = -h; l <= h; ++l) sum += static_cast<double>(ext(k + l)) * weights[static_cast<size_t>(std::abs(l))];
    y[static_cast<size_t>(k)] = checked_single(sum);
  }
  std::copy(y.begin(), y.end(), x.begin());
}

}  // namespace tv
