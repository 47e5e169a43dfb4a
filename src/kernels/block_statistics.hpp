#pragma once
// Mean and standard deviation of a block, and the Z-score standardisation, as pure functions.
// The sums run in double precision; only what the program stores is single.
#include <span>

namespace tv {

// The block mean, a double sum divided by the point count; an empty block divides by zero
// (error 11). Kept double: the centred sums after it need the digits a single mean would lose
// on a block far from zero (10^6 + noise).
double block_mean(std::span<const float> v);

struct MeanSd {
  double mean = 0;
  double sd = 0;
};

// The mean, then the centred sum of squares about it: the standard deviation with N - 1. A
// block whose values are all equal has sd 0 exactly. One point divides by zero (error 11); an
// sd beyond the single range, which the statistics must store, is overflow (error 6).
MeanSd block_mean_sd(std::span<const float> v);

// Each value replaced by (x - mean) / sd, in order, each stored single; a zero sd fails
// (error 11) at the first value, so the values not yet replaced stay as they were.
void z_score_block(std::span<float> v, MeanSd m);

}  // namespace tv
