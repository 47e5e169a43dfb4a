// One series' points on the graph: their columns, rows and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "graph/graph_drawing.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

constexpr std::string_view double_arrow = "\x12";  // ↕

// The ratio plotting uses: a drawing lowers it to 1 before the first series is plotted, so a
// series plotted before any drawing got that far keeps to the 512 columns too.
float plot_ratio(const GraphState& g) { return std::min(g.x_ratio, 1.0f); }

int group_size(const GraphState& g) { return std::max(1, static_cast<int>(g.step)); }

int first_column(const GraphState& g) { return group_size(g) > 1 ? 104 : 105; }

float next_column(float x, float ratio) { return std::nearbyint(x + 1 / ratio); }

// The row of a value, or nothing when it falls outside the frame or outside 16 bits.
bool value_row(float value, float scale, bool absolute, int base, int plot_max_y, int& y) {
  const float product = value * scale;
  if (!(product >= -32768.5f && product < 32767.5f)) return false;
  int v = static_cast<int>(std::nearbyint(product));
  if (v < -32768 || v > 32767) return false;
  if (absolute) v = std::abs(v);
  y = base - v;
  return y >= 1 && y <= plot_max_y;
}

void mark_off_scale(Console& con, GraphState& g, const SeriesStore& s, int f) {
  const int row = s.label_row(f);
  g.frame_drawn = false;
  for (const int col : {12, 79}) {
    con.locate(row, col);
    con.print_text({double_arrow}, End::semicolon);
  }
}

}  // namespace

int point_column(const GraphState& g, int i) {
  const int step = group_size(g);
  const float ratio = plot_ratio(g);
  float x = static_cast<float>(first_column(g));
  for (int e = 1; e <= (i - 1) / step; ++e) x = next_column(x, ratio);
  return static_cast<int>(x);
}

void plot_series(Console& con, GraphState& g, const SeriesStore& s, const Settings& set, int f, Pen pen,
                 bool absolute) {
  const GraphOut out{con, set.display_mode};
  const int step = group_size(g);
  const float ratio = plot_ratio(g);
  if (f < s.series_values.lo1() || f > s.series_values.hi1()) return;
  const int held = std::min(s.points_read(f), s.series_values.hi2());
  const int groups = held / step;
  const int base = g.overlay ? g.overlay_baseline_y : s.baseline_y(f);
  const bool shade = g.reread == 0 && set.display_mode > 0;
  const int grey_before = g.window_start / step, grey_after = g.window_end / step;
  const float* values = held > 0 ? &s.series_values(f, 1) : nullptr;
  bool warned = false;

  float x = static_cast<float>(first_column(g));
  for (int e = 1; e <= groups; ++e, x = next_column(x, ratio)) {
    if (shade) set_graph_text_colour(out, e < grey_before || e > grey_after ? 7 : f + 9);
    const int colour = pen == Pen::draw ? -1 : 0;
    for (int k = 0; k < step; ++k) {
      int y = 0;
      if (!value_row(values[(e - 1) * step + k], set.ordinate_scale, absolute, base, g.plot_max_y, y)) {
        if (!warned) mark_off_scale(con, g, s, f);
        warned = true;
        break;
      }
      // The lower points of a group stay inside the frame too.
      if (y + k <= g.plot_max_y) con.set_pixel(static_cast<int>(x), y + k, colour);
    }
  }
}

void plot_series(Console& con, GraphState& g, const SeriesStore& s, const Settings& set, int f, Pen pen) {
  plot_series(con, g, s, set, f, pen, usable_absolute_values(set.absolute_values));
}

}  // namespace tv
