#pragma once
// The radix-2 transform of the spectral analysis, in place on single-precision arrays, in the
// order the program runs it: butterflies by groups with bit-reversed twiddle indexes, then the
// bit-reversal reordering, then the scaling to Fourier coefficients.
#include <functional>
#include <span>

namespace tv {

// The transform size for a block of n points: the smallest power of two holding it, at least 2
// (8192 for 4097 .. 8192). A block above 8192 points, which only a parameter file written by
// other means allows, gets the next power of two rather than being cut.
int fft_size(int n);

// v reversed over bits bits.
int bit_reversal(int v, int bits);

// re and im hold elements 0 .. m, the input in 1 .. m (m a power of two, at least 2). After it,
// elements 0 .. m/2 hold a(k) = (2/m) sum x(t) cos(2 pi k t / m) and b(k) = (2/m) sum x(t)
// sin(2 pi k t / m). stop is asked before every group of butterflies and every reordering step;
// true stops the transform (the arrays are then half done) and fft returns true.
bool fft(std::span<float> re, std::span<float> im, int m, const std::function<bool()>& stop = {});

// The phase of (a, b) in -pi .. pi the program's way: 0 when a = 0, arctan(b / a), and
// sign(b) x 3.14159 added when a < 0 and b is not 0.
float spectral_phase(float a, float b);

}  // namespace tv
