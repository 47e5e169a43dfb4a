// One drawing of a full graph screen in each display mode: the plotting area cleared, six series
// of 512 columns drawn as lines between consecutive points in six bands one above the other, and
// the frame rendered into palette indices as a host shows it. The baseline, timed in the same
// run, writes the same pixels into a plain vector and copies the frame; "ratio" is the one over
// the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_support.hpp"
#include "console/console.hpp"
#include "console/host.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int files = 6, columns = 512, first_x = 105;

struct Layout {
  int plot_max_y, band;  // the lowest plotted row and the height each series may swing
  std::array<int, files> baseline_y;
};
// The six-file rows of the graph screen for display modes 0-3.
constexpr std::array<Layout, 4> layouts = {{{189, 28, {29, 59, 89, 119, 149, 179}},
                                            {189, 28, {29, 59, 89, 119, 149, 179}},
                                            {334, 48, {48, 98, 148, 198, 248, 298}},
                                            {461, 66, {68, 138, 208, 278, 348, 416}}}};

struct Segment {
  int x1, y1, x2, y2, colour;
};

// A wave with some roughness in it, so the lines run steep and shallow.
std::vector<Segment> series_lines(const Layout& l) {
  std::vector<Segment> lines;
  for (int f = 0; f < files; ++f) {
    int prev_y = 0;
    for (int i = 0; i < columns; ++i) {
      const double t = i / 512.0;
      const double v = std::sin(2 * M_PI * (f + 1) * t) * 0.7 + std::sin(2 * M_PI * 37 * t + f) * 0.3;
      const int y = std::clamp(l.baseline_y[static_cast<size_t>(f)] - static_cast<int>(std::lround(v * l.band / 2)), 1,
                               l.plot_max_y);
      if (i > 0) lines.push_back({first_x + i - 1, prev_y, first_x + i, y, f + 9});
      prev_y = y;
    }
  }
  return lines;
}

// The pixels a line sets: one per step along its longer axis.
std::vector<uint32_t> line_pixels(const std::vector<Segment>& lines) {
  std::vector<uint32_t> out;
  for (const Segment& s : lines) {
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1, n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i <= n; ++i) {
      const int x = n ? s.x1 + (2 * i * dx + n) / (2 * n) : s.x1;
      const int y = n ? s.y1 + (dy < 0 ? -1 : 1) * ((2 * i * std::abs(dy) + n) / (2 * n)) : s.y1;
      out.push_back(static_cast<uint32_t>(y * 640 + x));
    }
  }
  return out;
}


void BM_GraphPlotSixSeries(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const Layout& l = layouts[static_cast<size_t>(mode)];
  NullHost host;
  Console con(host);
  con.set_graphics_mode(mode);
  const std::vector<Segment> lines = series_lines(l);
  const std::vector<uint32_t> pixels = line_pixels(lines);
  const int height = con.gfx().height();

  std::vector<uint8_t> frame, plain(static_cast<size_t>(640 * height)), plain_frame;
  int w = 0, h = 0;
  double plotting = 0, baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    con.gfx().set_clip_window(88, 1, 635, l.plot_max_y);
    con.clear_screen();
    for (const Segment& s : lines) con.draw_line(s.x1, s.y1, s.x2, s.y2, s.colour);
    con.gfx().reset_clip_window();
    con.render(frame, w, h, true, false);
    benchmark::DoNotOptimize(frame.data());
    const double t = seconds_since(t0);
    state.SetIterationTime(t);
    plotting += t;

    const auto t1 = Clock::now();
    for (int y = 1; y <= l.plot_max_y; ++y) std::memset(plain.data() + y * 640 + 88, 0, 548);
    for (uint32_t p : pixels) plain[p] = 9;
    plain_frame = plain;
    benchmark::DoNotOptimize(plain_frame.data());
    baseline += seconds_since(t1);
  }
  if (w != 640 || h != height) state.SkipWithError("the frame has the wrong size");
  const double n = static_cast<double>(state.iterations());
  state.counters["pixels"] = static_cast<double>(pixels.size());
  state.counters["plot_us"] = plotting / n * 1e6;
  state.counters["baseline_us"] = baseline / n * 1e6;
  state.counters["ratio"] = baseline > 0 ? plotting / baseline : 0;
}
BENCHMARK(BM_GraphPlotSixSeries)->DenseRange(0, 3)->ArgName("mode")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
