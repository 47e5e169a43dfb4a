#include "kernels/pacf.hpp"

#include <cmath>
#include <limits>

#include "kernels/interval_chi_square.hpp"
#include "kernels/lanes.hpp"

namespace tv {

namespace {

using interval_detail::ChiSquared;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
size_t at(int i) { return static_cast<size_t>(i); }
}  // namespace

namespace {

// Eight doubles in the opposite order.
TV_INLINE Doubles8 reversed(const Doubles8& v) { return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }

// One step of the recursion in place: phi(k, j) = phi(k-1, j) - a·phi(k-1, k-j) for j = 1 .. k-1,
// taken in pairs (j, k-j) from both ends, eight pairs at a time; and on the way the sum over
// those j of phi(k, j)·rho(k+1-j), the next lag's sum but for its last term.
TV_WIDE double levinson_step(double* phi, const double* rho, int k, double a) {
  const Doubles8 av = a - Doubles8{};
  Doubles8 lanes{};
  int j = 1;
  for (; j + 7 < k - j - 7; j += 8) {
    const Doubles8 low = load<Doubles8>(phi + j), high = reversed(load<Doubles8>(phi + k - j - 7));
    const Doubles8 new_low = low - av * high, new_high = high - av * low;
    store(phi + j, new_low);
    store(phi + k - j - 7, reversed(new_high));
    lanes += new_low * reversed(load<Doubles8>(rho + k - j - 6)) + new_high * load<Doubles8>(rho + j + 1);
  }
  double sum = 0;
  for (int i = 0; i < 8; ++i) sum += lanes[i];
  for (; j < k - j; ++j) {
    const double low = phi[j], high = phi[k - j];
    phi[j] = low - a * high;
    phi[k - j] = high - a * low;
    sum += phi[j] * rho[k + 1 - j] + phi[k - j] * rho[j + 1];
  }
  if (j == k - j) {
    phi[j] = phi[j] - a * phi[j];
    sum += phi[j] * rho[k + 1 - j];
  }
  return sum;
}

}  // namespace

std::vector<double> partial_autocorrelation(std::span<const float> r) {
  const int last = static_cast<int>(r.size()) - 1;
  if (last < 0) return {};
  std::vector<double> pacf(r.size(), nan);
  pacf[0] = 1;
  if (r[0] == 0) return pacf;
  std::vector<double> rho(r.size());
  for (size_t k = 0; k < r.size(); ++k) rho[k] = static_cast<double>(r[k]) / r[0];
  std::vector<double> phi(r.size());  // phi(k, 1 .. k)
  double variance = 1;
  double lagged = 0;  // the sum over j = 1 .. k-1 of phi(k-1, j)·rho(k-j)
  for (int k = 1; k <= last; ++k) {
    const double a = (rho[at(k)] - lagged) / variance;
    if (!(variance > 0) || !std::isfinite(a)) break;
    lagged = levinson_step(phi.data(), rho.data(), k, a) + a * rho[1];
    phi[at(k)] = a;
    variance *= 1 - a * a;
    pacf[at(k)] = a;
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
