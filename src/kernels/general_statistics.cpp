#include "kernels/general_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "console/checked_math.hpp"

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
  float st = 0, stt = 0, sx = 0, stx = 0;
  float t = 0;
  for (const float v : x) {
    t += 1;
    st += t;
    stt += t * t;
    sx += v;
    stx += t * v;
  }
  const float n = static_cast<float>(x.size());
  LeastSquaresLine line;
  line.slope = checked_div(checked_single(n * stx - sx * st), checked_single(n * stt - st * st));
  line.intercept = checked_div(checked_single(sx - line.slope * st), n);
  return line;
}

namespace {

template <class Term>
float successive_differences(std::span<const float> x, Term term) {
  float sum = 0;
  for (size_t t = 1; t < x.size(); ++t) sum += term(x[t] - x[t - 1]);
  return checked_div(checked_single(sum), static_cast<float>(x.size()) - 2);
}

// Single sums of a constant series need not cancel (seven times 0.1 leaves a spread that would
// make r 0.75), so a series without two different values has no spread at all.
bool is_constant(std::span<const float> x) {
  for (const float v : x)
    if (v != x[0]) return false;
  return true;
}

}  // namespace

float slew_rate(std::span<const float> x) {
  return successive_differences(x, [](float d) { return d; });
}

float lability(std::span<const float> x) {
  return successive_differences(x, [](float d) { return std::fabs(d); });
}

float pearson_r(std::span<const float> a, std::span<const float> b) {
  float sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (size_t t = 0; t < a.size() && t < b.size(); ++t) {
    sa += a[t];
    sb += b[t];
    saa += a[t] * a[t];
    sbb += b[t] * b[t];
    sab += a[t] * b[t];
  }
  if (is_constant(a) || is_constant(b)) return no_correlation;
  const float n = static_cast<float>(a.size());
  const float spread_a = checked_single(n * saa - sa * sa), spread_b = checked_single(n * sbb - sb * sb);
  // Rounding can still leave a spread a hair below zero: no spread either.
  if (spread_a <= 0 || spread_b <= 0) return no_correlation;
  const float root = checked_sqrt(checked_single(static_cast<double>(spread_a) * spread_b));
  if (root == 0) return no_correlation;
  return checked_div(checked_single(n * sab - sa * sb), root);
}

}  // namespace tv
