#include "kernels/general_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "console/checked_math.hpp"
#include "kernels/block_statistics.hpp"

namespace tv {

RowExtremes find_row_extremes(std::span<const float> v) {
  RowExtremes e;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] > e.largest) e.largest = v[i], e.index_of_largest = static_cast<int>(i);
    if (v[i] < e.smallest) e.smallest = v[i], e.index_of_smallest = static_cast<int>(i);
  }
  // A block wholly beyond a bound would keep the bound as its extreme, a value it does not hold
  // (a minimum of 9999999 for values of 2e7): its own extreme is taken instead.
  // Both element searches keep the first of equal extremes, as the scan does.
  if (v.empty()) return e;
  if (e.index_of_largest < 0) {
    const auto at = std::max_element(v.begin(), v.end());
    e.largest = *at, e.index_of_largest = static_cast<int>(at - v.begin());
  }
  if (e.index_of_smallest < 0) {
    const auto at = std::min_element(v.begin(), v.end());
    e.smallest = *at, e.index_of_smallest = static_cast<int>(at - v.begin());
  }
  return e;
}

LeastSquaresLine least_squares_line(std::span<const float> x) {
  // (N Stx - Sx St) / (N Stt - St^2) is this over N^2; about the means it cannot cancel.
  const double n = static_cast<double>(x.size());
  const double mean_t = (n + 1) / 2, mean_x = x.empty() ? 0 : block_mean(x);
  double stt = 0, stx = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double dt = static_cast<double>(i + 1) - mean_t;
    stt += dt * dt;
    stx += dt * (x[i] - mean_x);
  }
  if (stt == 0) throw BasicError(err::division_by_zero);
  const double slope = stx / stt;
  LeastSquaresLine line;
  line.slope = checked_single(slope);
  line.intercept = checked_single(mean_x - slope * mean_t);
  return line;
}

namespace {

template <class Term>
float successive_differences(std::span<const float> x, Term term) {
  double sum = 0;
  for (size_t t = 1; t < x.size(); ++t) sum += term(static_cast<double>(x[t]) - x[t - 1]);
  return checked_div(sum, static_cast<double>(x.size()) - 2);
}

}  // namespace

float slew_rate(std::span<const float> x) {
  return successive_differences(x, [](double d) { return d; });
}

float lability(std::span<const float> x) {
  return successive_differences(x, [](double d) { return std::fabs(d); });
}

float pearson_r(std::span<const float> a, std::span<const float> b) {
  const std::span<const float> x = a.first(std::min(a.size(), b.size())), y = b.first(x.size());
  if (x.empty()) return no_correlation;
  const double mx = block_mean(x), my = block_mean(y);
  // A block of equal values has its mean exactly, so its spread is exactly 0.
  double sxx = 0, syy = 0, sxy = 0;
  for (size_t t = 0; t < x.size(); ++t) {
    const double dx = x[t] - mx, dy = y[t] - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const double root = std::sqrt(sxx) * std::sqrt(syy);
  if (root == 0) return no_correlation;
  return checked_single(sxy / root);
}

}  // namespace tv
