/*
 * Stateless formulas that widen single arguments to double before multiplying, so a product of two
 * of them is exact.
 */
#include "kernels/spectral_estimates.hpp"

#include "console/checked_math.hpp"

namespace tv {

float periodogram_power(float a, float b, int half_m) {
  const double da = a, db = b;
  return checked_single(half_m * (da * da + db * db));
}

CoQuad co_quad_spectra(float a1, float b1, float a2, float b2, int h) {
  const double x1 = a1, y1 = b1, x2 = a2, y2 = b2;
  // Swapping the series negates only quad: (1, 0) with (0, 1) and h = 1 gives 1, reversed -1.
  return {checked_single(h * (x1 * x2 + y1 * y2)), checked_single(h * (x1 * y2 - y1 * x2))};
}

float cross_power(float co, float quad) {
  const double c = co, q = quad;
  return checked_single(c * c + q * q);
}

float root_coherence(float cross, float p1, float p2) {
  const double product = static_cast<double>(p2) * p1;
  // Two nonzero singles cannot underflow to 0 in double, so this means a power is itself 0.
  if (product == 0) throw BasicError(err::division_by_zero);
  return checked_sqrt(cross / product);
}

}  // namespace tv
