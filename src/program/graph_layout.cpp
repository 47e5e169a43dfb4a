#include "program/graph_layout.hpp"

#include <algorithm>
#include <array>

#include "program/program.hpp"

namespace tv {

namespace {

struct ModeLayout {
  int overlay_baseline_y, graphics_screen, frame_bottom_y, tick_last, tick_base;
  float tick_first;
  int status_row;
};

// One row per display-mode group: modes 0 and 1, mode 2, mode 3.
constexpr ModeLayout mode_layouts[3] = {
    {99, 2, 190, 18, -1, 1, 25},
    {178, 9, 335, 32, 8, 0, 25},
    {236, 12, 462, 45, 8, 0, 30},
};

struct SeriesRows {
  std::array<int, 6> label_row, baseline_y;
};

// [file count - 1][display-mode group]
constexpr SeriesRows series_rows[6][3] = {
    {{{13}, {99}}, {{13}, {178}}, {{15}, {238}}},
    {{{8, 17}, {59, 129}}, {{9, 17}, {118, 238}}, {{10, 20}, {158, 318}}},
    {{{7, 13, 19}, {49, 99, 149}}, {{7, 13, 19}, {88, 178, 268}}, {{8, 16, 24}, {128, 248, 368}}},
    {{{5, 10, 15, 20}, {39, 79, 119, 159}},
     {{5, 10, 15, 20}, {68, 138, 208, 278}},
     {{6, 12, 18, 24}, {88, 188, 288, 388}}},
    {{{5, 9, 13, 17, 21}, {39, 69, 99, 129, 159}},
     {{5, 9, 13, 17, 21}, {58, 118, 178, 238, 298}},
     {{6, 11, 16, 21, 26}, {88, 168, 248, 328, 408}}},
    {{{5, 8, 12, 15, 19, 22}, {29, 59, 89, 119, 149, 179}},
     {{4, 7, 11, 14, 18, 21}, {48, 98, 148, 198, 248, 298}},
     {{6, 10, 14, 18, 22, 26}, {68, 138, 208, 278, 348, 416}}},
};

struct HeaderRows {
  int first, step;
};
constexpr HeaderRows header_rows[6] = {{11, 0}, {9, 6}, {7, 5}, {5, 5}, {4, 4}, {5, 3}};

int mode_group(int display_mode) { return display_mode <= 1 ? 0 : display_mode == 2 ? 1 : 2; }

}  // namespace

void set_graph_layout(Program& p) {
  SeriesStore& s = p.store;
  GraphState& g = p.graph;
  const int mode = p.settings.display_mode;
  const int group = mode_group(mode);
  // Counts above 6 use the 6-file rows; the per-file arrays never hold more than ten.
  const int files = std::min(s.file_count, 10);
  const int entry = std::clamp(files, 1, 6) - 1;

  const HeaderRows& h = header_rows[entry];
  for (int f = 1; f <= files; ++f) s.header_row(f) = h.first + (f - 1) * h.step;

  const SeriesRows& rows = series_rows[entry][group];
  for (int f = 1; f <= files; ++f) {
    const auto k = static_cast<size_t>(std::min(f, 6) - 1);
    s.label_row(f) = rows.label_row[k];
    s.baseline_y(f) = rows.baseline_y[k];
  }

  const ModeLayout& m = mode_layouts[group];
  g.overlay_baseline_y = m.overlay_baseline_y;
  g.graphics_screen = mode == 1 ? 8 : m.graphics_screen;
  g.frame_bottom_y = m.frame_bottom_y;
  g.tick_last = m.tick_last;
  g.tick_base = m.tick_base;
  g.tick_first = m.tick_first;
  g.status_row = m.status_row;
  g.plot_max_y = m.frame_bottom_y - 1;
}

}  // namespace tv
