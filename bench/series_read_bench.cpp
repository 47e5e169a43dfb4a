// Reading one series the way a drawing does: open, skip the offset, read N points. The files
// are far longer than the window, so the time and memory must not grow with the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "platform/headless/headless_host.hpp"
#include "series/series_readers.hpp"
#include "program/program.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tv;

constexpr int window = 8192;
constexpr int32_t offset = 99000;

// A memory figure of this process in kB, "VmRSS:" resident now or "VmHWM:" the peak since the
// last reset (0 where the system does not tell).
long status_kb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return 0;
}
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A data directory with an ASCII and a random-access series of `values` values each.
struct Series {
  fs::path dir;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Console> con;
  std::unique_ptr<Program> p;

  explicit Series(long values) {
    dir = fs::temp_directory_path() / ("tracevue-bench-" + std::to_string(values) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream ascii(dir / "SERIES.DAT", std::ios::binary);
    std::ofstream random(dir / "SERIES.RND", std::ios::binary);
    ascii << "Benchmark series\r\n";
    std::mt19937 gen(1988);
    std::uniform_real_distribution<float> dist(-500, 500);
    char text[32];
    for (long k = 0; k < values; ++k) {
      const float v = dist(gen);
      const int n = std::snprintf(text, sizeof text, "%.3f\r\n", static_cast<double>(v));
      ascii.write(text, n);
      unsigned char bytes[4];
      std::memcpy(bytes, &v, 4);  // the benchmark host is little-endian, like the format
      random.write(reinterpret_cast<const char*>(bytes), 4);
    }
    HostOptions options;
    options.headless = true;
    options.markers_file = (dir / "markers").string();
    options.printer_file = (dir / "printer.prn").string();
    options.clock = HostTime{1988, 5, 1, 36000.0};
    options.timeout_seconds = 3600;
    host = std::make_unique<HeadlessHost>(options);
    con = std::make_unique<Console>(*host);
    con->files().set_start_directory(dir);
    p = std::make_unique<Program>(*con);
    SeriesStore& s = p->store;
    s.data_drive = "B:";
    s.file_count = 1;
    s.file_names.dim(1, 10);
    s.points_read.dim(1, 10);
    s.more_points.dim(1, 10);
    s.series_values.dim(1, 1, 1, window);
    p->settings.points_n = window;
    p->settings.plot_offset = offset;
  }
  ~Series() {
    p.reset();
    con.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Series& series(long values) {
  static std::map<long, std::unique_ptr<Series>> made;
  auto& s = made[values];
  if (!s) s = std::make_unique<Series>(values);
  return *s;
}

void read_window(benchmark::State& state, bool random_access) {
  Series& s = series(state.range(0));
  Program& p = *s.p;
  p.settings.random_access_input = random_access ? 1 : 0;
  p.settings.header_lines = random_access ? 0 : 1;
  p.settings.record_length = 4;
  p.store.file_names(1) = random_access ? "SERIES.RND" : "SERIES.DAT";
  const long before = status_kb("VmRSS:");
  reset_peak_rss();
  for (auto _ : state) {
    const ReadOutcome r = read_series_points(p, 1);
    benchmark::DoNotOptimize(r);
  }
  state.counters["points_read"] = p.store.points_read(1);
  state.counters["peak_growth_kB"] = static_cast<double>(status_kb("VmHWM:") - before);
  if (p.store.points_read(1) != window) state.SkipWithError("the window was not filled");
}

void BM_AsciiOffsetWindow(benchmark::State& state) { read_window(state, false); }
void BM_RandomAccessOffsetWindow(benchmark::State& state) { read_window(state, true); }

BENCHMARK(BM_AsciiOffsetWindow)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomAccessOffsetWindow)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
