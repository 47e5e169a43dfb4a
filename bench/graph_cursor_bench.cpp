// One move of the graph screen's vertical cursor over six series of 8192 points in display
// mode 3 (the most dot rows and read-outs), against a bare baseline from the same run: the same
// dots flipped in a plain buffer and the same value texts formatted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "console/number_text.hpp"
#include "graph/cursor_window.hpp"
#include "program/graph_layout.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int files = 6, window = 8192;


struct SixSeriesOnScreen {
  test::TestMachine m;
  Program& p = *m.p;

  SixSeriesOnScreen() {
    SeriesStore& s = p.store;
    s.file_count = files;
    for (Array1<int>* a : {&s.points_read, &s.more_points, &s.label_row, &s.baseline_y}) a->dim(1, 10);
    s.header_row.dim(0, 10);
    s.series_values.dim(1, files, 1, window);
    for (int f = 1; f <= files; ++f)
      for (int i = 1; i <= window; ++i) s.series_values(f, i) = static_cast<float>((i * f) % 97) - 48.5f;
    p.settings.display_mode = 3;
    p.settings.points_n = window;
    p.settings.ordinate_scale = 1;
    store_graph_layout(graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);
    p.con.set_graphics_mode(3);
    GraphState& g = p.graph;
    g.step = window / 512;
    g.x_ratio = 1;
    g.last_read_max = window;
    p.cursor.cursor_x = 103;
  }
  void move(int direction) {
    p.cursor.keep_mark = 0;
    p.cursor.cursor_inc = static_cast<float>(direction);
    move_cursor(p.con, p.settings, p.graph, p.cursor, p.store);
  }
};

// The least a move must do: the old and new dots of 46 rows flipped, six values formatted.
void move_bare(std::vector<uint8_t>& pixels, std::vector<std::string>& texts, int x, int point,
               const Program& p) {
  for (int y = 8; y <= 458; y += 10) {
    pixels[static_cast<size_t>(y * 640 + x)] ^= 15;
    pixels[static_cast<size_t>(y * 640 + x + 1)] ^= 15;
  }
  for (int f = 1; f <= files; ++f) texts[static_cast<size_t>(f - 1)] = format_using("+###.##", p.store.series_values(f, point));
}

void BM_CursorMove(benchmark::State& state) {
  SixSeriesOnScreen s;
  s.move(1);
  std::vector<uint8_t> pixels(640 * 480);
  std::vector<std::string> texts(files);
  double moving = 0, bare = 0;
  int direction = 1;
  for (auto _ : state) {
    // Back and forth, so the cursor stays among the points read however long the run.
    direction = s.p.cursor.cursor_pos >= window ? -1 : s.p.cursor.cursor_pos <= 1 ? 1 : direction;
    Clock::time_point t = Clock::now();
    s.move(direction);
    moving += seconds_since(t);
    t = Clock::now();
    move_bare(pixels, texts, 104 + s.p.cursor.cursor_pos / 16, s.p.cursor.cursor_pos, s.p);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(texts.data());
    bare += seconds_since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["move_ms"] = 1e3 * moving / n;
  state.counters["bare_ms"] = 1e3 * bare / n;
  state.counters["ratio"] = moving / bare;
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace
