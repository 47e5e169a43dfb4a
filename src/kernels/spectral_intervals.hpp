#pragma once
// Confidence intervals and white-noise tests of the spectral estimates: the equivalent degrees
// of freedom of a smoothed ordinate, its chi-square interval, the bandwidth, the coherence's
// significance level, the cross phase's interval and the cumulative periodogram. Pure functions
// in double precision.
#include <span>
#include <vector>

namespace tv {

struct Interval {
  double lower = 0, upper = 0;
};

// The effective weights c(-R) .. c(R), R = passes * h, of `passes` smoothing passes with the
// normalised weights w(0) .. w(h) (w(-l) = w(l)): the window convolved with itself once per
// further pass. No weights or no pass is the single weight 1 (raw ordinates).
std::vector<double> effective_weights(std::span<const float> weights, int passes);

// nu = 2 / sum of c^2: 2 for a raw ordinate.
double degrees_of_freedom(std::span<const double> effective);

// nu for each ordinate 0 .. H of a power spectrum smoothed as the spectral analysis smooths it
// (x(0) taken as x(1) before the first pass, the spectrum mirrored at 0 and H, element 0 of the
// extension x(1)). Near the ends the mirror folds the window onto fewer raw ordinates, so those
// ordinates get the nu of the weights as they fall there; the others share the interior nu.
// Element 0 of the result counts the raw ordinate 0 as ordinate 1, as the analysis does.
// Following every pass back costs passes x H x span per folded ordinate; past work_budget
// multiply-adds (wide windows, many passes) the even periodic form of the mirror is taken, which
// leaves out only ordinate 0's copy of ordinate 1 before the second and later passes.
inline constexpr double degrees_work_budget = 2e8;
std::vector<double> ordinate_degrees_of_freedom(std::span<const float> weights, int passes, int last_index,
                                               double work_budget = degrees_work_budget);

// The equivalent bandwidth 1 / (M sum of c^2) in cycles per point: the width of the rectangular
// window of the same variance, nu / (2M).
double spectral_bandwidth(std::span<const double> effective, int fft_size);

// The 95 % interval [nu S / chi2(nu; 0.975), nu S / chi2(nu; 0.025)] of a smoothed ordinate S.
Interval chi_square_interval(double s, double nu);

// The 95 % level of the squared coherence under zero true coherence, 1 - 0.05^(1 / (nu/2 - 1)).
// At nu <= 2 the coherence is 1 whatever the series, and so is the level.
double coherence_level95(double nu);

// The approximate 95 % interval of the cross phase, phase -+ 1.96 sqrt((1/nu)(1/k2 - 1)) with
// k2 the squared coherence: the normal approximation of the phase's large-sample variance. The
// half-width is at most pi (a phase is no better known than that); k2 = 0 gives it.
Interval cross_phase_interval(double phase, double root_coherence, double nu);

// The cumulative periodogram C(k) = sum of P(1 .. k) / sum of P(1 .. H), k = 0 .. H (C(0) = 0), of
// the raw ordinates P(0 .. H); the mean at P(0) takes no part. All NaN when P(1 .. H) sums to 0.
std::vector<double> cumulative_periodogram(std::span<const float> raw_power);

// The half-width d of the 95 % Kolmogorov-Smirnov band k/H -+ d about the white-noise line of a
// cumulative periodogram over H ordinates: the Kolmogorov 0.95 point 1.3581 with Stephens'
// finite-sample form for n = H - 1 free ordinates, 1.3581 / (sqrt n + 0.12 + 0.11 / sqrt n).
// NaN for H < 2.
double periodogram_band95(int last_index);

}  // namespace tv
