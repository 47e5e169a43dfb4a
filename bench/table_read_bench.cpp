// Tables: a column of a 1,000,000-row, 5-column CSV read by a drawing at offset 99,000 with
// N = 8192, against the same column as a one-value-per-line series file; and the table reader
// over the whole file against a bare std::from_chars loop over the same bytes. Both figures come
// from the same run, each as ratio = tables / baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "program/table_series.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"
#include "series/table_reader.hpp"

namespace {

using namespace tv;

constexpr int window = 8192;
constexpr int32_t offset = 99000;
constexpr long rows = 1'000'000;

double best_seconds(const std::function<void()>& f, int rounds = 9) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// TABLE.CSV (a header row, an index column and four value columns) and COLUMN.DAT, the table's
// second column one value a line.
struct Files {
  test::TestMachine m;
  std::string csv;

  Files() {
    std::ofstream column(m.dir.path() / "COLUMN.DAT", std::ios::binary);
    std::string text = "t,a,b,c,d\r\n";
    text.reserve(48 * static_cast<size_t>(rows));
    std::mt19937 gen(1988);
    std::uniform_real_distribution<float> dist(-500, 500);
    char line[128];
    for (long k = 0; k < rows; ++k) {
      const double a = dist(gen), b = dist(gen), c = dist(gen), d = dist(gen);
      const int n = std::snprintf(line, sizeof line, "%ld,%.3f,%.3f,%.3f,%.3f\r\n", k + 1, a, b, c, d);
      text.append(line, static_cast<size_t>(n));
      const int m1 = std::snprintf(line, sizeof line, "%.3f\r\n", a);
      column.write(line, m1);
    }
    csv = std::move(text);
    std::ofstream(m.dir.path() / "TABLE.CSV", std::ios::binary) << csv;
    test::prepare_store(*m.p, 1, window);
    m.p->settings.plot_offset = offset;
    m.p->settings.header_lines = 0;
    m.p->store.table_series.dim(0, 10);
  }
};

Files& files() {
  static Files f;
  return f;
}

// Every number of the bytes after the header row, as a bare loop reads them.
double from_chars_baseline(const std::string& bytes) {
  const char* p = bytes.data() + bytes.find('\n') + 1;
  const char* const end = bytes.data() + bytes.size();
  double sum = 0;
  while (p < end) {
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    sum += v;
    p = r.ptr;
    while (p < end && (*p == ',' || *p == '\r' || *p == '\n')) ++p;
  }
  return sum;
}

// The column from memory through the readers, against the same column as a series file.
void BM_TableColumnOffsetWindow(benchmark::State& state) {
  Files& f = files();
  Program& p = *f.m.p;
  const Table table = read_table(f.csv);
  auto series = std::make_shared<TableSeries>();
  series->table_name = "TABLE.CSV";
  series->values = interpolated(table.columns[1].values);
  auto read_column = [&] {
    p.store.file_names(1) = "a";
    p.store.table_series(1) = TableSeriesSlot{series, 0};
    return read_series_points(p.con.files(), series_format(p.settings, p.store.data_drive), p.store, 1);
  };
  auto read_file = [&] {
    p.store.file_names(1) = "COLUMN.DAT";
    p.store.table_series(1) = {};
    return read_series_points(p.con.files(), series_format(p.settings, p.store.data_drive), p.store, 1);
  };
  for (auto _ : state) benchmark::DoNotOptimize(read_column());
  read_column();
  const float first_of_column = p.store.series_values(1, 1);
  read_file();
  if (p.store.points_read(1) != window || p.store.series_values(1, 1) != first_of_column)
    state.SkipWithError("the column and the file differ");
  const double column = best_seconds([&] { read_column(); });
  const double file = best_seconds([&] { read_file(); });
  state.counters["column_ms"] = column * 1e3;
  state.counters["series_file_ms"] = file * 1e3;
  state.counters["ratio"] = column / file;
}

// The table reader over the whole table, against the bare loop.
void BM_TableReaderAgainstFromChars(benchmark::State& state) {
  Files& f = files();
  for (auto _ : state) benchmark::DoNotOptimize(read_table(f.csv));
  // Taken in turns, so that a busy machine slows both alike; the best of each.
  double reader = 1e30, baseline = 1e30;
  for (int round = 0; round < 7; ++round) {
    reader = std::min(reader, best_seconds([&] { benchmark::DoNotOptimize(read_table(f.csv)); }, 1));
    baseline = std::min(baseline, best_seconds([&] { benchmark::DoNotOptimize(from_chars_baseline(f.csv)); }, 1));
  }
  state.counters["reader_ms"] = reader * 1e3;
  state.counters["from_chars_ms"] = baseline * 1e3;
  state.counters["ratio"] = reader / baseline;
  state.counters["MB"] = static_cast<double>(f.csv.size()) / 1e6;
}

BENCHMARK(BM_TableColumnOffsetWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReaderAgainstFromChars)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
