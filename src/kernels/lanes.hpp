#pragma once
// Values side by side in the compiler's vector types, for kernels whose every lane does the
// scalar operations in the scalar order, so the results have the same bits as one at a time.
// There is no fused multiply-add anywhere (the build turns contraction off).
#include <cstring>

namespace tv {

// Eight and sixteen floats, four and eight doubles: one register where the machine has registers
// that wide, else two or more.
using Floats8 = float __attribute__((vector_size(32)));
using Floats16 = float __attribute__((vector_size(64)));
using Doubles4 = double __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wpsabi"  // the vector helpers are all inlined
#define TV_INLINE inline __attribute__((always_inline))

// Built for the wide registers too where the machine has them, picked when the program starts;
// the same operations in the same order, so the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TV_WIDE __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TV_WIDE
#endif

template <class V, class T>
TV_INLINE V load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V, class T>
TV_INLINE void store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace tv
