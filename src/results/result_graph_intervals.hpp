#pragma once
// The tests and intervals the result graphs show beside the estimates, in the graphs' own terms:
// per bar of a spectral graph its 95 % interval, the coherence graph's significance level, the
// cumulative periodogram of a raw spectrum with its white-noise band, and the partial
// autocorrelations and Ljung-Box statistics of a correlogram. Nothing here draws.
#include <optional>
#include <vector>

namespace tv {

struct AnalysisArrays;
struct Settings;

// The spectral graphs with an interval band: the raw and smoothed auto powers and their
// magnitudes (graphs 1-3 and 5-7), the smoothed cross power and its magnitude (12, 13).
bool has_interval_band(int graph);
// The coherence graph, whose interval key shows the significance line instead.
inline constexpr int coherence_graph = 17;
// The raw auto power graphs (1 and 5), which can show the cumulative periodogram instead.
bool has_cumulative_periodogram(int graph);

struct Band {
  std::vector<float> lower, upper;  // by index 0 .. H
};
// The 95 % interval of every ordinate of the graph: chi-square with the ordinate's equivalent
// degrees of freedom (2 for a raw ordinate), square roots of the bounds on a magnitude graph.
Band interval_band(const AnalysisArrays& a, const Settings& s, int graph);

// The 95 % level of the root coherence under zero true coherence at every ordinate 0 .. H:
// the square root of the squared coherence's level for the ordinate's degrees of freedom.
std::vector<float> root_coherence_level(const AnalysisArrays& a, const Settings& s);

// The cumulative periodogram of graph 1 or 5 over 0 .. H and its 95 % Kolmogorov-Smirnov band
// k / H -+ d; empty values when the raw ordinates 1 .. H sum to 0 or H < 2.
struct CumulativePeriodogram {
  std::vector<float> values;
  Band band;
};
CumulativePeriodogram cumulative_periodogram_of(const AnalysisArrays& a, int graph);

// The autocorrelogram's tests over lags 0 .. points: the partial autocorrelations (0 where the
// recursion stops) and Q(k) with its p-value (none at lag 0 and from lag `points` on).
struct CorrelogramTests {
  std::vector<float> partial;
  std::vector<std::optional<double>> q, p;
};
CorrelogramTests correlogram_tests(const AnalysisArrays& a, int points);

}  // namespace tv
