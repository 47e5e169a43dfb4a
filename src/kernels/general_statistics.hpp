#pragma once
// The general statistics of one block, and the shared extremes scan, as pure functions over
// single-precision values. Every sum runs in double precision, centred on the means where a
// spread is formed; the results are stored single.
#include <span>

namespace tv {

// Smallest and largest value with their (0-based) indexes. The scan starts from 9999999 and
// -9999999 and replaces only on strictly smaller or greater values, so ties keep the first; a
// block that passes neither bound has its own extreme there.
struct RowExtremes {
  float smallest = 9999999, largest = -9999999;
  int index_of_smallest = -1, index_of_largest = -1;
};
RowExtremes find_row_extremes(std::span<const float> v);

// The least-squares line against the point number 1 .. N: the slope, and the intercept at
// point 0, from the sums of products about the means of t and x. One point divides by zero
// (error 11).
struct LeastSquaresLine {
  float slope = 0, intercept = 0;
};
LeastSquaresLine least_squares_line(std::span<const float> x);

// The sum of successive differences, and of their absolute values, over N - 2; two points or
// fewer divide by zero (error 11).
float slew_rate(std::span<const float> x);
float lability(std::span<const float> x);

// Pearson's r over the points both blocks hold, from the centred sums; 999 when either series
// has no spread, that is when all its values are equal.
inline constexpr float no_correlation = 999;
float pearson_r(std::span<const float> a, std::span<const float> b);

}  // namespace tv
