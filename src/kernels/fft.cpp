#include "kernels/fft.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace tv {

int fft_size(int n) {
  int m = 2;
  while (m < n) m *= 2;
  return m;
}

int bit_reversal(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) {
    r = 2 * r + (v % 2);
    v /= 2;
  }
  return r;
}

namespace {

struct KeptTables {
  std::vector<float> cosine, sine;
  std::vector<int> reversed;
};

// Group g of every stage starts at element k = 2qg, whose twiddle index k / q = 2g the transform
// reverses over nu bits; the angle and its cosine and sine are worked out as a per-call transform
// would, so the kept values are the same bits.
std::unique_ptr<KeptTables> make_tables(int m, int nu) {
  auto t = std::make_unique<KeptTables>();
  const size_t n = static_cast<size_t>(m);
  const float theta = 8.0f * std::atan(1.0f) / static_cast<float>(m);
  t->reversed.resize(n);
  for (size_t v = 0; v < n; ++v) t->reversed[v] = bit_reversal(static_cast<int>(v), nu);
  t->cosine.resize(n / 2);
  t->sine.resize(n / 2);
  for (size_t g = 0; g < n / 2; ++g) {
    const float angle = static_cast<float>(t->reversed[2 * g]) * theta;
    t->cosine[g] = std::cos(angle);
    t->sine[g] = std::sin(angle);
  }
  return t;
}

// Four floats side by side.
using Floats4 = float __attribute__((vector_size(16)));

Floats4 load4(const float* p) {
  Floats4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store4(float* p, Floats4 v) { std::memcpy(p, &v, sizeof v); }

// One butterfly, or four side by side: every lane gets the same operations in the same order.
template <class V>
void butterfly(V& xr, V& xi, V& yr, V& yi, V c, V s) {
  const V tr = c * yr + s * yi;
  const V ti = c * yi - s * yr;
  yr = xr - tr;
  yi = xi - ti;
  xr = xr + tr;
  xi = xi + ti;
}

// A wide group (q a multiple of 4): one twiddle over both halves, four elements at a time.
void wide_group(float* ra, float* ia, int q, float c, float s) {
  float* rb = ra + q;
  float* ib = ia + q;
  const Floats4 cv = {c, c, c, c}, sv = {s, s, s, s};
  for (int i = 0; i < q; i += 4) {
    Floats4 xr = load4(ra + i), xi = load4(ia + i), yr = load4(rb + i), yi = load4(ib + i);
    butterfly(xr, xi, yr, yi, cv, sv);
    store4(ra + i, xr);
    store4(ia + i, xi);
    store4(rb + i, yr);
    store4(ib + i, yi);
  }
}

// Four groups of one butterfly each (q = 1): elements a b a b a b a b, four twiddles.
void pairs4(float* r, float* x, const float* c, const float* s) {
  const Floats4 r0 = load4(r), r1 = load4(r + 4), x0 = load4(x), x1 = load4(x + 4);
  Floats4 ar = __builtin_shufflevector(r0, r1, 0, 2, 4, 6), br = __builtin_shufflevector(r0, r1, 1, 3, 5, 7);
  Floats4 ai = __builtin_shufflevector(x0, x1, 0, 2, 4, 6), bi = __builtin_shufflevector(x0, x1, 1, 3, 5, 7);
  butterfly(ar, ai, br, bi, load4(c), load4(s));
  store4(r, __builtin_shufflevector(ar, br, 0, 4, 1, 5));
  store4(r + 4, __builtin_shufflevector(ar, br, 2, 6, 3, 7));
  store4(x, __builtin_shufflevector(ai, bi, 0, 4, 1, 5));
  store4(x + 4, __builtin_shufflevector(ai, bi, 2, 6, 3, 7));
}

// Two groups of two butterflies each (q = 2): elements a a b b a a b b, two twiddles.
void quads2(float* r, float* x, const float* c, const float* s) {
  const Floats4 r0 = load4(r), r1 = load4(r + 4), x0 = load4(x), x1 = load4(x + 4);
  Floats4 ar = __builtin_shufflevector(r0, r1, 0, 1, 4, 5), br = __builtin_shufflevector(r0, r1, 2, 3, 6, 7);
  Floats4 ai = __builtin_shufflevector(x0, x1, 0, 1, 4, 5), bi = __builtin_shufflevector(x0, x1, 2, 3, 6, 7);
  const Floats4 cv = {c[0], c[0], c[1], c[1]}, sv = {s[0], s[0], s[1], s[1]};
  butterfly(ar, ai, br, bi, cv, sv);
  store4(r, __builtin_shufflevector(ar, br, 0, 1, 4, 5));
  store4(r + 4, __builtin_shufflevector(ar, br, 2, 3, 6, 7));
  store4(x, __builtin_shufflevector(ai, bi, 0, 1, 4, 5));
  store4(x + 4, __builtin_shufflevector(ai, bi, 2, 3, 6, 7));
}

}  // namespace

FftTables fft_tables(int m) {
  int nu = 0;
  while ((1 << nu) < m) ++nu;
  thread_local std::array<std::unique_ptr<KeptTables>, 32> kept;
  std::unique_ptr<KeptTables>& t = kept[static_cast<size_t>(nu)];
  if (!t) t = make_tables(m, nu);
  return {t->cosine.data(), t->sine.data(), t->reversed.data()};
}

void fft_groups(float* re, float* im, const FftTables& t, int q, int first, int last) {
  int g = first;
  if (q >= 4) {
    for (; g < last; ++g) {
      const size_t a = static_cast<size_t>(2 * q * g + 1);
      wide_group(re + a, im + a, q, t.cosine[g], t.sine[g]);
    }
    return;
  }
  const int batch = q == 1 ? 4 : 2;
  for (; g + batch <= last; g += batch) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    if (q == 1) pairs4(re + a, im + a, t.cosine + g, t.sine + g);
    else quads2(re + a, im + a, t.cosine + g, t.sine + g);
  }
  for (; g < last; ++g) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    for (size_t i = a; i < a + static_cast<size_t>(q); ++i)
      butterfly<float>(re[i], im[i], re[i + static_cast<size_t>(q)], im[i + static_cast<size_t>(q)], t.cosine[g], t.sine[g]);
  }
}

float spectral_phase(float a, float b) {
  if (a == 0) return 0;
  float phi = std::atan(b / a);
  if (a < 0 && b != 0) phi += (b > 0 ? 1.0f : -1.0f) * 3.14159f;
  return phi;
}

}  // namespace tv
