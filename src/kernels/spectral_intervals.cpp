#include "kernels/spectral_intervals.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kernels/interval_chi_square.hpp"

namespace tv {

namespace {

using interval_detail::ChiSquared;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

size_t at(int i) { return static_cast<size_t>(i); }

double sum_of_squares(std::span<const double> c) {
  double s = 0;
  for (const double v : c) s += v * v;
  return s;
}

// Where element i of the extended spectrum comes from, as the smoothing pass builds it.
int source_of(int i, int last) {
  if (i == 0) return std::min(1, last);
  if (i < 0) return std::clamp(-i, 0, last);
  if (i > last) return std::clamp(2 * last - i, 0, last);
  return i;
}

// v := v A, A one smoothing pass: every output's share handed back to the ordinates it read.
std::vector<double> pass_back(const std::vector<double>& v, std::span<const float> w, int last) {
  const int h = static_cast<int>(w.size()) - 1;
  std::vector<double> u(v.size());
  for (int k = 0; k <= last; ++k) {
    if (v[at(k)] == 0) continue;
    for (int l = -h; l <= h; ++l) u[at(source_of(k + l, last))] += v[at(k)] * w[at(std::abs(l))];
  }
  return u;
}

// A window no wider than the spectrum mirrors it into an even sequence of period 2H, which each
// pass keeps even: p passes are then the effective weights wrapped onto that period, and ordinate
// k reads raw ordinate j through c(j - k) and c(-j - k). Ordinate 0's copy of ordinate 1 before
// every pass after the first is left out, which moves nu only within the passes' reach of 0.
std::vector<double> periodic_degrees_of_freedom(const std::vector<double>& c, int last) {
  const int period = 2 * last;
  const int reach = static_cast<int>(c.size() / 2);
  const auto wrap = [&](int i) { return at(((i % period) + period) % period); };
  std::vector<double> wrapped(at(period));
  for (int i = -reach; i <= reach; ++i) wrapped[wrap(i)] += c[at(i + reach)];
  const auto cw = [&](int i) { return wrapped[wrap(i)]; };
  std::vector<double> nu(at(last) + 1), row(at(last) + 1);
  for (int k = 0; k <= last; ++k) {
    std::fill(row.begin(), row.end(), 0.0);
    row[1] = cw(k);  // raw ordinate 0 is ordinate 1
    for (int j = 1; j < last; ++j) row[at(j)] += cw(j - k) + cw(-j - k);
    row[at(last)] = (last == 1 ? row[1] : 0) + cw(last - k);
    nu[at(k)] = 2 / sum_of_squares(row);
  }
  return nu;
}

}  // namespace

std::vector<double> effective_weights(std::span<const float> weights, int passes) {
  std::vector<double> c{1.0};
  if (weights.empty()) return c;
  const int h = static_cast<int>(weights.size()) - 1;
  for (int p = 0; p < passes; ++p) {
    std::vector<double> next(c.size() + 2 * at(h));
    for (size_t i = 0; i < c.size(); ++i)
      for (int l = -h; l <= h; ++l) next[i + at(l + h)] += c[i] * weights[at(std::abs(l))];
    c = std::move(next);
  }
  return c;
}

double degrees_of_freedom(std::span<const double> effective) { return 2 / sum_of_squares(effective); }

std::vector<double> ordinate_degrees_of_freedom(std::span<const float> weights, int passes, int last_index,
                                               double work_budget) {
  const int last = std::max(last_index, 0);
  if (weights.empty() || passes < 1) return std::vector<double>(at(last) + 1, 2.0);
  const std::vector<double> c = effective_weights(weights, passes);
  const double interior = degrees_of_freedom(c);
  std::vector<double> nu(at(last) + 1, interior);
  // The ordinates whose passes reach no further than 1 .. H read raw ordinates only as the
  // interior ones do; the others are followed back through every pass.
  const int h = static_cast<int>(weights.size()) - 1;
  const int reach = passes * h;
  const auto folded = [&](int k) { return k - reach < 1 || k + reach > last; };
  double work = 0;
  for (int k = 0; k <= last; ++k)
    if (folded(k)) work += static_cast<double>(passes) * (std::min(2 * reach, last) + 1) * (2 * h + 1);
  if (work > work_budget && h <= last) return periodic_degrees_of_freedom(c, last);
  for (int k = 0; k <= last; ++k) {
    if (!folded(k)) continue;
    std::vector<double> v(at(last) + 1);
    v[at(k)] = 1;
    for (int p = 0; p < passes; ++p) v = pass_back(v, weights, last);
    // Before the first pass ordinate 0 holds ordinate 1.
    if (last >= 1) {
      v[1] += v[0];
      v[0] = 0;
    }
    nu[at(k)] = degrees_of_freedom(v);
  }
  return nu;
}

double spectral_bandwidth(std::span<const double> effective, int fft_size) {
  return 1 / (fft_size * sum_of_squares(effective));
}

Interval chi_square_interval(double s, double nu) {
  // The quantiles of the last nu are kept: a spectrum's ordinates share a few values of nu, and
  // each quantile is an iterative search.
  struct Quantiles {
    double nu = std::numeric_limits<double>::quiet_NaN(), upper = 0, lower = 0;
  };
  thread_local Quantiles kept;
  if (!(kept.nu == nu)) {
    const ChiSquared chi2(nu);
    kept = {nu, boost::math::quantile(chi2, 0.975), boost::math::quantile(chi2, 0.025)};
  }
  return {nu * s / kept.upper, nu * s / kept.lower};
}

double coherence_level95(double nu) {
  if (nu <= 2) return 1;
  return 1 - std::pow(0.05, 1 / (nu / 2 - 1));
}

Interval cross_phase_interval(double phase, double root_coherence, double nu) {
  const double k2 = root_coherence * root_coherence;
  const double half = k2 > 0 ? std::min(1.96 * std::sqrt(std::max(1 / k2 - 1, 0.0) / nu), std::numbers::pi)
                             : std::numbers::pi;
  return {phase - half, phase + half};
}

std::vector<double> cumulative_periodogram(std::span<const float> raw_power) {
  if (raw_power.empty()) return {};
  std::vector<double> c(raw_power.size());
  double sum = 0;
  for (size_t k = 1; k < raw_power.size(); ++k) c[k] = sum += raw_power[k];
  if (sum == 0) return std::vector<double>(raw_power.size(), nan);
  for (double& v : c) v /= sum;
  return c;
}

double periodogram_band95(int last_index) {
  if (last_index < 2) return nan;
  const double root_n = std::sqrt(last_index - 1.0);
  return 1.3581 / (root_n + 0.12 + 0.11 / root_n);
}

}  // namespace tv
