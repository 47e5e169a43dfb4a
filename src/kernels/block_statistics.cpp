#include "kernels/block_statistics.hpp"

#include <cmath>

#include "console/checked_math.hpp"

namespace tv {

double block_mean(std::span<const float> v) {
  double sum = 0;
  for (const float x : v) sum += x;
  if (v.empty()) throw BasicError(err::division_by_zero);
  return sum / static_cast<double>(v.size());
}

MeanSd block_mean_sd(std::span<const float> v) {
  MeanSd r;
  r.mean = block_mean(v);
  // Deviations from the mean, not x squared less the squared sum over N, which cancels to
  // nothing on six CO2 values of 333.2 .. 333.6. Equal values give the mean exactly (N copies
  // of a single sum exactly in double), so a constant block has a spread of 0, never a crumb.
  double spread = 0;
  for (const float x : v) {
    const double d = x - r.mean;
    spread += d * d;
  }
  if (v.size() == 1) throw BasicError(err::division_by_zero);
  r.sd = std::sqrt(spread / static_cast<double>(v.size() - 1));
  (void)checked_single(r.sd);
  return r;
}

void z_score_block(std::span<float> v, MeanSd m) {
  for (float& x : v) x = checked_div(x - m.mean, m.sd);
}

}  // namespace tv
