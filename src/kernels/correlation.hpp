#pragma once
// The correlogram sums, one lag at a time: every sum in double precision about the block's
// double mean (block_mean), each result stored single. A result beyond the single range is
// overflow (error 6).
#include <span>

#include "kernels/block_statistics.hpp"

namespace tv {

// Sum of (x(t) - m)^2 over the block.
float sum_of_squares(std::span<const float> x, double m);

// C(k): the sum of (a(t) - ma) * (b(t + k) - mb) over the t for which t and t + k both lie in
// the block; k may be negative. |k| >= the block length gives 0.
float lag_sum(std::span<const float> a, double ma, std::span<const float> b, double mb, int k);

// A mean rounded to single would move every r by up to 3e-4 on a block near 10^6: only the
// double mean is taken.
float sum_of_squares(std::span<const float> x, float m) = delete;
float lag_sum(std::span<const float> a, float ma, std::span<const float> b, float mb, int k) = delete;

// r = C / D; a zero D (a constant block) is division by zero (error 11).
float autocorrelation_coefficient(float c, float d);
// r = C / sqrt(D1 * D2), the product and its root in double, so two large D never overflow
// the radicand.
float cross_correlation_coefficient(float c, float d1, float d2);

}  // namespace tv
