#include "kernels/fft.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "kernels/lanes.hpp"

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

// One butterfly, or several side by side: every lane gets the same operations in the same order.
template <class V>
TV_INLINE void butterfly(V& xr, V& xi, V& yr, V& yi, const V& c, const V& s) {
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
// two of four (q = 4, a a a a b b b b ..) in sixteen elements held in two registers each: the a
// and b halves gathered into one register each, turned by their groups' twiddles, put back.
template <int q>
TV_INLINE void small_step(Floats8& r0, Floats8& r1, Floats8& x0, Floats8& x1, const float* c, const float* s) {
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
    r0 = __builtin_shufflevector(ar, br, 0, 8, 1, 9, 2, 10, 3, 11);
    r1 = __builtin_shufflevector(ar, br, 4, 12, 5, 13, 6, 14, 7, 15);
    x0 = __builtin_shufflevector(ai, bi, 0, 8, 1, 9, 2, 10, 3, 11);
    x1 = __builtin_shufflevector(ai, bi, 4, 12, 5, 13, 6, 14, 7, 15);
  } else if constexpr (q == 2) {
    r0 = __builtin_shufflevector(ar, br, 0, 1, 8, 9, 2, 3, 10, 11);
    r1 = __builtin_shufflevector(ar, br, 4, 5, 12, 13, 6, 7, 14, 15);
    x0 = __builtin_shufflevector(ai, bi, 0, 1, 8, 9, 2, 3, 10, 11);
    x1 = __builtin_shufflevector(ai, bi, 4, 5, 12, 13, 6, 7, 14, 15);
  } else {
    r0 = __builtin_shufflevector(ar, br, 0, 1, 2, 3, 8, 9, 10, 11);
    r1 = __builtin_shufflevector(ar, br, 4, 5, 6, 7, 12, 13, 14, 15);
    x0 = __builtin_shufflevector(ai, bi, 0, 1, 2, 3, 8, 9, 10, 11);
    x1 = __builtin_shufflevector(ai, bi, 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

template <int q>
TV_INLINE void small_groups(float* r, float* x, const float* c, const float* s) {
  Floats8 r0 = load<Floats8>(r), r1 = load<Floats8>(r + 8), x0 = load<Floats8>(x), x1 = load<Floats8>(x + 8);
  small_step<q>(r0, r1, x0, x1, c, s);
  store(r, r0);
  store(r + 8, r1);
  store(x, x0);
  store(x + 8, x1);
}

// Lanes Low of the pair (a, b) into a and lanes High into b, in both arrays' registers.
template <class V, int... Low, int... High>
TV_INLINE void split(V& ar, V& br, V& ai, V& bi, std::integer_sequence<int, Low...>, std::integer_sequence<int, High...>) {
  const V low_r = __builtin_shufflevector(ar, br, Low...), low_i = __builtin_shufflevector(ai, bi, Low...);
  br = __builtin_shufflevector(ar, br, High...);
  bi = __builtin_shufflevector(ai, bi, High...);
  ar = low_r, ai = low_i;
}

template <int... I>
using Lanes = std::integer_sequence<int, I...>;

// Group g of the stage of half-width 8 and every later stage of its sixteen elements, in
// registers. Element e = 8 b3 + 4 b2 + 2 b1 + b0: each stage pairs one bit, the a register
// holding the elements where it is 0 and the b register those where it is 1, so that the
// butterflies go lane by lane; from one stage to the next, one shuffle of the pair per register.
// The lanes are (b2 b1 b0), then (b3 b1 b0), (b2 b3 b0) and (b1 b2 b3); each lane's twiddle is
// its group's, the group being the bits above the paired one.
TV_INLINE void last_stages(float* r, float* x, const FftTables& t, int g) {
  Floats8 ar = load<Floats8>(r), br = load<Floats8>(r + 8), ai = load<Floats8>(x), bi = load<Floats8>(x + 8);
  const size_t at = static_cast<size_t>(g);
  butterfly(ar, ai, br, bi, t.cosine[at] - Floats8{}, t.sine[at] - Floats8{});
  split(ar, br, ai, bi, Lanes<0, 1, 2, 3, 8, 9, 10, 11>{}, Lanes<4, 5, 6, 7, 12, 13, 14, 15>{});
  const float* c = t.cosine + 2 * at;
  const float* s = t.sine + 2 * at;
  butterfly(ar, ai, br, bi, Floats8{c[0], c[0], c[0], c[0], c[1], c[1], c[1], c[1]},
            Floats8{s[0], s[0], s[0], s[0], s[1], s[1], s[1], s[1]});
  split(ar, br, ai, bi, Lanes<0, 1, 4, 5, 8, 9, 12, 13>{}, Lanes<2, 3, 6, 7, 10, 11, 14, 15>{});
  c = t.cosine + 4 * at;
  s = t.sine + 4 * at;
  butterfly(ar, ai, br, bi, Floats8{c[0], c[0], c[2], c[2], c[1], c[1], c[3], c[3]},
            Floats8{s[0], s[0], s[2], s[2], s[1], s[1], s[3], s[3]});
  split(ar, br, ai, bi, Lanes<0, 2, 4, 6, 8, 10, 12, 14>{}, Lanes<1, 3, 5, 7, 9, 11, 13, 15>{});
  const Floats8 c8 = load<Floats8>(t.cosine + 8 * at), s8 = load<Floats8>(t.sine + 8 * at);
  butterfly(ar, ai, br, bi, __builtin_shufflevector(c8, c8, 0, 4, 2, 6, 1, 5, 3, 7),
            __builtin_shufflevector(s8, s8, 0, 4, 2, 6, 1, 5, 3, 7));
  // Back to the elements' order: lane 4 b1 + 2 b2 + b3 of a (b0 = 0) or b (b0 = 1).
  store(r, __builtin_shufflevector(ar, br, 0, 8, 4, 12, 2, 10, 6, 14));
  store(r + 8, __builtin_shufflevector(ar, br, 1, 9, 5, 13, 3, 11, 7, 15));
  store(x, __builtin_shufflevector(ai, bi, 0, 8, 4, 12, 2, 10, 6, 14));
  store(x + 8, __builtin_shufflevector(ai, bi, 1, 9, 5, 13, 3, 11, 7, 15));
}

// The same for groups g and g + 1 side by side (thirty-two elements, sixteen lanes): lanes 0-7
// of each register are group g's lanes above, lanes 8-15 group g + 1's, and every shuffle is the
// one above on each half. The twiddles of the two groups stand next to each other in the tables.
TV_INLINE void last_stages_of_two(float* r, float* x, const FftTables& t, int g) {
  const Floats16 r0 = load<Floats16>(r), r1 = load<Floats16>(r + 16), x0 = load<Floats16>(x), x1 = load<Floats16>(x + 16);
  using Low = Lanes<0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23>;
  using High = Lanes<8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31>;
  Floats16 ar = r0, br = r1, ai = x0, bi = x1;
  split(ar, br, ai, bi, Low{}, High{});
  const size_t at = static_cast<size_t>(g);
  // One stage: each lane's twiddle is entry I of its stage's run of the tables.
  const auto stage = [&]<int... I>(size_t run, Lanes<I...>) {
    butterfly(ar, ai, br, bi, Floats16{t.cosine[run * at + I]...}, Floats16{t.sine[run * at + I]...});
  };
  stage(1, Lanes<0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1>{});
  split(ar, br, ai, bi, Lanes<0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27>{},
        Lanes<4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31>{});
  stage(2, Lanes<0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3>{});
  split(ar, br, ai, bi, Lanes<0, 1, 4, 5, 16, 17, 20, 21, 8, 9, 12, 13, 24, 25, 28, 29>{},
        Lanes<2, 3, 6, 7, 18, 19, 22, 23, 10, 11, 14, 15, 26, 27, 30, 31>{});
  stage(4, Lanes<0, 0, 2, 2, 1, 1, 3, 3, 4, 4, 6, 6, 5, 5, 7, 7>{});
  split(ar, br, ai, bi, Lanes<0, 2, 4, 6, 16, 18, 20, 22, 8, 10, 12, 14, 24, 26, 28, 30>{},
        Lanes<1, 3, 5, 7, 17, 19, 21, 23, 9, 11, 13, 15, 25, 27, 29, 31>{});
  const Floats16 c16 = load<Floats16>(t.cosine + 8 * at), s16 = load<Floats16>(t.sine + 8 * at);
  butterfly(ar, ai, br, bi, __builtin_shufflevector(c16, c16, 0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15),
            __builtin_shufflevector(s16, s16, 0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15));
  store(r, __builtin_shufflevector(ar, br, 0, 16, 4, 20, 2, 18, 6, 22, 1, 17, 5, 21, 3, 19, 7, 23));
  store(r + 16, __builtin_shufflevector(ar, br, 8, 24, 12, 28, 10, 26, 14, 30, 9, 25, 13, 29, 11, 27, 15, 31));
  store(x, __builtin_shufflevector(ai, bi, 0, 16, 4, 20, 2, 18, 6, 22, 1, 17, 5, 21, 3, 19, 7, 23));
  store(x + 16, __builtin_shufflevector(ai, bi, 8, 24, 12, 28, 10, 26, 14, 30, 9, 25, 13, 29, 11, 27, 15, 31));
}

// The stages of half-widths q and q/2 over group g of the first: its quarters a b c d turned as
// (a, c) and (b, d) by the group's twiddle, then (a, b) and (c, d) by its halves' twiddles.
template <class V>
TV_INLINE void group_pair(float* r, float* x, const FftTables& t, int q, int g) {
  const int h = q / 2;
  const size_t at = static_cast<size_t>(g);
  const V c0 = t.cosine[at] - V{}, s0 = t.sine[at] - V{};
  const V c1 = t.cosine[2 * at] - V{}, s1 = t.sine[2 * at] - V{};
  const V c2 = t.cosine[2 * at + 1] - V{}, s2 = t.sine[2 * at + 1] - V{};
  for (int i = 0; i < h; i += static_cast<int>(sizeof(V) / sizeof(float))) {
    float *ra = r + i, *rb = ra + h, *rc = ra + q, *rd = rc + h;
    float *xa = x + i, *xb = xa + h, *xc = xa + q, *xd = xc + h;
    V ar = load<V>(ra), ai = load<V>(xa), br = load<V>(rb), bi = load<V>(xb);
    V cr = load<V>(rc), ci = load<V>(xc), dr = load<V>(rd), di = load<V>(xd);
    butterfly(ar, ai, cr, ci, c0, s0);
    butterfly(br, bi, dr, di, c0, s0);
    butterfly(ar, ai, br, bi, c1, s1);
    butterfly(cr, ci, dr, di, c2, s2);
    store(ra, ar), store(xa, ai), store(rb, br), store(xb, bi);
    store(rc, cr), store(xc, ci), store(rd, dr), store(xd, di);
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

TV_WIDE void fft_groups(float* re, float* im, const FftTables& t, int q, int first, int last) {
  int g = first;
  if (q >= 8) {
    for (; g < last; ++g) {
      const size_t a = static_cast<size_t>(2 * q * g + 1);
      if (q >= 16) wide_group<Floats16>(re + a, im + a, q, t.cosine[g], t.sine[g]);
      else wide_group<Floats8>(re + a, im + a, q, t.cosine[g], t.sine[g]);
    }
    return;
  }
  if (q == 1) g = small_stage<1>(re, im, t, g, last);
  else if (q == 2) g = small_stage<2>(re, im, t, g, last);
  else g = small_stage<4>(re, im, t, g, last);
  for (; g < last; ++g) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    for (size_t i = a; i < a + static_cast<size_t>(q); ++i)
      butterfly<float>(re[i], im[i], re[i + static_cast<size_t>(q)], im[i + static_cast<size_t>(q)], t.cosine[g], t.sine[g]);
  }
}

TV_WIDE void fft_group_pairs(float* re, float* im, const FftTables& t, int q, int first, int last) {
  for (int g = first; g < last; ++g) {
    const size_t a = static_cast<size_t>(2 * q * g + 1);
    group_pair<Floats16>(re + a, im + a, t, q, g);
  }
}

namespace {

// Registers of sixteen floats: the sixteen-lane shuffles are one instruction there, several
// elsewhere.
bool sixteen_lanes() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  static const bool wide = __builtin_cpu_supports("avx512f");
  return wide;
#else
  return false;
#endif
}

}  // namespace

TV_WIDE void fft_block(float* re, float* im, const FftTables& t, int q, int block) {
  int level = q, width = 1;
  for (; level >= 32; level /= 4, width *= 4)
    for (int g = block * width; g < (block + 1) * width; ++g) {
      const size_t a = static_cast<size_t>(2 * level * g + 1);
      group_pair<Floats16>(re + a, im + a, t, level, g);
    }
  if (level >= 16) {
    fft_groups(re, im, t, level, block * width, (block + 1) * width);
    level /= 2, width *= 2;
  }
  if (level == 8) {
    int g = block * width;
    // Two groups at a time where the registers hold sixteen floats.
    if (sixteen_lanes())
      for (; g + 2 <= (block + 1) * width; g += 2) {
        const size_t a = static_cast<size_t>(16 * g + 1);
        last_stages_of_two(re + a, im + a, t, g);
      }
    for (; g < (block + 1) * width; ++g) {
      const size_t a = static_cast<size_t>(16 * g + 1);
      last_stages(re + a, im + a, t, g);
    }
    return;
  }
  for (; level >= 1; level /= 2, width *= 2) fft_groups(re, im, t, level, block * width, (block + 1) * width);
}

// Element i of 0 .. m/2 - 1 of `to`, split as bits (row r, middle, column c) with three-bit r
// and c, is element 1 + reversed (c, middle, r) of `from`, times two and per_m: in each tile of
// one middle, eight rows of eight sources become the four rows of destinations (r < 4) by a
// transpose that keeps the even source columns.
TV_INLINE void reorder_tiles(const float* from, float* to, const FftTables& t, int nu, float two, float per_m) {
  const size_t rows = size_t{1} << (nu - 3), tiles = size_t{1} << (nu - 6);
  for (size_t middle = 0; middle < tiles; ++middle) {
    const float* in = from + 1 + static_cast<size_t>(t.reversed[middle << 3]);
    // Row r of the tile from source row reversed(r) over three bits.
    const Floats8 s[8] = {load<Floats8>(in), load<Floats8>(in + 4 * rows), load<Floats8>(in + 2 * rows),
                          load<Floats8>(in + 6 * rows), load<Floats8>(in + rows), load<Floats8>(in + 5 * rows),
                          load<Floats8>(in + 3 * rows), load<Floats8>(in + 7 * rows)};
    Floats8 p[4], q[4];
    for (size_t k = 0; k < 4; ++k) p[k] = __builtin_shufflevector(s[2 * k], s[2 * k + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    q[0] = __builtin_shufflevector(p[0], p[1], 0, 1, 8, 9, 4, 5, 12, 13);
    q[1] = __builtin_shufflevector(p[2], p[3], 0, 1, 8, 9, 4, 5, 12, 13);
    q[2] = __builtin_shufflevector(p[0], p[1], 2, 3, 10, 11, 6, 7, 14, 15);
    q[3] = __builtin_shufflevector(p[2], p[3], 2, 3, 10, 11, 6, 7, 14, 15);
    // Source columns 0, 4, 2 and 6 are destination rows 0, 1, 2 and 3.
    const Floats8 d0 = __builtin_shufflevector(q[0], q[1], 0, 1, 2, 3, 8, 9, 10, 11);
    const Floats8 d1 = __builtin_shufflevector(q[0], q[1], 4, 5, 6, 7, 12, 13, 14, 15);
    const Floats8 d2 = __builtin_shufflevector(q[2], q[3], 0, 1, 2, 3, 8, 9, 10, 11);
    const Floats8 d3 = __builtin_shufflevector(q[2], q[3], 4, 5, 6, 7, 12, 13, 14, 15);
    float* out = to + (middle << 3);
    store(out, d0 * two * per_m);
    store(out + rows, d1 * two * per_m);
    store(out + 2 * rows, d2 * two * per_m);
    store(out + 3 * rows, d3 * two * per_m);
  }
}

TV_WIDE void fft_reorder_and_scale(float* re, float* im, const FftTables& t, int m) {
  const size_t half = static_cast<size_t>(m / 2);
  thread_local std::vector<float> gathered;
  gathered.resize(2 * (half + 1));
  float* gr = gathered.data();
  float* gi = gr + half + 1;
  // (x * 2) / m: m is a power of two, so the division is exactly a multiplication by 1 / m (the
  // same rounded quotient, subnormals included) at a fraction of its cost.
  const float per_m = 1.0f / static_cast<float>(m);
  int nu = 0;
  while ((1 << nu) < m) ++nu;
  size_t i = 0;
  if (nu >= 6) {
    reorder_tiles(re, gr, t, nu, 2.0f, per_m);
    reorder_tiles(im, gi, t, nu, -2.0f, per_m);
    i = half;
  }
  for (; i <= half; ++i) {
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
