#include "kernels/lag_sums.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>

#include "kernels/lanes.hpp"

namespace tv {

namespace {

// Below this many points a lag's direct sum costs less than its share of the transforms (the
// two cost the same near 50 points, for one block with itself and for two).
constexpr size_t fft_from = 50;

// The kept tables of one half size M (a power of two, at least 4), kept per thread: the twiddles
// of every stage side by side (stage of half-width h: e^(-pi i j / h), j < h, from element h
// on); the bit-reversed order; for the element at p of a transform left in that order, the
// place of its mirror frequency M - f and the real transform's twiddle e^(-pi i f / M).
struct DoubleTables {
  std::vector<double> cos, sin, half_cos, half_sin;
  std::vector<uint32_t> reversed, mirror;
};

const DoubleTables& tables_of(size_t half, int bits) {
  thread_local std::array<std::unique_ptr<DoubleTables>, 64> kept;
  std::unique_ptr<DoubleTables>& t = kept[static_cast<size_t>(bits)];
  if (!t) {
    t = std::make_unique<DoubleTables>();
    t->cos.resize(half);
    t->sin.resize(half);
    for (size_t h = 1; h < half; h *= 2)
      for (size_t j = 0; j < h; ++j) {
        const double angle = -std::numbers::pi * static_cast<double>(j) / static_cast<double>(h);
        t->cos[h + j] = std::cos(angle);
        t->sin[h + j] = std::sin(angle);
      }
    t->reversed.resize(half);
    for (size_t j = 0; j < half; ++j) {
      size_t r = 0;
      for (int b = 0; b < bits; ++b) r |= ((j >> b) & 1u) << (bits - 1 - b);
      t->reversed[j] = static_cast<uint32_t>(r);
    }
    t->mirror.resize(half);
    t->half_cos.resize(half);
    t->half_sin.resize(half);
    for (size_t p = 0; p < half; ++p) {
      const size_t f = t->reversed[p];
      t->mirror[p] = t->reversed[(half - f) & (half - 1)];
      const double angle = -std::numbers::pi * static_cast<double>(f) / static_cast<double>(half);
      t->half_cos[p] = std::cos(angle);
      t->half_sin[p] = std::sin(angle);
    }
  }
  return *t;
}

// Every butterfly of the stage of half-width h (at least 4), four at a time: the lower element
// u and upper v of each, and their twiddles.
template <class Butterfly>
TV_INLINE void each_four(double* re, double* im, size_t size, size_t h, const DoubleTables& t, Butterfly butterfly) {
  const double* wc = &t.cos[h];
  const double* ws = &t.sin[h];
  for (size_t start = 0; start < size; start += 2 * h)
    for (size_t j = start; j < start + h; j += 4) {
      Doubles4 ur = load<Doubles4>(re + j), ui = load<Doubles4>(im + j), vr = load<Doubles4>(re + j + h), vi = load<Doubles4>(im + j + h);
      butterfly(ur, ui, vr, vi, load<Doubles4>(wc + j - start), load<Doubles4>(ws + j - start));
      store(re + j, ur);
      store(im + j, ui);
      store(re + j + h, vr);
      store(im + j + h, vi);
    }
}

// The forward transform of (re, im), natural order in, bit-reversed order out (decimation in
// frequency); only the first `filled` elements may be non-zero, at most half of them.
TV_WIDE void forward_to_reversed(double* re, double* im, size_t size, size_t filled, const DoubleTables& t) {
  size_t h = size / 2;
  if (filled <= h && h >= 4) {
    // The first stage against zeros: the lower half stays, the upper half is it turned.
    for (size_t j = 0; j < h; j += 4) {
      const Doubles4 ur = load<Doubles4>(re + j), ui = load<Doubles4>(im + j), wr = load<Doubles4>(&t.cos[h + j]), wi = load<Doubles4>(&t.sin[h + j]);
      store(re + h + j, ur * wr - ui * wi);
      store(im + h + j, ur * wi + ui * wr);
    }
    h /= 2;
  }
  for (; h >= 4; h /= 2)
    each_four(re, im, size, h, t, [](Doubles4& ur, Doubles4& ui, Doubles4& vr, Doubles4& vi, const Doubles4& wr,
                                     const Doubles4& wi) {
      const Doubles4 dr = ur - vr, di = ui - vi;
      ur += vr, ui += vi;
      vr = dr * wr - di * wi, vi = dr * wi + di * wr;
    });
  // The last two stages together, their twiddles 1 and -i exactly.
  for (size_t s = 0; s < size; s += 4) {
    const double a0r = re[s] + re[s + 2], a0i = im[s] + im[s + 2], a2r = re[s] - re[s + 2], a2i = im[s] - im[s + 2];
    const double a1r = re[s + 1] + re[s + 3], a1i = im[s + 1] + im[s + 3];
    const double a3r = im[s + 1] - im[s + 3], a3i = re[s + 3] - re[s + 1];
    re[s] = a0r + a1r, im[s] = a0i + a1i, re[s + 1] = a0r - a1r, im[s + 1] = a0i - a1i;
    re[s + 2] = a2r + a3r, im[s + 2] = a2i + a3i, re[s + 3] = a2r - a3r, im[s + 3] = a2i - a3i;
  }
}

// The forward transform of (re, im), bit-reversed order in, natural order out (decimation in
// time).
TV_WIDE void forward_from_reversed(double* re, double* im, size_t size, const DoubleTables& t) {
  // The first two stages together, their twiddles 1 and -i exactly.
  for (size_t s = 0; s < size; s += 4) {
    const double a0r = re[s] + re[s + 1], a0i = im[s] + im[s + 1], a1r = re[s] - re[s + 1], a1i = im[s] - im[s + 1];
    const double a2r = re[s + 2] + re[s + 3], a2i = im[s + 2] + im[s + 3];
    const double a3r = im[s + 2] - im[s + 3], a3i = re[s + 3] - re[s + 2];
    re[s] = a0r + a2r, im[s] = a0i + a2i, re[s + 2] = a0r - a2r, im[s + 2] = a0i - a2i;
    re[s + 1] = a1r + a3r, im[s + 1] = a1i + a3i, re[s + 3] = a1r - a3r, im[s + 3] = a1i - a3i;
  }
  for (size_t h = 4; h < size; h *= 2)
    each_four(re, im, size, h, t, [](Doubles4& ur, Doubles4& ui, Doubles4& vr, Doubles4& vi, const Doubles4& wr,
                                     const Doubles4& wi) {
      const Doubles4 tr = wr * vr - wi * vi, ti = wr * vi + wi * vr;
      vr = ur - tr, vi = ui - ti;
      ur += tr, ui += ti;
    });
}

// The spectrum X(f) of a real block x of 2M points from the transform Z of z(k) = x(2k) + i
// x(2k+1), left in bit-reversed order: X(f) = E(f) + e^(-pi i f / M) O(f) with E = (Z(f) +
// conj Z(M-f)) / 2 and O = (Z(f) - conj Z(M-f)) / 2i, kept at Z(f)'s place; X(M) = E(0) - O(0).
struct HalfSpectrum {
  std::vector<double> re, im;
  double top = 0;
};

void real_spectrum(std::span<const float> x, double mean, size_t half, const DoubleTables& t, std::vector<double>& zr,
                   std::vector<double>& zi, HalfSpectrum& out) {
  zr.assign(half, 0.0);
  zi.assign(half, 0.0);
  const size_t n = x.size();
  for (size_t k = 0; 2 * k < n; ++k) {
    zr[k] = x[2 * k] - mean;
    zi[k] = 2 * k + 1 < n ? x[2 * k + 1] - mean : 0.0;
  }
  forward_to_reversed(zr.data(), zi.data(), half, (n + 1) / 2, t);
  out.re.resize(half);
  out.im.resize(half);
  for (size_t p = 0; p < half; ++p) {
    const size_t q = t.mirror[p];
    const double er = (zr[p] + zr[q]) * 0.5, ei = (zi[p] - zi[q]) * 0.5;
    const double orr = (zi[p] + zi[q]) * 0.5, oi = (zr[q] - zr[p]) * 0.5;
    const double wr = t.half_cos[p], wi = t.half_sin[p];
    out.re[p] = er + (wr * orr - wi * oi);
    out.im[p] = ei + (wr * oi + wi * orr);
  }
  out.top = zr[0] - zi[0];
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
  int bits = 2;
  while ((size_t{1} << (bits + 1)) < 2 * n) ++bits;
  const size_t half = size_t{1} << bits, size = 2 * half;
  const DoubleTables& t = tables_of(half, bits);
  thread_local std::vector<double> zr, zi;
  thread_local HalfSpectrum sa, sb;
  // The correlation's spectrum P = conj A B, Hermitian, so only f = 0 .. M: at each place of
  // the bit-reversed order, and P(M) apart. One block with itself has |A|^2.
  real_spectrum(a, ma, half, t, zr, zi, sa);
  const bool same = a.data() == b.data() && a.size() == b.size() && ma == mb;
  double top = 0;
  if (same) {
    for (size_t p = 0; p < half; ++p) sa.re[p] = sa.re[p] * sa.re[p] + sa.im[p] * sa.im[p], sa.im[p] = 0;
    top = sa.top * sa.top;
  } else {
    real_spectrum(b, mb, half, t, zr, zi, sb);
    for (size_t p = 0; p < half; ++p) {
      const double ar = sa.re[p], ai = sa.im[p], br = sb.re[p], bi = sb.im[p];
      sa.re[p] = ar * br + ai * bi;
      sa.im[p] = ar * bi - ai * br;
    }
    top = sa.top * sb.top;
  }
  // The real correlation c of 2M points from one transform of M: y(k) = c(2k) + i c(2k+1) is
  // the inverse transform of Y(f) = (P(f) + conj P(M-f)) + i e^(pi i f / M) (P(f) - conj
  // P(M-f)); the inverse is the forward transform of the conjugate, conjugated.
  zr.resize(half);
  zi.resize(half);
  for (size_t p = 0; p < half; ++p) {
    const size_t q = t.mirror[p];
    const double mr = p == 0 ? top : sa.re[q], mi = p == 0 ? 0.0 : sa.im[q];
    const double sr = sa.re[p] + mr, si = sa.im[p] - mi, dr = sa.re[p] - mr, di = sa.im[p] + mi;
    const double wr = t.half_cos[p], wi = t.half_sin[p];
    zr[p] = sr - (wr * di - wi * dr);
    zi[p] = -(si + (wr * dr + wi * di));
  }
  forward_from_reversed(zr.data(), zi.data(), half, t);
  std::vector<double> sums(static_cast<size_t>(last - first + 1));
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(n);
  const double scale = 1.0 / static_cast<double>(size);
  for (int k = first; k <= last; ++k) {
    if (k >= length || -k >= length) continue;
    const size_t at = k < 0 ? size - static_cast<size_t>(-k) : static_cast<size_t>(k);
    sums[static_cast<size_t>(k - first)] = (at % 2 == 0 ? zr[at / 2] : -zi[at / 2]) * scale;
  }
  return sums;
}

std::vector<double> lag_sums(std::span<const float> a, double ma, std::span<const float> b, double mb, int first,
                             int last) {
  return a.size() < fft_from ? lag_sums_direct(a, ma, b, mb, first, last) : lag_sums_by_fft(a, ma, b, mb, first, last);
}

}  // namespace tv
