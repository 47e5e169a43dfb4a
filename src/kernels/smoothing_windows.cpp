#include "kernels/smoothing_windows.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "console/checked_math.hpp"
#include "kernels/lanes.hpp"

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

namespace {

// sums[k] = the sum over l = -h..h, in that order, of e[k + l]·w[|l|] in double precision, for
// k < count. Eight k side by side, each lane with its own sum in the same order as one alone;
// a float times a float is exact in double, so only the order of the sums matters.
TV_WIDE void weighted_sums(const float* e, const float* w, int h, size_t count, double* sums) {
  size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    Doubles8 sum{};
    for (int l = -h; l <= h; ++l) {
      const Doubles8 weight = static_cast<double>(w[std::abs(l)]) - Doubles8{};
      sum += __builtin_convertvector(load<Floats8>(e + static_cast<ptrdiff_t>(k) + l), Doubles8) * weight;
    }
    store(sums + k, sum);
  }
  for (; k < count; ++k) {
    double sum = 0;
    for (int l = -h; l <= h; ++l) sum += static_cast<double>(e[static_cast<ptrdiff_t>(k) + l]) * w[std::abs(l)];
    sums[k] = sum;
  }
}

}  // namespace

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
  std::vector<double> sums(x.size());
  weighted_sums(&ext(0), weights.data(), h, x.size(), sums.data());
  for (size_t k = 0; k < x.size(); ++k) x[k] = checked_single(sums[k]);
}

}  // namespace tv
