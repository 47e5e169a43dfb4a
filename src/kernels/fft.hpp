#pragma once
// The radix-2 transform of the spectral analysis, in place on single-precision arrays, in the
// order the program runs it: butterflies by groups with bit-reversed twiddle indexes, then the
// bit-reversal reordering, then the scaling to Fourier coefficients. What does not depend on the
// data (the reversed indexes and the twiddles) is worked out once per size and kept.
#include <algorithm>
#include <span>
#include <utility>

namespace tv {

// The transform size for a block of n points: the smallest power of two holding it, at least 2
// (8192 for 4097 .. 8192). A block above 8192 points, which only a parameter file written by
// other means allows, gets the next power of two rather than being cut.
int fft_size(int n);

// v reversed over bits bits.
int bit_reversal(int v, int bits);

// The kept tables of transform size m (a power of two, at least 2), shared by the calls of one
// thread: group g of every stage turns by twiddle (cosine[g], sine[g]); element j (0-based)
// belongs at reversed[j].
struct FftTables {
  const float* cosine;
  const float* sine;
  const int* reversed;
};
FftTables fft_tables(int m);

// The butterflies of groups first .. last-1 of the stage whose groups are 2q elements wide, over
// re and im from element 1.
void fft_groups(float* re, float* im, const FftTables& t, int q, int first, int last);

// The stages of half-widths q and q/2 together (q at least 32, a multiple of 32), over groups first .. last-1 of
// the first and their halves in the second.
void fft_group_pairs(float* re, float* im, const FftTables& t, int q, int first, int last);

// Every stage of group `block` of the stage of half-width q, from q down to 1.
void fft_block(float* re, float* im, const FftTables& t, int q, int block);

// After the butterflies: element i of 0 .. m/2 becomes the one at reversed[i] + 1, times 2/m
// (re) and -2/m (im); the elements above m/2 are left as the butterflies left them.
void fft_reorder_and_scale(float* re, float* im, const FftTables& t, int m);

// re and im hold elements 0 .. m, the input in 1 .. m (m a power of two, at least 2). After it,
// elements 0 .. m/2 hold a(k) = (2/m) sum x(t) cos(2 pi k t / m) and b(k) = (2/m) sum x(t)
// sin(2 pi k t / m); the elements above are scratch. stop() is asked before every group of
// butterflies and every reordering step; true stops the transform (the arrays are then half
// done) and fft returns true.
template <class Stop>
bool fft(std::span<float> re, std::span<float> im, int m, Stop&& stop) {
  const FftTables t = fft_tables(m);
  // The groups of a stretch of work are asked for first, in order, and the stretch then done
  // at once; at a stop, exactly the groups asked for before it are done, stage by stage.
  const auto granted_of = [&](int count) {
    int granted = 0;
    while (granted < count && !stop()) ++granted;
    return granted;
  };
  // The wide stages over the whole block, two at a time where both are wide; then, once a group
  // fits in the cache, every later stage of that group's elements before the next group. A
  // butterfly only needs its own group's earlier stages, so each gets the same inputs in any of
  // these orders.
  constexpr int cached = 1024;
  int q = m / 2;
  while (q >= 1 && 2 * q > cached) {
    const int groups = m / (2 * q), paired = q > cached ? 3 * groups : groups;
    const int granted = granted_of(paired);
    if (granted < paired) {
      fft_groups(re.data(), im.data(), t, q, 0, std::min(granted, groups));
      if (granted > groups) fft_groups(re.data(), im.data(), t, q / 2, 0, granted - groups);
      return true;
    }
    if (q > cached) {
      fft_group_pairs(re.data(), im.data(), t, q, 0, groups);
      q /= 4;
    } else {
      fft_groups(re.data(), im.data(), t, q, 0, groups);
      q /= 2;
    }
  }
  for (int block = 0; q >= 1 && block < m / (2 * q); ++block) {
    const int all = 2 * q - 1;
    int granted = granted_of(all);
    if (granted == all) {
      fft_block(re.data(), im.data(), t, q, block);
      continue;
    }
    for (int level = q, width = 1; granted > 0; level /= 2, width *= 2) {
      const int done = std::min(granted, width);
      fft_groups(re.data(), im.data(), t, level, block * width, block * width + done);
      granted -= done;
    }
    return true;
  }
  // The m reordering steps, each asked for; once all are granted the coefficients are gathered
  // from their reversed places and scaled in one pass.
  for (int j = 1; j <= m; ++j)
    if (stop()) return true;
  fft_reorder_and_scale(re.data(), im.data(), t, m);
  return false;
}

// The transform without a stop.
inline bool fft(std::span<float> re, std::span<float> im, int m) {
  return fft(re, im, m, [] { return false; });
}

// The phase of (a, b) in -pi .. pi the program's way: 0 when a = 0, arctan(b / a), and
// sign(b) x 3.14159 added when a < 0 and b is not 0.
float spectral_phase(float a, float b);

}  // namespace tv
