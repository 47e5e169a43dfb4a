// The correlation sums of every lag against an FFT correlation by FFTW, the moment kernels against
// plain double loops of the same sums, from the same run, and the autocorrelation screen's whole
// computation for N = 8192, each coefficient shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include <fftw3.h>

#include "bench_support.hpp"
#include "analysis/correlation.hpp"
#include "kernels/correlation.hpp"
#include "kernels/lag_sums.hpp"
#include "kernels/moments.hpp"
#include "support/loaded_block.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

constexpr int points = 8192;

double ms_since(Clock::time_point t) { return 1e3 * seconds_since(t); }

std::vector<float> block(unsigned seed) { return bench::pseudo_random_block(points, seed); }

// The peer: a correlation by FFTW's double-precision real transforms of the centred blocks,
// zero-padded to 2N (planned with FFTW_MEASURE before the timing).
class FftwCorrelation {
 public:
  explicit FftwCorrelation(size_t n) : n_(n), size_(2 * n) {
    in_ = fftw_alloc_real(size_);
    a_ = fftw_alloc_complex(size_ / 2 + 1);
    b_ = fftw_alloc_complex(size_ / 2 + 1);
    forward_a_ = fftw_plan_dft_r2c_1d(int(size_), in_, a_, FFTW_MEASURE);
    forward_b_ = fftw_plan_dft_r2c_1d(int(size_), in_, b_, FFTW_MEASURE);
    back_ = fftw_plan_dft_c2r_1d(int(size_), a_, in_, FFTW_MEASURE);
  }
  ~FftwCorrelation() {
    for (fftw_plan p : {forward_a_, forward_b_, back_}) fftw_destroy_plan(p);
    fftw_free(in_), fftw_free(a_), fftw_free(b_);
  }
  // The sum of the lags first .. last, so nothing is left out.
  double lag_sums(const std::vector<float>& a, const std::vector<float>& b, int first, int last) {
    centre(a, forward_a_);
    const bool same = &a == &b;
    if (!same) centre(b, forward_b_);
    const fftw_complex* other = same ? a_ : b_;
    for (size_t f = 0; f <= size_ / 2; ++f) {
      const double re = a_[f][0] * other[f][0] + a_[f][1] * other[f][1];
      const double im = a_[f][0] * other[f][1] - a_[f][1] * other[f][0];
      a_[f][0] = re, a_[f][1] = im;
    }
    fftw_execute(back_);
    double total = 0;
    for (int k = first; k <= last; ++k) total += in_[k < 0 ? size_ - size_t(-k) : size_t(k)] / double(size_);
    return total;
  }

 private:
  void centre(const std::vector<float>& x, fftw_plan plan) {
    double m = 0;
    for (const float v : x) m += v;
    m /= double(n_);
    for (size_t t = 0; t < size_; ++t) in_[t] = t < n_ ? x[t] - m : 0;
    fftw_execute(plan);
  }
  size_t n_, size_;
  double* in_;
  fftw_complex *a_, *b_;
  fftw_plan forward_a_, forward_b_, back_;
};

double kernel_lag_sums(const std::vector<float>& a, const std::vector<float>& b, int first, int last) {
  const double ma = block_mean(a), mb = block_mean(b);
  double total = 0;
  for (const double c : lag_sums(a, ma, b, mb, first, last)) total += c;
  return total;
}

// The kernel and its baseline in turn, each timed; the baseline's figure under its own name.
template <class Kernel, class Peer>
void against(benchmark::State& state, const char* peer_name, Kernel&& kernel, Peer&& peer) {
  double kernel_ms = 0, peer_ms = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    benchmark::DoNotOptimize(kernel());
    kernel_ms += ms_since(t);
    t = Clock::now();
    benchmark::DoNotOptimize(peer());
    peer_ms += ms_since(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kernel_ms"] = kernel_ms / n;
  state.counters[peer_name] = peer_ms / n;
  state.counters["ratio"] = kernel_ms / peer_ms;
}

void BM_AutocorrelationAllLags(benchmark::State& state) {
  const std::vector<float> x = block(1);
  FftwCorrelation peer(points);
  against(state, "fftw_ms", [&] { return kernel_lag_sums(x, x, 0, points - 1); }, [&] { return peer.lag_sums(x, x, 0, points - 1); });
}
BENCHMARK(BM_AutocorrelationAllLags)->Unit(benchmark::kMillisecond);

void BM_CrossCorrelationAllLags(benchmark::State& state) {
  const std::vector<float> a = block(2), b = block(3);
  FftwCorrelation peer(points);
  against(state, "fftw_ms", [&] { return kernel_lag_sums(a, b, -points / 2, points / 2); },
               [&] { return peer.lag_sums(a, b, -points / 2, points / 2); });
}
BENCHMARK(BM_CrossCorrelationAllLags)->Unit(benchmark::kMillisecond);

// 512 moments about the mean in the amplitude domain: 256 passes of two moments each, over
// values within +-1 so that the 512th powers stay inside the double range.
void BM_FiveHundredTwelveMoments(benchmark::State& state) {
  std::vector<float> x = block(3);
  for (float& v : x) v /= 10;
  double mean = 0;
  for (const float v : x) mean += v;
  mean /= points;
  against(
      state, "plain_ms",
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
// its progress line (the one-second pauses are virtual time here). Target: under 5 ms.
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
  state.counters["under_5ms"] = screen_ms / static_cast<double>(state.iterations()) < 5;
}
BENCHMARK(BM_AutocorrelationScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
