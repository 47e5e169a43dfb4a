#pragma once
// The correlogram sums, one lag at a time, in single precision: each running sum is rounded to
// single precision after every addition, as the program stores them. A sum beyond the single
// range is overflow (error 6).
#include <span>

namespace tv {

// The block mean: a single-precision running sum divided by the point count.
float block_mean(std::span<const float> x);

// Sum of (x(t) - m)^2 over the block.
float sum_of_squares(std::span<const float> x, float m);

// C(k): the sum of (a(t) - ma) * (b(t + k) - mb) over the t for which t and t + k both lie in
// the block; k may be negative. |k| >= the block length gives 0.
float lag_sum(std::span<const float> a, float ma, std::span<const float> b, float mb, int k);

// r = C / D; a zero D (a constant block) is division by zero (error 11).
float autocorrelation_coefficient(float c, float d);
// r = C / sqrt(D1 * D2), the product and its root in single precision.
float cross_correlation_coefficient(float c, float d1, float d2);

}  // namespace tv
