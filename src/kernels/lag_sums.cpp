#include "kernels/lag_sums.hpp"

#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>

namespace tv {

namespace {

using Complex = std::complex<double>;

// Below this many points a lag's direct sum costs less than its share of the transforms.
constexpr size_t fft_from = 96;

// The twiddles e^(-2 pi i j / L), j < L / 2, and the bit-reversed order of one size, kept per
// thread.
struct DoubleTables {
  std::vector<Complex> twiddle;
  std::vector<size_t> reversed;
};

const DoubleTables& tables_of(size_t size, int bits) {
  thread_local std::array<std::unique_ptr<DoubleTables>, 64> kept;
  std::unique_ptr<DoubleTables>& t = kept[static_cast<size_t>(bits)];
  if (!t) {
    t = std::make_unique<DoubleTables>();
    t->twiddle.resize(size / 2);
    for (size_t j = 0; j < size / 2; ++j)
      t->twiddle[j] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(size));
    t->reversed.resize(size);
    for (size_t j = 0; j < size; ++j) {
      size_t r = 0;
      for (int b = 0; b < bits; ++b) r |= ((j >> b) & 1u) << (bits - 1 - b);
      t->reversed[j] = r;
    }
  }
  return *t;
}

// The forward transform (inverse: conjugate in, conjugate out), radix 2 in place.
void transform(std::vector<Complex>& z, const DoubleTables& t) {
  const size_t size = z.size();
  for (size_t j = 0; j < size; ++j)
    if (t.reversed[j] > j) std::swap(z[j], z[t.reversed[j]]);
  for (size_t half = 1, stride = size / 2; half < size; half *= 2, stride /= 2) {
    for (size_t start = 0; start < size; start += 2 * half) {
      Complex* lo = &z[start];
      Complex* hi = lo + half;
      for (size_t j = 0; j < half; ++j) {
        const Complex w = t.twiddle[j * stride] * hi[j];
        hi[j] = lo[j] - w;
        lo[j] += w;
      }
    }
  }
}

}  // namespace

std::vector<double> lag_sums_direct(std::span<const float> a, double ma, std::span<const float> b, double mb,
                                    int first, int last) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a.size());
  std::vector<double> u(a.size()), v(b.size());
  for (size_t t = 0; t < a.size(); ++t) u[t] = a[t] - ma, v[t] = b[t] - mb;
  std::vector<double> sums(static_cast<size_t>(last - first + 1));
  for (int k = first; k <= last; ++k) {
    const std::ptrdiff_t lag = k, from = lag < 0 ? -lag : 0, to = lag < 0 ? n : n - lag;
    double c = 0;
    for (std::ptrdiff_t t = from; t < to; ++t) c += u[static_cast<size_t>(t)] * v[static_cast<size_t>(t + lag)];
    sums[static_cast<size_t>(k - first)] = c;
  }
  return sums;
}

std::vector<double> lag_sums_by_fft(std::span<const float> a, double ma, std::span<const float> b, double mb,
                                    int first, int last) {
  const size_t n = a.size();
  int bits = 1;
  while ((size_t{1} << bits) < 2 * n) ++bits;
  const size_t size = size_t{1} << bits;
  const DoubleTables& t = tables_of(size, bits);
  // Both centred blocks in one transform, a as the real part and b as the imaginary part.
  std::vector<Complex> z(size);
  for (size_t i = 0; i < n; ++i) z[i] = Complex(a[i] - ma, b[i] - mb);
  transform(z, t);
  // A(f) = (Z(f) + conj Z(-f)) / 2 and B(f) = (Z(f) - conj Z(-f)) / 2i; the correlation's
  // spectrum is conj A(f) B(f), transformed back through conjugates.
  std::vector<Complex> p(size);
  for (size_t f = 0; f < size; ++f) {
    const Complex zf = z[f], zr = std::conj(z[(size - f) % size]);
    const Complex af = (zf + zr) * 0.5, bf = (zf - zr) * Complex(0, -0.5);
    p[f] = std::conj(std::conj(af) * bf);
  }
  transform(p, t);
  std::vector<double> sums(static_cast<size_t>(last - first + 1));
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(n);
  for (int k = first; k <= last; ++k) {
    if (k >= length || -k >= length) continue;
    const size_t at = k < 0 ? size - static_cast<size_t>(-k) : static_cast<size_t>(k);
    sums[static_cast<size_t>(k - first)] = p[at].real() / static_cast<double>(size);
  }
  return sums;
}

std::vector<double> lag_sums(std::span<const float> a, double ma, std::span<const float> b, double mb, int first,
                             int last) {
  return a.size() < fft_from ? lag_sums_direct(a, ma, b, mb, first, last) : lag_sums_by_fft(a, ma, b, mb, first, last);
}

}  // namespace tv
