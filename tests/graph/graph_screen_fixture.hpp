#pragma once
// A graph screen set up in-process without reading files: the layout of one display mode, the
// points of each file in series_values, and the values a completed drawing leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graph/command_loop.hpp"
#include "graph/graph_drawing.hpp"
#include "support/test_machine.hpp"

namespace tv::test {

struct Layout {
  int baseline_y, label_row, status_row, frame_bottom_y, tick_base, tick_first, tick_last, overlay_baseline_y;
};
// One file in display modes 0 and 3, as the graph screen lays them out.
inline constexpr Layout one_file_mode_0{99, 13, 25, 190, -1, 1, 18, 99};
inline constexpr Layout one_file_mode_3{238, 15, 30, 462, 8, 0, 45, 236};

class GraphScreen {
 public:
  explicit GraphScreen(const std::string& script, int display_mode = 0)
      : m(MachineOptions{.script = script, .tone_log = true}) {
    p.settings.display_mode = display_mode;
    p.settings.ordinate_scale = 1;
    p.settings.mark_fraction = 0.9f;
    p.con.set_graphics_mode(display_mode);
    for (int i = 0; i <= 15; ++i) p.graph.palette_table(i) = i;
    lay_out(display_mode == 3 ? one_file_mode_3 : one_file_mode_0);
  }

  // The state a finished drawing of these points leaves, N points per file.
  void graph(int n, const std::vector<std::vector<float>>& files) {
    SeriesStore& s = p.store;
    GraphState& g = p.graph;
    s.file_count = static_cast<int>(files.size());
    s.points_read.dim(1, 10);
    s.more_points.dim(1, 10);
    s.series_values.dim(1, s.file_count, 1, n);
    int most = 0;
    for (int f = 1; f <= s.file_count; ++f) {
      const auto& v = files[static_cast<size_t>(f - 1)];
      for (size_t i = 0; i < v.size(); ++i) s.series_values(f, static_cast<int>(i) + 1) = v[i];
      s.points_read(f) = static_cast<int>(v.size());
      most = std::max(most, s.points_read(f));
    }
    p.settings.points_n = static_cast<float>(n);
    g.step = static_cast<float>(std::max(1, n / 512));
    g.x_ratio = std::min(1.0f, static_cast<float>(n) / 512.0f);
    g.page_size = n / 8;
    g.last_read_max = g.last_read_min = most;
    g.window_start = 1;
    g.window_end = most;
    g.reread = 0;
    p.cursor = {};
    p.cursor.cursor_x = g.step > 1 ? 103 : 104;
    for (int f = 1; f <= s.file_count; ++f) plot_series(p.con, p.graph, p.store, p.settings, f, Pen::draw);
  }

  // Runs the key loop until it leaves (true, with the entry in next) or the keys run out.
  bool keys() {
    return m.run([&] { next = graph_command_loop(p); });
  }

  int pixel(int x, int y) const { return p.con.get_pixel(x, y); }
  std::vector<uint8_t> pixels() const { return p.con.gfx().pixels(); }
  // The characters the graphics screen's text cells show ('?' where none matches).
  std::string cells(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length; ++c) {
      const int ch = p.con.gfx().read_cell(row, c).ch;
      s += ch < 0 ? '?' : static_cast<char>(ch);
    }
    return s;
  }
  // Tones sounded so far.
  int tones() const { return static_cast<int>(m.tones().size()); }

  TestMachine m;
  Program& p = *m.p;
  Entry next = Entry::exit;

 private:
  void lay_out(const Layout& l) {
    GraphState& g = p.graph;
    p.store.label_row.dim(1, 10);
    p.store.baseline_y.dim(1, 10);
    for (int f = 1; f <= 10; ++f) {
      p.store.label_row(f) = l.label_row;
      p.store.baseline_y(f) = l.baseline_y;
    }
    g.status_row = l.status_row;
    g.frame_bottom_y = l.frame_bottom_y;
    g.plot_max_y = l.frame_bottom_y - 1;
    g.tick_base = l.tick_base;
    g.tick_first = static_cast<float>(l.tick_first);
    g.tick_last = l.tick_last;
    g.overlay_baseline_y = l.overlay_baseline_y;
  }
};

// Points 1 .. n with value v(i).
template <class F>
std::vector<float> points(int n, F v) {
  std::vector<float> out;
  for (int i = 1; i <= n; ++i) out.push_back(static_cast<float>(v(i)));
  return out;
}

}  // namespace tv::test
