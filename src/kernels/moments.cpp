/*
 * Sums powers of the distances from a pivot over a block and takes roots of the sums to give two
 * neighbouring moments. moment_pass gathers both sums in one walk; moments_of_pass then needs the
 * same order k, and the weight that fits the domain. No state outlives a call, and a double sum
 * that stops being finite is thrown as an overflow.
 */
#include "kernels/moments.hpp"

#include <cmath>
#include <cstddef>

#include "console/checked_math.hpp"

namespace tv {

namespace {

double checked_double(double v) {
  if (!std::isfinite(v)) throw BasicError(err::overflow);
  return v;
}

double log10_or_zero(double v) {
  if (v == 0) return 0;
  if (v < 0) throw BasicError(err::illegal_function_call);
  return std::log10(v);
}

// The limit test without logarithms while the binary exponents leave it far off: ilogb is
// floor(log2), so the two together are at most 2 below the true log2 of the product.
bool past_limit(double b, double term) {
  constexpr double limit_log2 = numerical_limit / 0.30102999566398120;
  // Zeros go apart because ilogb of 0 is a huge negative int that could overflow the addition
  // below.
  if (b == 0 || term == 0) return log10_or_zero(std::fabs(b)) + log10_or_zero(term) > numerical_limit;
  if (term < 0) throw BasicError(err::illegal_function_call);
  if (std::ilogb(b) + std::ilogb(term) + 2 < limit_log2) return false;
  return std::log10(std::fabs(b)) + std::log10(term) > numerical_limit;
}

double root_of(double ratio, int order) {
  if (ratio < 0) throw BasicError(err::illegal_function_call);
  return std::pow(ratio, 1.0 / order);
}

}  // namespace

double value_sum(std::span<const float> x) {
  double w = 0;
  for (const float v : x) w += v;
  return checked_double(w);
}

double time_centroid(std::span<const float> x) {
  double w = 0, tw = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    w += x[i];
    tw += static_cast<double>(i + 1) * x[i];
  }
  if (w == 0) throw BasicError(err::division_by_zero);
  return checked_double(tw / w);
}

float first_moment(std::span<const float> x, MomentDomain domain, double pivot) {
  double sum = 0, weight = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (domain == MomentDomain::time) {
      sum += (static_cast<double>(i + 1) - pivot) * x[i];
      weight += x[i];
    } else {
      sum += x[i] - pivot;
      weight += 1;
    }
  }
  // An empty block also ends here, in either domain.
  if (weight == 0) throw BasicError(err::division_by_zero);
  return checked_single(checked_double(sum) / weight);
}

MomentPass moment_pass(std::span<const float> x, MomentDomain domain, double pivot, int k,
                       const std::function<bool()>& stop) {
  MomentPass pass;
  const bool time = domain == MomentDomain::time;
  for (size_t i = 0; i < x.size(); ++i) {
    if (stop && stop()) {
      pass.stopped = true;
      return pass;
    }
    const double d = time ? static_cast<double>(i + 1) - pivot : x[i] - pivot;
    double term = std::pow(std::fabs(d), k);
    if (time) term *= x[i];
    // An infinite term must be caught before past_limit, where ilogb would give INT_MAX and the
    // addition overflow.
    checked_double(term);
    const bool limit = past_limit(pass.b, term);
    pass.a = checked_double(pass.a + term);
    // d keeps its sign, so this is the odd order: d = -2 with k = 2 in amplitude adds 4 to a and
    // -8 to b.
    pass.b = checked_double(pass.b + checked_double(d * term));
    if (limit) {
      pass.limit_reached = true;
      return pass;
    }
  }
  return pass;
}

MomentPair moments_of_pass(const MomentPass& pass, int k, double weight) {
  if (weight == 0) throw BasicError(err::division_by_zero);
  MomentPair m;
  m.even = checked_single(root_of(pass.a / weight, k));
  // The root is taken of the magnitude and the sign put back after: b = -32, weight 4, k = 2 gives
  // -2.
  const double odd = root_of(std::fabs(pass.b) / weight, k + 1);
  m.odd = checked_single(pass.b < 0 ? -odd : odd);
  return m;
}

}  // namespace tv
