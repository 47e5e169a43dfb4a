#pragma once
// The correlogram's sums for every lag at once, in double precision: by a double-precision FFT
// correlation of the zero-padded blocks where that is faster, else one direct sum per lag. Both
// agree with lag_sum's direct double sums to 1e-12 of the sums' scale, sqrt(D(a) D(b)).
#include <span>
#include <vector>

namespace tv {

// C(k) = sum (a(t) - ma) * (b(t + k) - mb) over the t for which t and t + k lie in the blocks,
// for k = first .. last (element k - first); a and b have the same length; |k| >= it gives 0.
std::vector<double> lag_sums(std::span<const float> a, double ma, std::span<const float> b, double mb, int first,
                             int last);

// The same by the FFT and by the direct sums, for the tests and the benchmark.
std::vector<double> lag_sums_by_fft(std::span<const float> a, double ma, std::span<const float> b, double mb,
                                    int first, int last);
std::vector<double> lag_sums_direct(std::span<const float> a, double ma, std::span<const float> b, double mb,
                                    int first, int last);

}  // namespace tv
