/*
 * Works out the confidence bands, significance levels and correlogram tests from the stored result
 * arrays, leaving the statistical formulas to the kernels. The spectral functions cover ordinates
 * 0 to fft_size / 2 and return vectors indexed by ordinate. interval_band and root_coherence_level
 * share one degrees-of-freedom calculation driven by the window settings, so the settings passed
 * in must be those the arrays were smoothed with. Results are returned by value and nothing is
 * kept between calls.
 */
#include "results/result_graph_intervals.hpp"

#include <cmath>
#include <span>

#include "kernels/pacf.hpp"
#include "kernels/smoothing_windows.hpp"
#include "kernels/spectral_intervals.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

int last_index(const AnalysisArrays& a) { return a.fft_size / 2; }

// The degrees of freedom of every ordinate as the settings smoothed the spectra.
std::vector<double> degrees_of_freedom(const Settings& s, int last) {
  const int kind = static_cast<int>(s.window_kind);
  // Raw periodograms count as zero smoothing passes, even while window_passes still holds another
  // number.
  const int passes = kind == raw_periodograms_window ? 0 : s.window_passes;
  const std::vector<float> weights = window_weights(kind, static_cast<int>(s.window_span));
  return ordinate_degrees_of_freedom(weights, passes, last);
}

// The graph's estimate at i and whether it is a raw ordinate or a magnitude.
struct Estimate {
  // Holds the power even for a magnitude graph; interval_band takes the root only after the bounds
  // are formed.
  float value;
  bool raw, magnitude;
};
Estimate estimate(const AnalysisArrays& a, int graph, int i) {
  const int slot = graph <= 4 ? 1 : 2;
  switch (graph) {
    case 1: case 5: return {a.raw_power(slot, i), true, false};
    case 2: case 6: return {a.smoothed_power(slot, i), false, false};
    case 3: case 7: return {a.smoothed_power(slot, i), false, true};
    case 12: return {a.smoothed_cross_power(i), false, false};
    // Graph 13 lands here, but so does any unlisted number, so check has_interval_band before
    // asking for a band.
    default: return {a.smoothed_cross_power(i), false, true};
  }
}

}  // namespace

bool has_interval_band(int graph) {
  switch (graph) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 12: case 13: return true;
    default: return false;
  }
}

bool has_cumulative_periodogram(int graph) { return graph == 1 || graph == 5; }

Band interval_band(const AnalysisArrays& a, const Settings& s, int graph) {
  const int last = last_index(a);
  const std::vector<double> nu = degrees_of_freedom(s, last);
  Band band{std::vector<float>(at(last) + 1), std::vector<float>(at(last) + 1)};
  for (int i = 0; i <= last; ++i) {
    const Estimate e = estimate(a, graph, i);
    // A negative or NaN value enters as 0, because std::max keeps its first argument when the
    // comparison is false.
    const Interval bounds = chi_square_interval(std::max(0.0f, e.value), e.raw ? 2.0 : nu[at(i)]);
    const auto shown = [&](double v) { return static_cast<float>(e.magnitude ? std::sqrt(v) : v); };
    band.lower[at(i)] = shown(bounds.lower);
    band.upper[at(i)] = shown(bounds.upper);
  }
  return band;
}

std::vector<float> root_coherence_level(const AnalysisArrays& a, const Settings& s) {
  const std::vector<double> nu = degrees_of_freedom(s, last_index(a));
  std::vector<float> level(nu.size());
  for (size_t i = 0; i < nu.size(); ++i) level[i] = static_cast<float>(std::sqrt(coherence_level95(nu[i])));
  return level;
}

CumulativePeriodogram cumulative_periodogram_of(const AnalysisArrays& a, int graph) {
  const int last = last_index(a), slot = graph <= 4 ? 1 : 2;
  std::vector<float> raw(at(last) + 1);
  for (int i = 0; i <= last; ++i) raw[at(i)] = a.raw_power(slot, i);
  const std::vector<double> c = cumulative_periodogram(raw);
  const double d = periodogram_band95(last);
  CumulativePeriodogram out;
  // Returning the still empty struct tells the caller that there is nothing to draw.
  if (c.size() < 2 || !std::isfinite(c.back()) || !std::isfinite(d)) return out;
  for (int k = 0; k <= last; ++k) {
    // With last = 4 and k = 1 the line stands at 0.25. The band is not clipped to 0 .. 1, so at k
    // = 0 its lower edge is -d.
    const double line = static_cast<double>(k) / last;
    out.values.push_back(static_cast<float>(c[at(k)]));
    out.band.lower.push_back(static_cast<float>(line - d));
    out.band.upper.push_back(static_cast<float>(line + d));
  }
  return out;
}

CorrelogramTests correlogram_tests(const AnalysisArrays& a, int points) {
  const Array1<float>& r = a.result_vector;
  std::vector<float> lags;
  // Stops at the first lag the array does not hold, so the results can be shorter than points + 1.
  for (int k = 0; k <= points && k >= r.lo() && k <= r.hi(); ++k) lags.push_back(r(k));
  const std::vector<double> partial = partial_autocorrelation(lags);
  const LjungBox lb = ljung_box(lags, points);
  CorrelogramTests t;
  const auto given = [](double v) { return std::isfinite(v) ? std::optional<double>(v) : std::nullopt; };
  for (size_t k = 0; k < lags.size(); ++k) {
    t.partial.push_back(std::isfinite(partial[k]) ? static_cast<float>(partial[k]) : 0.0f);
    t.q.push_back(k == 0 ? std::nullopt : given(lb.q[k]));
    t.p.push_back(given(lb.p[k]));
  }
  return t;
}

}  // namespace tv
