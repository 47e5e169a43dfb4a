#include "program/sample_block.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "program/program.hpp"
#include "program/usable_values.hpp"

namespace tv {

int points_shown(const Settings& set) {
  const double n = std::nearbyint(static_cast<double>(set.points_n));
  return n > 0 ? static_cast<int>(std::min(n, static_cast<double>(most_points_n))) : 0;
}

void clamp_sample_block(GraphState& g, const Settings& set) {
  const int n = std::max(1, points_shown(set));
  g.window_end = std::min(g.window_end, n);
  g.window_start = std::clamp(g.window_start, 1, n);
}

int sample_block_points(const GraphState& g) { return std::max(0, g.window_end - g.window_start + 1); }

int last_held_point(const GraphState& g, const SeriesStore& s, int f) {
  if (g.earlier_page.at(static_cast<size_t>(f))) return 0;
  // Points are read from the first on without gaps, so file f holds 1 .. points_read(f). A
  // store filled without a drawing keeps no read counts: it holds what its matrix holds.
  const Array1<int>& read = s.points_read;
  const int held_to = f >= read.lo() && f <= read.hi() ? read(f) : s.series_values.hi2();
  return std::min(s.series_values.hi2(), held_to);
}

int held_points(const GraphState& g, const SeriesStore& s, int f) {
  const int start = std::max(g.window_start, 1);
  const int end = std::min(g.window_end, last_held_point(g, s, f));
  return std::max(0, end - start + 1);
}

std::span<const float> sample_block(const GraphState& g, const SeriesStore& s, int f) {
  const int held = held_points(g, s, f);
  if (held == 0) return {};
  return {&s.series_values(f, std::max(g.window_start, 1)), static_cast<size_t>(held)};
}

// The same points, changeable through the store the caller may change.
std::span<float> sample_block(const GraphState& g, SeriesStore& s, int f) {
  const std::span<const float> block = sample_block(g, std::as_const(s), f);
  return {const_cast<float*>(block.data()), block.size()};
}

SharedBlock shared_block(const GraphState& g, SeriesStore& s, int f, int h) {
  const std::span<float> a = sample_block(g, s, f), b = sample_block(g, s, h);
  const size_t n = std::min(a.size(), b.size());
  return {a.first(n), b.first(n)};
}

}  // namespace tv
