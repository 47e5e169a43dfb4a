// A whole graph drawing of six series of 8192 points: from the stored values (a redraw), and
// reading ASCII files at offset 99,000. Each reports its baseline from the same run and the
// ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "graph/graph_drawing.hpp"
#include "program/graph_layout.hpp"
#include "series/series_readers.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int files = 6, window = 8192;
constexpr int32_t offset = 99000;


// Six ASCII series on drive B: long enough for the offset and the window, one value a line.
struct SixSeries {
  test::TestMachine m;
  Program& p = *m.p;

  SixSeries() {
    std::mt19937 gen(1988);
    std::uniform_real_distribution<float> dist(-9, 9);
    SeriesStore& s = p.store;
    s.data_drive = "B:";
    s.file_count = files;
    for (Array1<std::string>* a : {&s.file_names, &s.title_line_1, &s.title_line_2}) a->dim(1, 10);
    for (Array1<int>* a : {&s.points_read, &s.more_points, &s.label_row, &s.baseline_y}) a->dim(1, 10);
    s.header_row.dim(0, 10);
    char line[32];
    for (int f = 1; f <= files; ++f) {
      std::string text;
      for (int k = 0; k < offset + window; ++k) {
        const int n = std::snprintf(line, sizeof line, "%.3f\r\n", static_cast<double>(dist(gen)));
        text.append(line, static_cast<size_t>(n));
      }
      s.file_names(f) = "S" + std::to_string(f) + ".DAT";
      m.dir.write(s.file_names(f), text);
    }
    Settings& set = p.settings;
    set.display_mode = 3;
    set.points_n = window;
    set.plot_offset = offset;
    set.ordinate_scale = 1;
    set.mark_fraction = 0.9f;
    set.header_lines = 0;
    p.graph.beep_off = 1;
    store_graph_layout(graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);
    restart_graph(p);
  }
  void draw_stored() {
    p.graph.reread = 0;
    draw_graph(p);
  }
  void draw_reading() {
    p.graph.reread = 2;  // reading, without the end-of-reading tone's virtual wait
    draw_graph(p);
  }
  void read_bare() {
    const SeriesFormat format = series_format(p.settings, p.store.data_drive);
    for (int f = 1; f <= files; ++f) read_series_points(p.con.files(), format, p.store, f);
  }
  // The same reading with the keyboard polled before each point, as a drawing must.
  void read_polled() {
    const StopCheck stop = [&] { return p.con.read_key() == "\x1b"; };
    const SeriesFormat format = series_format(p.settings, p.store.data_drive);
    for (int f = 1; f <= files; ++f) read_series_points(p.con.files(), format, p.store, f, stop);
  }
};

SixSeries& series() {
  static SixSeries s;
  return s;
}

// The bare minimum a redraw must do: each point's row and one pixel for it, into a plain buffer.
void plot_bare(const Program& p, std::vector<uint8_t>& pixels) {
  const SeriesStore& s = p.store;
  for (int f = 1; f <= files; ++f) {
    const int base = s.baseline_y(f);
    for (int i = 1; i <= window; ++i) {
      const int y = base - static_cast<int>(s.series_values(f, i));
      const int x = 104 + (i - 1) / 16;
      pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(f + 9);
    }
  }
}

void BM_DrawStoredValues(benchmark::State& state) {
  SixSeries& s = series();
  std::vector<uint8_t> pixels(640 * 480);
  double draw = 0, bare = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    s.draw_stored();
    draw += seconds_since(t);
    t = Clock::now();
    plot_bare(s.p, pixels);
    benchmark::DoNotOptimize(pixels.data());
    bare += seconds_since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_ms"] = 1e3 * draw / n;
  state.counters["bare_plot_ms"] = 1e3 * bare / n;
  state.counters["ratio"] = draw / bare;
}
BENCHMARK(BM_DrawStoredValues)->Unit(benchmark::kMillisecond);

void BM_DrawReadingAtOffset99000(benchmark::State& state) {
  SixSeries& s = series();
  double draw = 0, reading = 0, polled = 0, plotting = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    s.draw_reading();
    draw += seconds_since(t);
    t = Clock::now();
    s.read_bare();
    reading += seconds_since(t);
    t = Clock::now();
    s.read_polled();
    polled += seconds_since(t);
    t = Clock::now();
    s.draw_stored();
    plotting += seconds_since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_ms"] = 1e3 * draw / n;
  state.counters["bare_read_ms"] = 1e3 * reading / n;
  state.counters["polled_read_ms"] = 1e3 * polled / n;
  state.counters["plot_ms"] = 1e3 * plotting / n;
  // Within 2 is the aim: the drawing costs the reading plus the plotting.
  state.counters["ratio"] = draw / (reading + plotting);
  // What the polls before every skipped and read point cost beside it.
  state.counters["ratio_polled"] = draw / (polled + plotting);
}
BENCHMARK(BM_DrawReadingAtOffset99000)->Unit(benchmark::kMillisecond);

}  // namespace
