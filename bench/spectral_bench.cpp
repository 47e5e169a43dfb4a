// The spectral transform and smoothing against baselines from the same run: the transform of
// 256 .. 16384 points against FFTW's single-precision real transform, ten
// passes of a span-99 window against a plain loop of the same weighted sums, and the whole
// cross-spectral computation of two 8192-point blocks through its screens (the listing's
// pauses are virtual time here), with the longest stretch it runs without looking for End.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <fftw3.h>

#include "bench_support.hpp"
#include "kernels/fft.hpp"
#include "kernels/smoothing_windows.hpp"
#include "analysis/spectral_analysis.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int points = 8192;


std::vector<float> block(unsigned seed) { return bench::pseudo_random_block(points, seed); }

// The transform of 256 .. 16384 points, with a stop check before every group and reordering
// step as the screens ask, against FFTW's single-precision real transform of the same block
// (planned with FFTW_MEASURE before the timing).
void BM_FftAgainstFftw(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const size_t n = static_cast<size_t>(m);
  const std::vector<float> input = bench::pseudo_random_block(m, 1);
  std::vector<float> re(n + 1), im(n + 1);
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(m, in, out, FFTW_MEASURE);
  double ours = 0, peer = 0;
  int polls = 0;
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), re.begin() + 1);
    std::fill(im.begin(), im.end(), 0.0f);
    Clock::time_point t = Clock::now();
    fft(re, im, m, [&] { return ++polls < 0; });
    ours += seconds_since(t);
    benchmark::DoNotOptimize(re.data());
    std::copy(input.begin(), input.end(), in);
    t = Clock::now();
    fftwf_execute(plan);
    peer += seconds_since(t);
    benchmark::DoNotOptimize(out);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(out);
  fftwf_free(in);
  const double runs = static_cast<double>(state.iterations());
  state.counters["fft_us"] = 1e6 * ours / runs;
  state.counters["fftw_us"] = 1e6 * peer / runs;
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_FftAgainstFftw)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMicrosecond);

// The same weighted sums over a ready mirror extension, without the kernel's bookkeeping.
void plain_smoothing(std::vector<float>& x, const std::vector<float>& w, int span, std::vector<float>& e) {
  const int last = static_cast<int>(x.size()) - 1, h = static_cast<int>(w.size()) - 1;
  for (int j = 1; j <= last; ++j) e[static_cast<size_t>(j + span)] = x[static_cast<size_t>(j)];
  for (int j = 1; j <= span; ++j) {
    e[static_cast<size_t>(span - j)] = x[static_cast<size_t>(j)];
    e[static_cast<size_t>(last + j + span)] = x[static_cast<size_t>(last - j)];
  }
  e[static_cast<size_t>(span)] = x[1];
  for (int k = 0; k <= last; ++k) {
    const float* c = &e[static_cast<size_t>(k + span)];
    float sum = 0;
    for (int l = -h; l <= h; ++l) sum += c[l] * w[static_cast<size_t>(std::abs(l))];
    x[static_cast<size_t>(k)] = sum;
  }
}

void BM_SmoothTenPassesOfSpan99(benchmark::State& state) {
  const int span = 99, half = points / 2;
  const std::vector<float> weights = window_weights(1, span);
  std::vector<float> start = block(2);
  start.resize(half + 1);
  for (float& v : start) v = v * v;
  std::vector<float> x, y, e(static_cast<size_t>(half + 2 * span + 1));
  double ours = 0, plain = 0;
  for (auto _ : state) {
    x = start;
    Clock::time_point t = Clock::now();
    for (int pass = 0; pass < 10; ++pass) smooth_pass(x, weights, span, false);
    ours += seconds_since(t);
    benchmark::DoNotOptimize(x.data());
    y = start;
    t = Clock::now();
    for (int pass = 0; pass < 10; ++pass) plain_smoothing(y, weights, span, e);
    plain += seconds_since(t);
    benchmark::DoNotOptimize(y.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["smooth_ms"] = 1e3 * ours / n;
  state.counters["plain_ms"] = 1e3 * plain / n;
  state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_SmoothTenPassesOfSpan99)->Unit(benchmark::kMillisecond);

// A headless host that times the longest stretch of work between two looks for End.
class PollTimingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void poll(Console& con) override {
    const Clock::time_point now = Clock::now();
    if (polled_) longest = std::max(longest, std::chrono::duration<double>(now - last_).count());
    polled_ = true;
    last_ = now;
    HeadlessHost::poll(con);
  }
  double longest = 0;

 private:
  bool polled_ = false;
  Clock::time_point last_;
};

void BM_CrossSpectraOf8192Points(benchmark::State& state) {
  const std::vector<float> first = block(3), second = block(4);
  double whole = 0, longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Cross spectra, Daniell window of span 99, ten passes, lead/lag kept; then the options wait.
    test::TestMachine m(test::with_host<PollTimingHost>(
        test::MachineOptions{.script = "C699{Enter}10{Enter}{Enter}", .files = test::MachineFiles::memory}));
    PollTimingHost& host = m.host_as<PollTimingHost>();
    Program& p = *m.p;
    p.settings.window_kind = 6;
    p.settings.window_span = 3;
    p.settings.window_passes = 1;
    p.settings.spectral_scaling = "SPS";
    p.settings.points_n = points;
    p.store.file_count = 2;
    p.store.file_names.dim(0, 6);
    p.store.file_names(1) = "A.DAT";
    p.store.file_names(2) = "B.DAT";
    p.store.series_values.dim(1, 2, 1, points);
    for (int i = 1; i <= points; ++i) {
      p.store.series_values(1, i) = first[static_cast<size_t>(i - 1)];
      p.store.series_values(2, i) = second[static_cast<size_t>(i - 1)];
    }
    p.graph.window_start = 1;
    p.graph.window_end = points;
    state.ResumeTiming();
    const Clock::time_point t = Clock::now();
    m.run([&] { spectral_analysis(p); });
    whole += seconds_since(t);
    longest = std::max(longest, host.longest);
    if (p.analysis.cross_spectra_done != 1 || p.analysis.root_coherence.hi() != points / 2 + 1 || p.settings.window_passes != 10)
      state.SkipWithError("the computation did not finish");
  }
  state.counters["whole_ms"] = 1e3 * whole / static_cast<double>(state.iterations());
  state.counters["longest_without_end_check_ms"] = 1e3 * longest;
}
BENCHMARK(BM_CrossSpectraOf8192Points)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
