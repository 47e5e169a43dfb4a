// A whole graphics screen copied to the printer file, for every display mode and printer type.
// Each reports its baseline from the same run (every pixel read, the same number of bytes
// written with one fwrite a band) and the ratio to it; the copy should take under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "printing/screen_copy.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

const char* const printer_types[] = {"EPS", "IBM", "HPL"};


// A busy graph screen: a frame, grid lines, six wavy series and a line of text on every row.
void draw_graph_like(GraphicsScreen& g) {
  const int last = g.height() - 1;
  g.draw_line(84, 0, 84, last, 7);
  g.draw_line(638, 0, 638, last, 7);
  for (int y = 0; y <= last; y += 25) g.draw_line(85, y, 637, y, 8, 0x8888);
  for (int f = 0; f < 6; ++f)
    for (int x = 104; x < 616; ++x)
      g.set_pixel(x, static_cast<int>((f + 0.5) * last / 6 + 10 * std::sin(x / (7.0 + f))), 10 + f);
  for (int row = 1; row <= g.text_rows(); ++row)
    for (int col = 1; col <= 10; ++col) g.draw_char(row, col, static_cast<uint8_t>('A' + (row + col) % 26), 11);
}

// The plainest copy: every pixel read for its band's bytes, one fwrite a band.
size_t baseline_copy(const GraphicsScreen& g, std::FILE* out, size_t bytes_per_band, int bands) {
  std::vector<char> band(bytes_per_band);
  const int last = g.height() - 1;
  size_t written = 0;
  for (int b = 0; b < bands; ++b) {
    uint8_t acc = 0;
    for (size_t i = 0; i < bytes_per_band; ++i) {
      const int x = b * 8 % 640 + static_cast<int>(i % 8);
      const int y = last - static_cast<int>(i / 8 % static_cast<size_t>(last + 1));
      acc = static_cast<uint8_t>((acc << 1) | (g.get_pixel(x, y) > 0));
      band[i] = static_cast<char>(acc);
    }
    written += std::fwrite(band.data(), 1, band.size(), out);
  }
  std::fflush(out);
  return written;
}

void BM_ScreenCopy(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::string type = printer_types[state.range(1)];
  test::TestMachine m;
  Program& p = *m.p;
  p.settings.display_mode = mode;
  p.settings.printer_type = type;
  m.con->set_graphics_mode(mode);
  draw_graph_like(m.con->gfx());
  const std::filesystem::path printer = m.dir.write("TRACEVUE.PRN", "");

  double best = 1e30;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::resize_file(printer, 0);
    m.con->keyboard().type_char('Y');  // the answer to the prompt
    state.ResumeTiming();
    const auto start = Clock::now();
    screen_copy(*m.con, p.settings, p.graph.status_row);
    best = std::min(best, seconds_since(start));
    state.PauseTiming();
    bytes = std::filesystem::file_size(printer);
    state.ResumeTiming();
  }

  // The same bytes with as little work as can be: EPS and IBM in 80 bands, HPL in 640 rows.
  const int bands = type == "HPL" ? 640 : 80;
  const size_t per_band = bytes / static_cast<size_t>(bands);
  const std::string base_path = (m.dir.path() / "BASELINE.PRN").string();
  double baseline = 1e30;
  for (int round = 0; round < 15; ++round) {
    std::FILE* out = std::fopen(base_path.c_str(), "wb");
    if (!out) return state.SkipWithError("no baseline file");
    const auto start = Clock::now();
    benchmark::DoNotOptimize(baseline_copy(m.con->gfx(), out, per_band, bands));
    baseline = std::min(baseline, seconds_since(start));
    std::fclose(out);
  }
  state.counters["copy_ms"] = best * 1e3;
  state.counters["baseline_ms"] = baseline * 1e3;
  state.counters["ratio"] = best / baseline;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["under_50ms"] = best < 0.050 ? 1 : 0;
}

BENCHMARK(BM_ScreenCopy)
    ->ArgNames({"mode", "printer"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
