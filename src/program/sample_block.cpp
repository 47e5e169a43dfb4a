#include "program/sample_block.hpp"

#include <algorithm>
#include <cmath>

#include "program/program.hpp"
#include "program/usable_values.hpp"

namespace tv {

int points_shown(const Program& p) {
  const double n = std::nearbyint(static_cast<double>(p.settings.points_n));
  return n > 0 ? static_cast<int>(std::min(n, static_cast<double>(most_points_n))) : 0;
}

void clamp_sample_block(Program& p) {
  GraphState& g = p.graph;
  const int n = std::max(1, points_shown(p));
  g.window_end = std::min(g.window_end, n);
  g.window_start = std::clamp(g.window_start, 1, n);
}

int sample_block_points(const Program& p) { return std::max(0, p.graph.window_end - p.graph.window_start + 1); }

int last_held_point(const Program& p, int f) {
  if (p.graph.earlier_page.at(static_cast<size_t>(f))) return 0;
  // Points are read from the first on without gaps, so file f holds 1 .. points_read(f). A
  // store filled without a drawing keeps no read counts: it holds what its matrix holds.
  const Array1<int>& read = p.store.points_read;
  const int held_to = f >= read.lo() && f <= read.hi() ? read(f) : p.store.series_values.hi2();
  return std::min(p.store.series_values.hi2(), held_to);
}

int held_points(const Program& p, int f) {
  const GraphState& g = p.graph;
  const int start = std::max(g.window_start, 1);
  const int end = std::min(g.window_end, last_held_point(p, f));
  return std::max(0, end - start + 1);
}

std::span<float> sample_block(Program& p, int f) {
  const int held = held_points(p, f);
  if (held == 0) return {};
  return {&p.store.series_values(f, std::max(p.graph.window_start, 1)), static_cast<size_t>(held)};
}

SharedBlock shared_block(Program& p, int f, int g) {
  const std::span<float> a = sample_block(p, f), b = sample_block(p, g);
  const size_t n = std::min(a.size(), b.size());
  return {a.first(n), b.first(n)};
}

}  // namespace tv
