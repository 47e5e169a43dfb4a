/*
 * Draws marks over a plotted graph and takes them off again by repeating the same exclusive-or
 * pixels. The marks land on the plotted points because they use the same baselines and
 * point_column's columns. mark_extremes fills scaled_max and scaled_min, and mark_bounds derives
 * its limits from them, so the extremes must have been found for the current block and scale
 * first. A second call removes a mark only if the block, values and scale are unchanged. While
 * g.interrupted is set, the public functions return without drawing or flipping a flag.
 */
#include "graph/graph_marks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "kernels/general_statistics.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

constexpr std::string_view wait_text = "* WAIT *  ";

// The block's points that file f holds: a shorter file's missing points are no extremes.
struct Span {
  int first, last;
};
// A result with first greater than last means the file has no point in the block; callers test for
// that before they index series_values.
Span block_span(const GraphState& g, const SeriesStore& s, int f) {
  const Array2<float>& v = s.series_values;
  return {std::max(g.window_start, v.lo2()), std::min(g.window_end, last_held_point(g, s, f))};
}

// Row 1 holds file f's scaled extremes; the start-up bounds may be too small for the files.
float& scaled(Array2<float>& a, int f) {
  // Grows the array when column f is missing: f = 12 against an upper bound of 10 gives columns 0
  // to 12.
  if (a.hi1() < 1 || a.hi2() < f) a.dim(0, 1, 0, std::max(10, f));
  return a(1, f);
}

int base_of(const GraphState& g, const SeriesStore& s, int f) {
  return g.overlay ? g.overlay_baseline_y : s.baseline_y(f);
}

// The columns of consecutive points from the block's start, advancing after each group of step
// points as the drawing does (finding each one afresh would cost a walk from point 1).
class ColumnWalk {
 public:
  // The column advance per group is the inverse of the ratio, capped at 1: a ratio of 0.5 moves
  // two columns, a ratio of 2 still moves one.
  ColumnWalk(const GraphState& g, int first)
      : step_(std::max(1, static_cast<int>(std::nearbyint(g.step)))),
        advance_(1 / std::min(g.x_ratio, 1.0f)),
        i_(first),
        x_(static_cast<float>(point_column(g, first))) {}
  int column() const { return static_cast<int>(x_); }
  void next() {
    // With a step of 4, new groups begin at points 5, 9 and 13, whose remainder is 1. With a step
    // of 1 both sides are 0, so each point gets its own column.
    if (++i_ % step_ == 1 % step_) x_ = std::nearbyint(x_ + advance_);
  }

 private:
  int step_;
  float advance_;
  int i_;
  float x_;
};

// Exclusive-or at (x, y) inside the plot area; nothing outside it.
struct PlotXor {
  GraphicsScreen& screen;
  int plot_max_y;
  void operator()(int x, double y, int colour) const {
    // The range is tested before the conversion, so a row far off the plot never reaches the cast
    // to int. Only y is tested; x is used as given.
    if (y >= 1 && y <= plot_max_y) screen.xor_pixel(x, static_cast<int>(y), colour);
  }
};

void show_wait(GraphOut out, int status_row) {
  out.con.flush_keys();
  graph_text(out, status_row, 64, 12, wait_text);
}

void clear_wait(GraphOut out, int status_row) {
  graph_text(out, status_row, 64, 7, std::string(wait_text.size(), ' '));
}

}  // namespace

void toggle_grid(Console& con, const Settings& set, const GraphState& g) {
  if (g.interrupted) return;
  const GraphOut out{con, set.display_mode};
  show_wait(out, g.status_row);
  set_graph_text_colour(out, 7);
  const int colour = set.display_mode == 0 ? 1 : 3;
  for (int i = static_cast<int>(g.tick_first); i <= g.tick_last; ++i)
    for (int x = 105; x <= 615; x += 10) con.gfx().xor_pixel(x, 10 * i + g.tick_base, colour);
  clear_wait(out, g.status_row);
}

void mark_extremes(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  if (g.interrupted) return;
  const GraphOut out{con, set.display_mode};
  const PlotXor xor_at{con.gfx(), g.plot_max_y};
  show_wait(out, g.status_row);
  for (int f = 1; f <= s.file_count; ++f) {
    const Span span = block_span(g, s, f);
    const int colour = set.display_mode == 0 ? 1 : f + 9;
    float& high = scaled(g.scaled_max, f);
    float& low = scaled(g.scaled_min, f);
    // Zeros give mark_bounds defined values to read for a file without points in the block.
    if (span.first > span.last) {
      high = low = 0;
      continue;
    }
    // The search sees the row as one contiguous run, and its indexes count from 0 at span.first,
    // hence the additions below.
    const RowExtremes e =
        find_row_extremes({&s.series_values(f, span.first), static_cast<size_t>(span.last - span.first + 1)});
    high = e.largest * set.ordinate_scale;
    low = e.smallest * set.ordinate_scale;
    if (c.extremes_only) continue;
    const double base = base_of(g, s, f);
    // Marks go in the column the point was drawn in, also when points share columns.
    const int x_low = point_column(g, span.first + e.index_of_smallest);
    const int x_high = point_column(g, span.first + e.index_of_largest);
    // Rows grow downwards, so the low mark hangs below its point and the high one stands above,
    // leaving two rows free. With base 100 and a high of 20.6, floor gives 20 and the stroke
    // covers rows 77 up to 73.
    for (int d = 3; d <= 7; ++d) {
      const double y_low = base - std::floor(static_cast<double>(low)) + d;
      const double y_high = base - std::floor(static_cast<double>(high)) - d;
      // The cross-bar one row into each stroke.
      const int reach = d == 4 ? 1 : 0;
      for (int dx = -reach; dx <= reach; ++dx) {
        xor_at(x_low + dx, y_low, colour);
        xor_at(x_high + dx, y_high, colour);
      }
    }
  }
  // Flips on extremes_only calls as well, although those draw nothing.
  c.maxmin_shown = !c.maxmin_shown;
  clear_wait(out, g.status_row);
}

void mark_bounds(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  if (g.interrupted) return;
  const GraphOut out{con, set.display_mode};
  const PlotXor xor_at{con.gfx(), g.plot_max_y};
  show_wait(out, g.status_row);
  set_graph_text_colour(out, 7);
  const int colour = set.display_mode == 0 ? 1 : 15;
  for (int f = 1; f <= s.file_count; ++f) {
    const Span span = block_span(g, s, f);
    // Both bounds lie equally far inside the extremes. With a maximum of 50, a minimum of -30 and
    // a fraction of 0.75, upper is 37.5 and lower is -30 + 12.5 = -17.5.
    const float upper = scaled(g.scaled_max, f) * usable_mark_fraction(set.mark_fraction);
    const float lower = scaled(g.scaled_min, f) + (scaled(g.scaled_max, f) - upper);
    const double base = base_of(g, s, f);
    if (span.first > span.last) continue;
    ColumnWalk x(g, span.first);
    for (int i = span.first; i <= span.last; ++i, x.next()) {
      float v = s.series_values(f, i) * set.ordinate_scale;
      if (usable_absolute_values(set.absolute_values)) v = std::fabs(v);
      const double y = std::nearbyint(base - std::floor(static_cast<double>(v)));
      if (v >= upper) xor_at(x.column(), y - 1, colour);
      if (v <= lower) xor_at(x.column(), y + 1, colour);
    }
  }
  clear_wait(out, g.status_row);
  c.bounds_shown = !c.bounds_shown;
}

}  // namespace tv
