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

// Eight floats side by side: one register where the machine has the wide ones, else two or more.
using Floats8 = float __attribute__((vector_size(32)));

#pragma GCC diagnostic ignored "-Wpsabi"  // the eight-float helpers are all inlined
#define TV_INLINE inline __attribute__((always_inline))

template <class V>
TV_INLINE V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
TV_INLINE void store(float* p, V v) {
  std::memcpy(p, &v, sizeof v);
}


// One butterfly, or several side by side: every lane gets the same operations in the same order.
template <class V>
TV_INLINE void butterfly(V& xr, V& xi, V& yr, V& yi, V c, V s) {
  const V tr = c * yr + s * yi;
  const V ti = c * yi - s * yr;
  yr = xr - tr;
  yi = xi - ti;
  xr = xr + tr;
  xi = xi + ti;
}

// A wide group (q a multiple of the lanes of V): one twiddle over both halves.
template <class V>
TV_INLINE void wide_group(float* ra, float* ia, int q, float c, float s) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  float* rb = ra + q;
  float* ib = ia + q;
  const V cv = c - V{}, sv = s - V{};
  for (int i = 0; i < q; i += lanes) {
    V xr = load<V>(ra + i), xi = load<V>(ia + i), yr = load<V>(rb + i), yi = load<V>(ib + i);
    butterfly(xr, xi, yr, yi, cv, sv);
    store(ra + i, xr);
    store(ia + i, xi);
    store(rb + i, yr);
    store(ib + i, yi);
  }
}

// Eight groups of one butterfly (q = 1, elements a b a b ..), four of two (q = 2, a a b b ..) or
// two of four (q = 4, a a a a b b b b ..) from sixteen elements: the a and b halves gathered into
// one register each, turned by their groups' twiddles, and put back.
template <int q>
TV_INLINE void small_groups(float* r, float* x, const float* c, const float* s) {
  const Floats8 r0 = load<Floats8>(r), r1 = load<Floats8>(r + 8), x0 = load<Floats8>(x), x1 = load<Floats8>(x + 8);
  Floats8 ar, br, ai, bi, cv, sv;
  if constexpr (q == 1) {
    ar = __builtin_shufflevector(r0, r1, 0, 2, 4, 6, 8, 10, 12, 14);
    br = __builtin_shufflevector(r0, r1, 1, 3, 5, 7, 9, 11, 13, 15);
    ai = __builtin_shufflevector(x0, x1, 0, 2, 4, 6, 8, 10, 12, 14);
    bi = __builtin_shufflevector(x0, x1, 1, 3, 5, 7, 9, 11, 13, 15);
    cv = load<Floats8>(c);
    sv = load<Floats8>(s);
  } else if constexpr (q == 2) {
    ar = __builtin_shufflevector(r0, r1, 0, 1, 4, 5, 8, 9, 12, 13);
    br = __builtin_shufflevector(r0, r1, 2, 3, 6, 7, 10, 11, 14, 15);
    ai = __builtin_shufflevector(x0, x1, 0, 1, 4, 5, 8, 9, 12, 13);
    bi = __builtin_shufflevector(x0, x1, 2, 3, 6, 7, 10, 11, 14, 15);
    cv = Floats8{c[0], c[0], c[1], c[1], c[2], c[2], c[3], c[3]};
    sv = Floats8{s[0], s[0], s[1], s[1], s[2], s[2], s[3], s[3]};
  } else {
    ar = __builtin_shufflevector(r0, r1, 0, 1, 2, 3, 8, 9, 10, 11);
    br = __builtin_shufflevector(r0, r1, 4, 5, 6, 7, 12, 13, 14, 15);
    ai = __builtin_shufflevector(x0, x1, 0, 1, 2, 3, 8, 9, 10, 11);
    bi = __builtin_shufflevector(x0, x1, 4, 5, 6, 7, 12, 13, 14, 15);
    cv = Floats8{c[0], c[0], c[0], c[0], c[1], c[1], c[1], c[1]};
    sv = Floats8{s[0], s[0], s[0], s[0], s[1], s[1], s[1], s[1]};
  }
  butterfly(ar, ai, br, bi, cv, sv);
  if constexpr (q == 1) {
    store(r, __builtin_shufflevector(ar, br, 0, 8, 1, 9, 2, 10, 3, 11));
    store(r + 8, __builtin_shufflevector(ar, br, 4, 12, 5, 13, 6, 14, 7, 15));
    store(x, __builtin_shufflevector(ai, bi, 0, 8, 1, 9, 2, 10, 3, 11));
    store(x + 8, __builtin_shufflevector(ai, bi, 4, 12, 5, 13, 6, 14, 7, 15));
  } else if constexpr (q == 2) {
    store(r, __builtin_shufflevector(ar, br, 0, 1, 8, 9, 2, 3, 10, 11));
    store(r + 8, __builtin_shufflevector(ar, br, 4, 5, 12, 13, 6, 7, 14, 15));
    store(x, __builtin_shufflevector(ai, bi, 0, 1, 8, 9, 2, 3, 10, 11));
    store(x + 8, __builtin_shufflevector(ai, bi, 4, 5, 12, 13, 6, 7, 14, 15));
  } else {
    store(r, __builtin_shufflevector(ar, br, 0, 1, 2, 3, 8, 9, 10, 11));
    store(r + 8, __builtin_shufflevector(ar, br, 4, 5, 6, 7, 12, 13, 14, 15));
    store(x, __builtin_shufflevector(ai, bi, 0, 1, 2, 3, 8, 9, 10, 11));
    store(x + 8, __builtin_shufflevector(ai, bi, 4, 5, 6, 7, 12, 13, 14, 15));
  }
}

template <int q>
TV_INLINE int small_stage(float* re, float* im, const FftTables& t, int g, int last) {
  constexpr int batch = 8 / q;
  for (; g + batch <= last; g += batch) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    small_groups<q>(re + a, im + a, t.cosine + g, t.sine + g);
  }
  return g;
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

// Built for the wide registers too where the machine has them, picked when the program starts;
// the same operations in the same order, so the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void fft_groups(float* re, float* im, const FftTables& t, int q, int first, int last) {
  int g = first;
  if (q >= 8) {
    for (; g < last; ++g) {
      const size_t a = static_cast<size_t>(2 * q * g + 1);
      wide_group<Floats8>(re + a, im + a, q, t.cosine[g], t.sine[g]);
    }
    return;
  }
  g = q == 1 ? small_stage<1>(re, im, t, g, last) : q == 2 ? small_stage<2>(re, im, t, g, last) : small_stage<4>(re, im, t, g, last);
  for (; g < last; ++g) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    for (size_t i = a; i < a + static_cast<size_t>(q); ++i)
      butterfly<float>(re[i], im[i], re[i + static_cast<size_t>(q)], im[i + static_cast<size_t>(q)], t.cosine[g], t.sine[g]);
  }
}

void fft_reorder_and_scale(float* re, float* im, const FftTables& t, int m) {
  const size_t half = static_cast<size_t>(m / 2);
  thread_local std::vector<float> gathered;
  gathered.resize(2 * (half + 1));
  float* gr = gathered.data();
  float* gi = gr + half + 1;
  // (x * 2) / m: m is a power of two, so the division is exactly a multiplication by 1 / m (the
  // same rounded quotient, subnormals included) at a fraction of its cost.
  const float per_m = 1.0f / static_cast<float>(m);
  for (size_t i = 0; i <= half; ++i) {
    const size_t from = static_cast<size_t>(t.reversed[i]) + 1;
    gr[i] = re[from] * 2.0f * per_m;
    gi[i] = im[from] * -2.0f * per_m;
  }
  std::memcpy(re, gr, (half + 1) * sizeof(float));
  std::memcpy(im, gi, (half + 1) * sizeof(float));
}

float spectral_phase(float a, float b) {
  if (a == 0) return 0;
  float phi = std::atan(b / a);
  if (a < 0 && b != 0) phi += (b > 0 ? 1.0f : -1.0f) * 3.14159f;
  return phi;
}

}  // namespace tv
