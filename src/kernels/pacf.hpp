#pragma once
// Tests of a correlogram: the partial autocorrelations, the Ljung-Box portmanteau statistic at
// every lag and the white-noise band of the coefficients. Pure functions in double precision
// of the autocorrelations r(0 .. K) the correlation analysis leaves.
#include <span>
#include <vector>

namespace tv {

// phi(k, k) for k = 0 .. K (phi(0, 0) = 1) by the Durbin-Levinson recursion over r(k) / r(0).
// Where the recursion's prediction variance reaches 0 (the lags are then linearly dependent)
// this and every further lag are NaN.
std::vector<double> partial_autocorrelation(std::span<const float> r);

// Q(k) = n (n + 2) sum over j = 1 .. k of r(j)^2 / (n - j) with its p-value from the chi-square
// of k degrees of freedom, for k = 0 .. K; lag 0 has Q = 0 and no p-value, lags k >= n (where
// n - j reaches 0) neither. No value is NaN.
struct LjungBox {
  std::vector<double> q, p;
};
LjungBox ljung_box(std::span<const float> r, int n);

// 1.96 / sqrt(n): the 95 % band of a correlation coefficient of white noise over n points.
double correlation_band95(int n);

}  // namespace tv
