#include "kernels/block_statistics.hpp"

#include "console/checked_math.hpp"

namespace tv {

MeanSd block_mean_sd(std::span<const float> v) {
  float sum = 0, sum_sq = 0;
  for (const float x : v) {
    sum += x;
    sum_sq += x * x;
  }
  const float n = static_cast<float>(v.size());
  MeanSd r;
  r.mean = checked_div(sum, n);
  float spread = sum_sq - sum * sum / n;
  // The single sums cancel badly: a constant block of 1234.567 would get an sd of 0.58, or a
  // spread a hair below zero (a root of a negative). A constant block's spread is zero.
  bool constant = true;
  for (const float x : v) constant = constant && x == v[0];
  if (constant || spread < 0) spread = 0;
  r.sd = checked_sqrt(checked_div(spread, n - 1));
  return r;
}

void z_score_block(std::span<float> v, MeanSd m) {
  for (float& x : v) x = checked_div(x - m.mean, m.sd);
}

}  // namespace tv
