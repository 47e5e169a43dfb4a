// The correlation and moment kernels against plain double loops of the same sums, from the same
// run, and the autocorrelation screen's whole computation for N = 8192, each coefficient shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench_support.hpp"
#include "analysis/correlation.hpp"
#include "kernels/correlation.hpp"
#include "kernels/moments.hpp"
#include "support/loaded_block.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int points = 8192;

double ms_since(Clock::time_point t) { return 1e3 * seconds_since(t); }

std::vector<float> block(unsigned seed) { return bench::pseudo_random_block(points, seed); }

// The lag sums of lags first .. last as a plain double loop.
double plain_lag_sums(const std::vector<float>& a, const std::vector<float>& b, int first, int last) {
  double ma = 0, mb = 0;
  for (size_t t = 0; t < a.size(); ++t) ma += a[t], mb += b[t];
  ma /= static_cast<double>(a.size()), mb /= static_cast<double>(b.size());
  double total = 0;
  const int n = static_cast<int>(a.size());
  for (int k = first; k <= last; ++k) {
    double c = 0;
    for (int t = std::max(0, -k); t < n && t + k < n; ++t) c += (a[size_t(t)] - ma) * (b[size_t(t + k)] - mb);
    total += c;
  }
  return total;
}

float kernel_lag_sums(const std::vector<float>& a, const std::vector<float>& b, int first, int last) {
  const double ma = block_mean(a), mb = block_mean(b);
  float total = 0;
  for (int k = first; k <= last; ++k) total += lag_sum(a, ma, b, mb, k);
  return total;
}

template <class Kernel, class Plain>
void against_plain(benchmark::State& state, Kernel&& kernel, Plain&& plain) {
  double kernel_ms = 0, plain_ms = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    benchmark::DoNotOptimize(kernel());
    kernel_ms += ms_since(t);
    t = Clock::now();
    benchmark::DoNotOptimize(plain());
    plain_ms += ms_since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kernel_ms"] = kernel_ms / n;
  state.counters["plain_ms"] = plain_ms / n;
  state.counters["ratio"] = kernel_ms / plain_ms;
}

void BM_AutocorrelationAllLags(benchmark::State& state) {
  const std::vector<float> x = block(1);
  against_plain(state, [&] { return kernel_lag_sums(x, x, 0, points); }, [&] { return plain_lag_sums(x, x, 0, points); });
}
BENCHMARK(BM_AutocorrelationAllLags)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CrossCorrelationAllLags(benchmark::State& state) {
  const std::vector<float> a = block(1), b = block(2);
  against_plain(state, [&] { return kernel_lag_sums(a, b, -points / 2, points / 2); },
                [&] { return plain_lag_sums(a, b, -points / 2, points / 2); });
}
BENCHMARK(BM_CrossCorrelationAllLags)->Unit(benchmark::kMillisecond)->Iterations(3);

// 512 moments about the mean in the amplitude domain: 256 passes of two moments each, over
// values within +-1 so that the 512th powers stay inside the double range.
void BM_FiveHundredTwelveMoments(benchmark::State& state) {
  std::vector<float> x = block(3);
  for (float& v : x) v /= 10;
  double mean = 0;
  for (const float v : x) mean += v;
  mean /= points;
  against_plain(
      state,
      [&] {
        double total = 0;
        for (int k = 2; k <= 512; k += 2) total += moment_pass(x, MomentDomain::amplitude, mean, k).b;
        return total;
      },
      [&] {
        double total = 0;
        for (int k = 2; k <= 512; k += 2) {
          double a = 0, b = 0;
          for (const float v : x) {
            const double d = v - mean, term = std::pow(std::fabs(d), k);
            a += term;
            b += d * term;
          }
          total += a + b;
        }
        return total;
      });
}
BENCHMARK(BM_FiveHundredTwelveMoments)->Unit(benchmark::kMillisecond)->Iterations(3);

// The autocorrelation screen from its start to the options screen, every coefficient shown with
// its progress line (the one-second pauses are virtual time here). Target: under 0.5 s.
void BM_AutocorrelationScreen(benchmark::State& state) {
  const std::vector<float> x = block(4);
  double screen_ms = 0;
  for (auto _ : state) {
    test::AnalysisOf a({x}, "");
    a.p().analysis.analysis_kind = AnalysisKind::autocorrelation;
    const auto t = Clock::now();
    a.m.run([&] { autocorrelation(a.p()); });
    screen_ms += ms_since(t);
  }
  state.counters["screen_ms"] = screen_ms / static_cast<double>(state.iterations());
  state.counters["under_500ms"] = screen_ms / static_cast<double>(state.iterations()) < 500;
}
BENCHMARK(BM_AutocorrelationScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
