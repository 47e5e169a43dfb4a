#include "program/graph_layout.hpp"

#include <algorithm>
#include <array>

#include "program/program.hpp"

namespace tv {

namespace {

// One row per display-mode group: modes 0 and 1 (mode 1 on screen 8), mode 2, mode 3; the
// plotting stops a row above the frame's bottom line.
constexpr FrameLayout mode_layouts[3] = {
    {99, 2, 190, 18, -1, 1, 25, 189},
    {178, 9, 335, 32, 8, 0, 25, 334},
    {236, 12, 462, 45, 8, 0, 30, 461},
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

GraphLayout graph_layout(int file_count, int display_mode) {
  const int group = mode_group(display_mode);
  GraphLayout l;
  // Counts above 6 use the 6-file rows; the per-file arrays never hold more than ten.
  l.files = std::clamp(file_count, 0, 10);
  const int entry = std::clamp(l.files, 1, 6) - 1;

  const HeaderRows& h = header_rows[entry];
  const SeriesRows& rows = series_rows[entry][group];
  for (int f = 1; f <= l.files; ++f) {
    const auto slot = static_cast<size_t>(f);
    const auto k = static_cast<size_t>(std::min(f, 6) - 1);
    l.header_row[slot] = h.first + (f - 1) * h.step;
    l.label_row[slot] = rows.label_row[k];
    l.baseline_y[slot] = rows.baseline_y[k];
  }

  l.frame = mode_layouts[group];
  if (display_mode == 1) l.frame.graphics_screen = 8;
  return l;
}

void store_graph_layout(const GraphLayout& l, SeriesStore& s, GraphState& g) {
  // Every header row before the series rows, so a short label_row fails with them all set.
  for (int f = 1; f <= l.files; ++f) s.header_row(f) = l.header_row[static_cast<size_t>(f)];
  for (int f = 1; f <= l.files; ++f) {
    const auto slot = static_cast<size_t>(f);
    s.label_row(f) = l.label_row[slot];
    s.baseline_y(f) = l.baseline_y[slot];
  }
  static_cast<FrameLayout&>(g) = l.frame;
}

}  // namespace tv
