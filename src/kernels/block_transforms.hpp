#pragma once
// The sample-block transforms as pure functions over one file's block of values, changed in
// place. Sums and weighted sums run in double precision; each new value is stored single. A
// failure throws BasicError before any value changes, except where a function says otherwise.
#include <span>

namespace tv {

// Base-10 logarithm of each value; a value of 0 or less becomes 0.
void log10_block(std::span<float> v);

// One Hanning pass (1/4, 1/2, 1/4 inside, 1/2, 1/2 at the ends), every output from the
// unchanged neighbours. Fewer than two points: unchanged.
void hanning_pass(std::span<float> v);

// The least-squares slope against the point number removed about the block's centre; the
// mean stays. A one-point block divides by zero (error 11) and a value beyond the single range
// is overflow (error 6), the block unchanged either way.
void linear_detrend(std::span<float> v);

// The block mean removed. A difference beyond the single range is overflow (error 6),
// with the block unchanged.
void mean_detrend(std::span<float> v);

// First differences in place; the last point repeats the last difference. Fewer than two
// points: unchanged. A difference beyond the single range is overflow (error 6), with the block
// unchanged.
void prewhiten(std::span<float> v);

// Points tapered at each end for a fraction of a block of n points: the single-precision
// product rounded (halves to even), halved.
int taper_points(float taper_fraction, int n);

// The split cosine taper of taper_points(taper_fraction, size) points at each end.
void cosine_taper(std::span<float> v, float taper_fraction);

}  // namespace tv
