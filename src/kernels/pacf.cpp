#include "kernels/pacf.hpp"

#include <cmath>
#include <limits>

#include "kernels/interval_chi_square.hpp"

namespace tv {

namespace {

using interval_detail::ChiSquared;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
size_t at(int i) { return static_cast<size_t>(i); }
}  // namespace

std::vector<double> partial_autocorrelation(std::span<const float> r) {
  const int last = static_cast<int>(r.size()) - 1;
  if (last < 0) return {};
  std::vector<double> pacf(r.size(), nan);
  pacf[0] = 1;
  if (r[0] == 0) return pacf;
  const auto rho = [&](int k) { return static_cast<double>(r[at(k)]) / r[0]; };
  std::vector<double> phi(r.size()), previous(r.size());  // phi(k, 1 .. k)
  double variance = 1;
  for (int k = 1; k <= last; ++k) {
    double num = rho(k);
    for (int j = 1; j < k; ++j) num -= previous[at(j)] * rho(k - j);
    const double a = num / variance;
    if (!(variance > 0) || !std::isfinite(a)) break;
    phi[at(k)] = a;
    for (int j = 1; j < k; ++j) phi[at(j)] = previous[at(j)] - a * previous[at(k - j)];
    variance *= 1 - a * a;
    pacf[at(k)] = a;
    previous = phi;
  }
  return pacf;
}

LjungBox ljung_box(std::span<const float> r, int n) {
  LjungBox lb{std::vector<double>(r.size(), nan), std::vector<double>(r.size(), nan)};
  if (r.empty()) return lb;
  lb.q[0] = 0;
  double sum = 0;
  const double nn = n;
  for (int k = 1; k < static_cast<int>(r.size()) && k < n; ++k) {
    const double rk = r[at(k)];
    sum += rk * rk / (nn - k);
    const double q = nn * (nn + 2) * sum;
    lb.q[at(k)] = q;
    lb.p[at(k)] = q > 0 ? boost::math::cdf(boost::math::complement(ChiSquared(k), q)) : 1;
  }
  return lb;
}

double correlation_band95(int n) { return n > 0 ? 1.96 / std::sqrt(static_cast<double>(n)) : nan; }

}  // namespace tv
