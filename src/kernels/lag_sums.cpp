#include "kernels/lag_sums.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// Below this many points a lag's direct sum costs less than its share of the transforms.
constexpr size_t fft_from = 96;

// The twiddles of every stage of one size, each stage's run of them side by side (stage of
// half-width h: e^(-2 pi i j / 2h), j < h, from element h on), and the bit-reversed order; kept
// per thread.
struct DoubleTables {
  std::vector<double> cos, sin;
  std::vector<uint32_t> reversed;
};

const DoubleTables& tables_of(size_t size, int bits) {
  thread_local std::array<std::unique_ptr<DoubleTables>, 64> kept;
  std::unique_ptr<DoubleTables>& t = kept[static_cast<size_t>(bits)];
  if (!t) {
    t = std::make_unique<DoubleTables>();
    t->cos.resize(size);
    t->sin.resize(size);
    for (size_t h = 1; h < size; h *= 2)
      for (size_t j = 0; j < h; ++j) {
        const double angle = -std::numbers::pi * static_cast<double>(j) / static_cast<double>(h);
        t->cos[h + j] = std::cos(angle);
        t->sin[h + j] = std::sin(angle);
      }
    t->reversed.resize(size);
    for (size_t j = 0; j < size; ++j) {
      size_t r = 0;
      for (int b = 0; b < bits; ++b) r |= ((j >> b) & 1u) << (bits - 1 - b);
      t->reversed[j] = static_cast<uint32_t>(r);
    }
  }
  return *t;
}

// The forward transform of (re, im), radix 2 in place; the inverse is the forward transform of
// the conjugate, conjugated.
void transform(std::vector<double>& re, std::vector<double>& im, const DoubleTables& t) {
  const size_t size = re.size();
  for (size_t j = 0; j < size; ++j) {
    const size_t r = t.reversed[j];
    if (r > j) std::swap(re[j], re[r]), std::swap(im[j], im[r]);
  }
  for (size_t h = 1; h < size; h *= 2) {
    const double* wc = &t.cos[h];
    const double* ws = &t.sin[h];
    for (size_t start = 0; start < size; start += 2 * h) {
      double* __restrict lr = &re[start];
      double* __restrict li = &im[start];
      double* __restrict hr = lr + h;
      double* __restrict hi = li + h;
      for (size_t j = 0; j < h; ++j) {
        const double wr = wc[j] * hr[j] - ws[j] * hi[j];
        const double wi = wc[j] * hi[j] + ws[j] * hr[j];
        hr[j] = lr[j] - wr;
        hi[j] = li[j] - wi;
        lr[j] += wr;
        li[j] += wi;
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
  std::vector<double> zr(size), zi(size);
  for (size_t i = 0; i < n; ++i) zr[i] = a[i] - ma, zi[i] = b[i] - mb;
  transform(zr, zi, t);
  // A(f) = (Z(f) + conj Z(-f)) / 2 and B(f) = (Z(f) - conj Z(-f)) / 2i; the correlation's
  // spectrum is conj A(f) B(f), transformed back as the conjugate.
  std::vector<double> pr(size), pi(size);
  for (size_t f = 0; f < size; ++f) {
    const size_t g = (size - f) % size;
    const double ar = (zr[f] + zr[g]) * 0.5, ai = (zi[f] - zi[g]) * 0.5;
    const double br = (zi[f] + zi[g]) * 0.5, bi = (zr[g] - zr[f]) * 0.5;
    pr[f] = ar * br + ai * bi;
    pi[f] = -(ar * bi - ai * br);
  }
  transform(pr, pi, t);
  std::vector<double> sums(static_cast<size_t>(last - first + 1));
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(n);
  for (int k = first; k <= last; ++k) {
    if (k >= length || -k >= length) continue;
    const size_t at = k < 0 ? size - static_cast<size_t>(-k) : static_cast<size_t>(k);
    sums[static_cast<size_t>(k - first)] = pr[at] / static_cast<double>(size);
  }
  return sums;
}

std::vector<double> lag_sums(std::span<const float> a, double ma, std::span<const float> b, double mb, int first,
                             int last) {
  return a.size() < fft_from ? lag_sums_direct(a, ma, b, mb, first, last) : lag_sums_by_fft(a, ma, b, mb, first, last);
}

}  // namespace tv
