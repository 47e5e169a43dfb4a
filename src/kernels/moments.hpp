#pragma once
// The topographic moments of a block about a pivot, in double precision, one pass of two
// moments at a time. Time domain: the point numbers 1 .. N weighted by the values; amplitude
// domain: the values themselves.
#include <functional>
#include <span>

namespace tv {

enum class MomentDomain { time = 1, amplitude = 2 };

// Sum of the values (W0); the time domain's weight.
double value_sum(std::span<const float> x);
// The time centroid sum(t x(t)) / W0; a zero W0 is division by zero (error 11).
double time_centroid(std::span<const float> x);
// Moment 1: sum((t - p) x(t)) / W0, or sum(x(t) - p) / N.
float first_moment(std::span<const float> x, MomentDomain domain, double pivot);

// The sums of the pass for the even order k: A = sum T and B = sum d T, where d is t - p (time)
// or x(t) - p (amplitude) and T = |d|^k (times x(t) in the time domain). Before each point the
// numerical limit log10|B| + log10 T > 550 is tested; when it is passed the point is still
// added and the pass ends with limit_reached. stop, when given, is asked before each point; true
// ends the pass with stopped. A term or sum beyond the double range is overflow (error 6), the
// logarithm of a negative term illegal (error 5).
struct MomentPass {
  double a = 0, b = 0;
  bool limit_reached = false;
  bool stopped = false;
};
MomentPass moment_pass(std::span<const float> x, MomentDomain domain, double pivot, int k,
                       const std::function<bool()>& stop = {});

// Moments k and k + 1 from a pass: (A / W)^(1/k) and sign(B) (|B| / W)^(1/(k+1)), W being W0
// (time) or N (amplitude). A negative ratio under a root is illegal (error 5).
struct MomentPair {
  float even = 0, odd = 0;
};
MomentPair moments_of_pass(const MomentPass& pass, int k, double weight);

inline constexpr double numerical_limit = 550;

}  // namespace tv
