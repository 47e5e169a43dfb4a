// Reading one series the way a drawing does: open, skip the offset, read N points. The files
// are far longer than the window, so the time and memory must not grow with the file. Each
// benchmark also times the plainest loop that does the same reading (its baseline) and reports
// ratio = reader time / baseline time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"

namespace {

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
  test::TestMachine m;

  explicit Series(long values) {
    std::ofstream ascii(m.dir.path() / "SERIES.DAT", std::ios::binary);
    std::ofstream random(m.dir.path() / "SERIES.RND", std::ios::binary);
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
    test::prepare_store(*m.p, 1, window);
    m.p->settings.plot_offset = offset;
  }
  std::string path(const char* name) const { return (m.dir.path() / name).string(); }
};

Series& series(long values) {
  static std::map<long, std::unique_ptr<Series>> made;
  auto& s = made[values];
  if (!s) s = std::make_unique<Series>(values);
  return *s;
}

// The fastest of a few timed calls: the figure least disturbed by the rest of the machine.
double best_seconds(const std::function<void()>& f) {
  double best = 1e30;
  for (int round = 0; round < 15; ++round) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// One read(2) per 64 KiB and std::from_chars over the bytes: the header line, then offset
// values passed over and the window's values read, every item parsed.
float ascii_baseline(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buf(64 * 1024);
  size_t pos = 0, len = 0;
  bool eof = false;
  auto refill = [&] {
    std::memmove(buf.data(), buf.data() + pos, len - pos);
    len -= pos;
    pos = 0;
    const ssize_t n = ::read(fd, buf.data() + len, buf.size() - len);
    if (n <= 0) eof = true;
    else len += static_cast<size_t>(n);
  };
  auto skip_separators = [&] {
    for (;;) {
      while (pos < len && (buf[pos] == '\r' || buf[pos] == '\n' || buf[pos] == ',')) ++pos;
      if (pos < len || eof) return;
      refill();
    }
  };
  while (!eof && std::memchr(buf.data() + pos, '\n', len - pos) == nullptr) refill();
  pos = static_cast<size_t>(static_cast<const char*>(std::memchr(buf.data() + pos, '\n', len - pos)) - buf.data()) + 1;
  float sum = 0;
  for (int i = 0; i < offset + window; ++i) {
    skip_separators();
    if (len - pos < 64 && !eof) refill();
    float v = 0;
    const auto r = std::from_chars(buf.data() + pos, buf.data() + len, v);
    pos = static_cast<size_t>(r.ptr - buf.data());
    if (i >= offset) sum += v;
  }
  ::close(fd);
  return sum;
}

// One bulk pread of the window's records, then their values.
float random_baseline(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<unsigned char> bytes(static_cast<size_t>(window) * 4);
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset) * 4);
  ::close(fd);
  float sum = 0;
  for (size_t i = 0; i + 4 <= static_cast<size_t>(std::max<ssize_t>(got, 0)); i += 4) {
    float v;
    std::memcpy(&v, bytes.data() + i, 4);
    sum += v;
  }
  return sum;
}

void read_window(benchmark::State& state, bool random_access) {
  Series& s = series(state.range(0));
  Program& p = *s.m.p;
  p.settings.random_access_input = random_access ? 1 : 0;
  p.settings.header_lines = random_access ? 0 : 1;
  p.settings.record_length = 4;
  p.store.file_names(1) = random_access ? "SERIES.RND" : "SERIES.DAT";
  const std::string path = s.path(random_access ? "SERIES.RND" : "SERIES.DAT");
  const SeriesFormat format = series_format(p.settings, p.store.data_drive);
  const long before = status_kb("VmRSS:");
  reset_peak_rss();
  for (auto _ : state) {
    const ReadOutcome r = read_series_points(p.con.files(), format, p.store, 1);
    benchmark::DoNotOptimize(r);
  }
  state.counters["peak_growth_kB"] = static_cast<double>(status_kb("VmHWM:") - before);
  state.counters["points_read"] = p.store.points_read(1);
  if (p.store.points_read(1) != window) state.SkipWithError("the window was not filled");

  const double reader = best_seconds([&] { read_series_points(p.con.files(), format, p.store, 1); });
  const double baseline = best_seconds([&] {
    benchmark::DoNotOptimize(random_access ? random_baseline(path) : ascii_baseline(path));
  });
  state.counters["baseline_ms"] = baseline * 1e3;
  state.counters["ratio"] = reader / baseline;
}

void BM_AsciiOffsetWindow(benchmark::State& state) { read_window(state, false); }
void BM_RandomAccessOffsetWindow(benchmark::State& state) { read_window(state, true); }

BENCHMARK(BM_AsciiOffsetWindow)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomAccessOffsetWindow)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
