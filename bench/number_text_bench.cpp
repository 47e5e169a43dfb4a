// Number text of single-precision values against std::to_chars's shortest form of the same
// values, from the same run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "console/number_text.hpp"

namespace {

using namespace tv;
using bench::Clock;
using bench::seconds_since;

// Values as the results carry them: a spread of magnitudes from 1e-6 to 1e6.
std::vector<float> values() {
  std::vector<float> v = bench::pseudo_random_block(4096, 9);
  float scale = 1e-6f;
  for (size_t i = 0; i < v.size(); ++i, scale = scale >= 1e6f ? 1e-6f : scale * 10) v[i] *= scale;
  return v;
}

// Ours and the peer over the same values in turn, each timed, with the ratio per value.
template <class Ours, class Peer>
void per_value(benchmark::State& state, const char* ours_name, Ours&& ours_text, Peer&& peer_text) {
  const std::vector<float> v = values();
  double ours = 0, peer = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    for (const float f : v) bytes += ours_text(f);
    ours += seconds_since(t);
    t = Clock::now();
    for (const float f : v) bytes += peer_text(f);
    peer += seconds_since(t);
  }
  benchmark::DoNotOptimize(bytes);
  const double per = static_cast<double>(state.iterations()) * static_cast<double>(v.size());
  state.counters[ours_name] = 1e9 * ours / per;
  state.counters["to_chars_ns"] = 1e9 * peer / per;
  state.counters["ratio"] = ours / peer;
}

// The bytes std::to_chars writes for f, in its shortest form or to `places` after the point.
size_t to_chars_bytes(float f, int places = -1) {
  char buf[64];
  const std::to_chars_result r = places < 0 ? std::to_chars(buf, buf + sizeof buf, f)
                                            : std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, places);
  return static_cast<size_t>(r.ptr - buf);
}

void BM_NumberTextAgainstToChars(benchmark::State& state) {
  per_value(state, "number_text_ns", [](float f) { return number_text(f).size(); }, [](float f) { return to_chars_bytes(f); });
}
BENCHMARK(BM_NumberTextAgainstToChars)->Unit(benchmark::kMicrosecond);

void BM_PictureAgainstToChars(benchmark::State& state) {
  per_value(state, "picture_ns", [](float f) { return format_using("#####.####", f).size(); },
            [](float f) { return to_chars_bytes(f, 4); });
}
BENCHMARK(BM_PictureAgainstToChars)->Unit(benchmark::kMicrosecond);

}  // namespace
