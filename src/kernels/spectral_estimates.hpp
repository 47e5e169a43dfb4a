#pragma once
// The spectral estimates formed from the transform's coefficients, each in double precision
// from the single coefficients and stored single. A result beyond the single range is overflow
// (error 6).
namespace tv {

// The raw periodogram (M / 2)(a^2 + b^2), half_m being M / 2.
float periodogram_power(float a, float b, int half_m);

// co = H (a1 a2 + b1 b2), quad = H (a1 b2 - b1 a2): in single the two products cancel to a
// few units of the 5th decimal where the spectra are near opposite.
struct CoQuad {
  float co = 0, quad = 0;
};
CoQuad co_quad_spectra(float a1, float b1, float a2, float b2, int h);

// co^2 + quad^2.
float cross_power(float co, float quad);

// sqrt(cross / (p2 p1)), the product and the ratio in double so that two large powers cannot
// overflow them; a zero product is division by zero (error 11).
float root_coherence(float cross, float p1, float p2);

}  // namespace tv
