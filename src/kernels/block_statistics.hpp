#pragma once
// Mean and standard deviation of a block, and the Z-score standardisation, as pure functions.
#include <span>

namespace tv {

struct MeanSd {
  float mean = 0;
  float sd = 0;
};

// One pass of single-precision sums of x and x squared: the mean, and the standard deviation
// with N - 1. One point divides by zero (error 11).
MeanSd block_mean_sd(std::span<const float> v);

// Each value replaced by (x - mean) / sd, in order; a zero sd fails (error 11) at the first
// value, so the values not yet replaced stay as they were.
void z_score_block(std::span<float> v, MeanSd m);

}  // namespace tv
