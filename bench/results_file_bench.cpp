// Writing every file of a cross-spectral result of an 8192-point block: two auto-spectrum files
// and the cross-spectrum file, 4097 rows in each table, through the program's own file channels.
// The baseline writes the same layout with snprintf and fwrite; ratio = writer / baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "console/dos_files.hpp"
#include "results/result_values.hpp"
#include "results/results_file_lines.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace tv;

// Each table covers i = 0 .. h inclusive, so h + 1 = 4097 rows, with frequencies i / m from 0 up
// to 4096 / 8192 = 0.5.
constexpr int m = 8192, h = m / 2;

struct CrossSpectra {
  test::TestMachine machine;
  // Bound to the program inside machine, so machine has to stay declared first: members are
  // initialised in declaration order.
  Program& p = *machine.p;

  CrossSpectra() {
    p.store.file_count = 2;
    p.store.file_names.dim(0, 10);
    p.store.file_names(1) = "EEG1.DAT";
    p.store.file_names(2) = "EEG2.DAT";
    p.store.data_drive = "C:\\";
    p.graph.block_text = "8192 Pts from Pt 1 to 8192";
    p.settings.window_kind = 2;
    p.settings.window_span = 5;
    p.settings.window_passes = 1;
    AnalysisArrays& a = p.analysis;
    a.analysis_kind = AnalysisKind::cross_spectra;
    a.first_series = 1;
    a.second_series = 2;
    a.fft_size = m;
    // The first index is the series, filled for 1 and 2 only. The real and imaginary parts get
    // bounds up to m, but the loop below fills just 0 .. h, the rows the baseline tables read.
    for (Array2<float>* s : {&a.spectrum_real, &a.spectrum_imag}) s->dim(0, 2, 0, m);
    for (Array2<float>* s : {&a.raw_power, &a.smoothed_power, &a.spectrum_phase}) s->dim(0, 2, 0, h + 1);
    // These two have a first index with the single value 0, which is why they are addressed as (0,
    // i); the arrays after them belong to the pair of series and take the row alone.
    for (Array2<float>* s : {&a.co_spectrum, &a.quad_spectrum}) s->dim(0, 0, 0, h + 1);
    for (Array1<float>* s : {&a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence, &a.cross_phase})
      s->dim(0, h + 1);
    // A fixed seed, so repeated runs format the same numbers and their timings and byte counts can
    // be compared.
    std::mt19937 gen(1988);
    // Power starts at 0.001 rather than 0 because the baseline takes its square root and also
    // divides by it in the last cross-spectrum table.
    std::uniform_real_distribution<float> value(-500, 500), power(0.001f, 5000), phase(-3.14159f, 3.14159f);
    for (int i = 0; i <= h; ++i) {
      for (int s = 1; s <= 2; ++s) {
        a.spectrum_real(s, i) = value(gen);
        a.spectrum_imag(s, i) = value(gen);
        a.spectrum_phase(s, i) = phase(gen);
        a.raw_power(s, i) = power(gen);
        a.smoothed_power(s, i) = power(gen);
      }
      a.co_spectrum(0, i) = value(gen);
      a.quad_spectrum(0, i) = value(gen);
      a.cross_phase(i) = phase(gen);
      a.raw_cross_amplitude(i) = power(gen);
      a.smoothed_cross_power(i) = power(gen);
      // The phase lies within +-3.14159, so dividing its magnitude by 3.2 keeps the value between
      // 0 and about 0.98.
      a.root_coherence(i) = std::abs(phase(gen)) / 3.2f;
    }
  }

  void write_all() {
    DosFiles& files = machine.con->files();
    const ResultsSource source = results_source(p);
    const auto report = [](int) {};
    // The slot serves three ends at once: the number in the file name, the channel number and the
    // series whose spectrum is written. Channel 3 is left for the cross-spectrum file.
    for (int slot = 1; slot <= 2; ++slot) {
      files.open("C:\\EEG" + std::to_string(slot) + ".ASP", FileMode::output, slot);
      const ResultsChannel out{files, slot, report};
      write_common_lines(out);
      write_auto_spectrum_lines(out, source, slot);
      files.close(slot);
    }
    files.open("C:\\EEG.CSP", FileMode::output, 3);
    const ResultsChannel out{files, 3, report};
    write_common_lines(out);
    write_cross_spectrum_lines(out, source);
    files.close(3);
  }

  // The names are looked up in the machine's directory, where the files written to C: also land.
  // file_size throws for a missing file, so call this only after the writer of those files has
  // run.
  int64_t bytes_written(std::initializer_list<const char*> names) const {
    int64_t total = 0;
    for (const char* name : names)
      total += static_cast<int64_t>(std::filesystem::file_size(machine.dir.path() / name));
    return total;
  }
};

// The same rows with the C library: the prefix, then up to four right-aligned fields.
class Baseline {
 public:
  // Binary mode keeps each "\r\n" as the two bytes given, with no newline translation on any
  // platform.
  explicit Baseline(const std::filesystem::path& path) : f_(std::fopen(path.string().c_str(), "wb")) {}
  ~Baseline() { std::fclose(f_); }
  // The destructor closes f_, so a copy would close the same stream twice.
  Baseline(const Baseline&) = delete;
  Baseline& operator=(const Baseline&) = delete;

  void text(const char* s) { std::fprintf(f_, "%s\r\n", s); }
  // v always holds three values; count only picks the format of the third, %15.5f for 3 and %8.4f
  // otherwise. Row 1 starts with frequency 0.0001 and period 8192.0000, row 4096 with 0.5000 and
  // 2.0000.
  void row(int i, const float* v, int count) {
    char line[128];
    int n = std::snprintf(line, sizeof line, "%-6d%6.4f", i, static_cast<double>(i) / m);
    // Row 0 has no finite period, so 11 blanks stand in for the two spaces and nine-character
    // field, keeping the later columns aligned.
    if (i > 0) n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "  %9.4f", double(m) / i);
    else n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%11s", "");
    n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "      %15.5f  %15.5f", double(v[0]), double(v[1]));
    if (count == 3) n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "   %15.5f", double(v[2]));
    else n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "         %8.4f", double(v[2]));
    std::fwrite(line, 1, static_cast<size_t>(n), f_);
    std::fwrite("\r\n", 1, 2, f_);
  }

 private:
  std::FILE* f_;
};

// The callback fills v for one row at a time; its std::function call is part of the baseline's
// measured time.
void baseline_table(Baseline& out, const std::function<void(int, float*)>& values, int count) {
  out.text("Ind    Freq      Period                Real             Imag             Phase");
  float v[3];
  for (int i = 0; i <= h; ++i) {
    values(i, v);
    out.row(i, v, count);
  }
}

void write_baseline(const CrossSpectra& s) {
  const AnalysisArrays& a = s.p.analysis;
  const auto& dir = s.machine.dir.path();
  // Fixed text that repeats the block text, window span 5 and one pass set in the constructor;
  // changing those settings does not change these lines.
  auto head = [&](Baseline& out) {
    out.text("Program TRACEVUE                                                TRACEVUE Authors");
    out.text("Graphical Analysis of Time Series                                 Ver 1.0 - 5/88");
    out.text("");
    out.text("EEG1.DAT");
    out.text("8192 Pts from Pt 1 to 8192");
    out.text("Hamming Window (5) * 1 Pass - Lag 0");
  };
  for (int slot = 1; slot <= 2; ++slot) {
    // Closed at the end of each pass by its destructor, so flushing the buffered rows counts in
    // the baseline's time, as closing the channels does in write_all.
    Baseline out(dir / ("BASE" + std::to_string(slot) + ".ASP"));
    head(out);
    baseline_table(out, [&](int i, float* v) { v[0] = a.spectrum_real(slot, i), v[1] = a.spectrum_imag(slot, i), v[2] = a.spectrum_phase(slot, i); }, 4);
    out.text("");
    baseline_table(out, [&](int i, float* v) {
      v[0] = a.raw_power(slot, i), v[1] = a.smoothed_power(slot, i), v[2] = std::sqrt(a.smoothed_power(slot, i));
    }, 3);
  }
  Baseline out(dir / "BASE.CSP");
  head(out);
  baseline_table(out, [&](int i, float* v) { v[0] = a.co_spectrum(0, i), v[1] = a.quad_spectrum(0, i), v[2] = a.cross_phase(i); }, 4);
  out.text("");
  baseline_table(out, [&](int i, float* v) {
    v[0] = a.raw_cross_amplitude(i), v[1] = a.smoothed_cross_power(i), v[2] = std::sqrt(a.smoothed_cross_power(i));
  }, 3);
  out.text("");
  // The root of the smoothed cross power over each series' own smoothed power, then the root
  // coherence. With cross power 100 and powers 50 and 20 the first two columns are 0.2 and 0.5.
  baseline_table(out, [&](int i, float* v) {
    const float root = std::sqrt(a.smoothed_cross_power(i));
    v[0] = root / a.smoothed_power(1, i), v[1] = root / a.smoothed_power(2, i), v[2] = a.root_coherence(i);
  }, 4);
}

// The fastest of a few timed calls: the figure least disturbed by the rest of the machine.
double best_seconds(const std::function<void()>& f) {
  // Larger than any real timing, so the first round always replaces it.
  double best = 1e30;
  for (int round = 0; round < 10; ++round) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_WriteCrossSpectraFiles(benchmark::State& state) {
  CrossSpectra s;
  for (auto _ : state) s.write_all();
  if (s.p.errors.file_error_flag != 0) state.SkipWithError("a line failed");
  // The ratio comes from these best-of-ten timings, separate from the loop above, whose time the
  // library reports itself.
  const double writer = best_seconds([&] { s.write_all(); });
  const double baseline = best_seconds([&] { write_baseline(s); });
  // Both sizes are reported so that a reader can see whether the two writers put out comparable
  // amounts; the ratio means little if they drift apart.
  state.counters["bytes"] = static_cast<double>(s.bytes_written({"EEG1.ASP", "EEG2.ASP", "EEG.CSP"}));
  state.counters["baseline_bytes"] = static_cast<double>(s.bytes_written({"BASE1.ASP", "BASE2.ASP", "BASE.CSP"}));
  state.counters["writer_ms"] = writer * 1e3;
  state.counters["baseline_ms"] = baseline * 1e3;
  state.counters["ratio"] = writer / baseline;
}

BENCHMARK(BM_WriteCrossSpectraFiles)->Unit(benchmark::kMillisecond);

}  // namespace
