// The transform and the smoothing windows against worked values and an independent transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "kernels/fft.hpp"
#include "kernels/smoothing_windows.hpp"
#include "kernels/spectral_estimates.hpp"
#include "support/error_of.hpp"

namespace tv {
namespace {

// a(k), b(k) for k = 0 .. m/2 of an input of m values (padded with zeros from x.size()).
struct Coefficients {
  std::vector<float> a, b;
};

Coefficients transform(const std::vector<float>& x, int m) {
  std::vector<float> re(static_cast<size_t>(m) + 1), im(static_cast<size_t>(m) + 1);
  for (size_t t = 0; t < x.size(); ++t) re[t + 1] = x[t];
  EXPECT_FALSE(fft(re, im, m));
  re.resize(static_cast<size_t>(m / 2) + 1);
  im.resize(static_cast<size_t>(m / 2) + 1);
  return {re, im};
}

TEST(Fft, SizesForBlockLengths) {
  for (const auto& [n, m] : {std::pair{100, 128}, {128, 128}, {1, 2}, {2, 2}, {3, 4}, {4096, 4096}, {4097, 8192}, {8192, 8192}})
    EXPECT_EQ(fft_size(n), m) << n;
  EXPECT_EQ(bit_reversal(1, 3), 4);
  EXPECT_EQ(bit_reversal(6, 3), 3);
}

TEST(Fft, ImpulseGivesFlatCoefficients) {
  const Coefficients c = transform({1, 0, 0, 0, 0, 0, 0, 0}, 8);
  for (size_t k = 0; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(c.a[k], 0.25f) << k;
    EXPECT_NEAR(c.b[k], 0, 1e-7) << k;
    EXPECT_FLOAT_EQ(4 * (c.a[k] * c.a[k] + c.b[k] * c.b[k]), 0.25f) << k;
    EXPECT_EQ(spectral_phase(c.a[k], 0), 0) << k;
  }
}

TEST(Fft, CosineAndSineOfFourPeriods) {
  const float amplitude = 3;
  std::vector<float> cosine(64), sine(64);
  for (size_t t = 0; t < 64; ++t) {
    cosine[t] = amplitude * std::cos(2 * float(M_PI) * 4 * float(t) / 64);
    sine[t] = amplitude * std::sin(2 * float(M_PI) * 4 * float(t) / 64);
  }
  const Coefficients c = transform(cosine, 64), s = transform(sine, 64);
  for (size_t k = 0; k <= 32; ++k) {
    EXPECT_NEAR(c.a[k], k == 4 ? amplitude : 0, 1e-5) << k;
    EXPECT_NEAR(c.b[k], 0, 1e-5) << k;
    EXPECT_NEAR(s.b[k], k == 4 ? amplitude : 0, 1e-5) << k;
  }
  EXPECT_NEAR(32 * (c.a[4] * c.a[4] + c.b[4] * c.b[4]), 32 * amplitude * amplitude, 1e-3);
}

// Every power of two from 2 to 8192, and a padded block, against a transform in double.
TEST(Fft, AgreesWithADirectTransformForEverySize) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-100, 100);
  for (int m = 2; m <= 8192; m *= 2) {
    for (const int n : {m, m * 3 / 4 + 1}) {
      if (n > m || n < 1) continue;
      std::vector<float> x(static_cast<size_t>(n));
      for (float& v : x) v = value(random);
      const Coefficients c = transform(x, m);
      // A handful of frequencies each (all of them for the small sizes).
      const int stride = std::max(1, m / 64);
      double scale = 0;
      for (const float v : x) scale += std::fabs(v);
      scale *= 2.0 / m;
      for (int k = 0; k <= m / 2; k += stride) {
        double a = 0, b = 0;
        for (int t = 0; t < n; ++t) {
          a += x[static_cast<size_t>(t)] * std::cos(2 * M_PI * k * t / m);
          b += x[static_cast<size_t>(t)] * std::sin(2 * M_PI * k * t / m);
        }
        a *= 2.0 / m, b *= 2.0 / m;
        const double tolerance = 1e-5 * scale * std::log2(m);
        EXPECT_NEAR(c.a[static_cast<size_t>(k)], a, tolerance) << "m " << m << " n " << n << " k " << k;
        EXPECT_NEAR(c.b[static_cast<size_t>(k)], b, tolerance) << "m " << m << " n " << n << " k " << k;
      }
    }
  }
}

TEST(Fft, StopCheckBeforeEveryGroupAndReorderingStep) {
  std::vector<float> re(9), im(9);
  int asked = 0;
  EXPECT_FALSE(fft(re, im, 8, [&] { return ++asked, false; }));
  // 3 stages of 1, 2 and 4 groups, then 8 reordering steps.
  EXPECT_EQ(asked, 1 + 2 + 4 + 8);
  int left = 5;
  EXPECT_TRUE(fft(re, im, 8, [&] { return --left < 0; }));
}

// FNV-1a over the bits of a(0 .. m/2) and b(0 .. m/2), each a then b.
// An FNV-1a fingerprint of floats' bits.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void add(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    for (int b = 0; b < 4; ++b) {
      h ^= (u >> (8 * b)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
};

uint64_t coefficient_bits(const std::vector<float>& re, const std::vector<float>& im, int m) {
  Fingerprint f;
  for (size_t i = 0; i <= static_cast<size_t>(m / 2); ++i) f.add(re[i]), f.add(im[i]);
  return f.h;
}

// Every size gives the bits the transform gave before its tables were kept and its butterflies
// run side by side: the fingerprints of each size's output, with two coefficients in the clear.
TEST(Fft, SameBitsAsTheTransformWithoutKeptTables) {
  struct Stored {
    int m;
    uint64_t bits;
    float a1, b_quarter;
  };
  const Stored stored[] = {
      {2, 0xedc94bb10d1a125dull, 5.93000031f, -0.0f},
      {4, 0x406dae88c57f964dull, -4.85200071f, 7.76049995f},
      {8, 0x013a259e322b0256ull, 1.53847826f, 1.06349993f},
      {16, 0xe1053410b6ed5184ull, -3.67004561f, -0.0747500658f},
      {32, 0xfb86dd3c3d5dd466ull, 0.837089181f, -2.45481253f},
      {64, 0x8098d62a3959e636ull, 1.02173257f, 0.507375002f},
      {128, 0x809beaeb83a68372ull, 0.0793268085f, -0.352843851f},
      {256, 0xeded9ef87be4536cull, -0.510597706f, 0.296554744f},
      {512, 0xa2da6cdc514d2a62ull, 0.0710080415f, -0.42605859f},
      {1024, 0x59f24fb5c19714a5ull, 0.0361673683f, 0.357910216f},
      {2048, 0x987a1d89277a55a0ull, 0.00163634121f, -0.132257834f},
      {4096, 0xa3d1b22157064fedull, 0.0147257335f, 0.131579563f},
      {8192, 0xa4f860c7d50c5d9full, -0.174889416f, 0.0356044918f},
      {16384, 0x98b24b528a4ed85cull, -0.0759987533f, -0.0113320267f},
  };
  for (const Stored& s : stored) {
    const size_t n = static_cast<size_t>(s.m);
    std::vector<float> re(n + 1), im(n + 1);
    unsigned x = 12345u + static_cast<unsigned>(s.m);
    for (size_t i = 1; i <= n; ++i) {
      x = x * 1103515245u + 12345u;
      re[i] = static_cast<float>((x >> 8) % 20001) / 1000.0f - 10.0f;
    }
    // Twice, so the second call runs on the kept tables.
    std::vector<float> re2 = re, im2 = im;
    ASSERT_FALSE(fft(re, im, s.m));
    ASSERT_FALSE(fft(re2, im2, s.m));
    EXPECT_EQ(coefficient_bits(re, im, s.m), s.bits) << s.m;
    EXPECT_EQ(coefficient_bits(re2, im2, s.m), s.bits) << s.m;
    EXPECT_EQ(re[1], s.a1) << s.m;
    EXPECT_EQ(im[n / 4], s.b_quarter) << s.m;
  }
}

// A stop partway leaves the groups before it done and none after: the asks come one per group,
// in order, whatever the transform runs together.
TEST(Fft, StopPartwayAsksNoFurther) {
  for (const int stop_at : {1, 3, 70, 200, 255, 300}) {
    std::vector<float> re(257), im(257);
    int asked = 0;
    EXPECT_TRUE(fft(re, im, 256, [&] { return ++asked == stop_at; })) << stop_at;
    EXPECT_EQ(asked, stop_at);
  }
}

// The first `count` groups of butterflies one at a time, in the order the transform asks for
// them: the stages wider than 1024 elements over the whole block, then each 1024-element group's
// later stages before the next group's.
void first_groups(std::vector<float>& re, std::vector<float>& im, int m, int count) {
  const FftTables t = fft_tables(m);
  const auto one = [&](int q, int g) {
    if (count-- > 0) fft_groups(re.data(), im.data(), t, q, g, g + 1);
  };
  int q = m / 2;
  for (; 2 * q > 1024; q /= 2)
    for (int g = 0; g < m / (2 * q); ++g) one(q, g);
  for (int block = 0; block < m / (2 * q); ++block)
    for (int level = q, width = 1; level >= 1; level /= 2, width *= 2)
      for (int g = block * width; g < (block + 1) * width; ++g) one(level, g);
}

// Stopped before a group, the arrays hold exactly the groups before it done, wherever the stop
// falls: in the wide stages taken two at a time, in a group's later stages, at the last group.
TEST(Fft, StopLeavesExactlyTheGroupsBeforeItDone) {
  constexpr int m = 16384;
  std::vector<float> input(m + 1);
  unsigned x = 99;
  for (size_t i = 1; i <= m; ++i) {
    x = x * 1103515245u + 12345u;
    input[i] = static_cast<float>((x >> 8) % 20001) / 1000.0f - 10.0f;
  }
  for (const int done : {0, 1, 2, 3, 5, 14, 15, 16, 100, 1038, 5000, m - 2}) {
    std::vector<float> re = input, im(m + 1), want_re = input, want_im(m + 1);
    int asked = 0;
    EXPECT_TRUE(fft(re, im, m, [&] { return ++asked > done; })) << done;
    first_groups(want_re, want_im, m, done);
    EXPECT_EQ(re, want_re) << done;
    EXPECT_EQ(im, want_im) << done;
  }
}

TEST(Fft, PhaseQuadrants) {
  EXPECT_NEAR(spectral_phase(1, 1), 0.785398f, 1e-6);
  EXPECT_NEAR(spectral_phase(-1, 1), 3.14159f - 0.785398f, 1e-5);
  EXPECT_NEAR(spectral_phase(-1, -1), 0.785398f - 3.14159f, 1e-5);
  EXPECT_EQ(spectral_phase(-1, 0), 0);
  EXPECT_EQ(spectral_phase(0, 5), 0);
}

TEST(SmoothingWindows, NormalisedWeightsOfSpanFive) {
  struct Case {
    int kind;
    std::vector<float> weights;  // w(0), w(1), w(2)
  };
  const Case cases[] = {{3, {0.5f, 0.25f, 0}},        {2, {0.5f, 0.25f, 0}}, {1, {0.4464f, 0.2411f, 0.0357f}},
                        {4, {0.6667f, 0.1667f, 0}},   {6, {0.2f, 0.2f, 0.2f}}, {5, {0.5f, 0.25f, 0}}};
  for (const Case& c : cases) {
    const std::vector<float> w = window_weights(c.kind, 5);
    ASSERT_EQ(w.size(), 3u) << window_name(c.kind);
    for (size_t l = 0; l < 3; ++l) EXPECT_NEAR(w[l], c.weights[l], 1e-4) << window_name(c.kind) << " l " << l;
  }
  EXPECT_TRUE(window_weights(7, 5).empty());
  EXPECT_EQ(window_name(7), "Raw Periodograms");
}

TEST(SmoothingWindows, SpanThreeChangesOnlyElementZero) {
  for (const int kind : {2, 3, 4, 5}) {
    std::vector<float> x{9, 1, 2, 3, 4, 5}, q = x;
    const std::vector<float> w = window_weights(kind, 3);
    smooth_pass(x, w, 3, false);
    smooth_pass(q, w, 3, true);
    EXPECT_EQ(x, (std::vector<float>{1, 1, 2, 3, 4, 5})) << kind;
    EXPECT_EQ(q, (std::vector<float>{0, 1, 2, 3, 4, 5})) << kind;
  }
}

TEST(SmoothingWindows, DaniellKeepsAConstantAndPullsARisingEndDown) {
  const std::vector<float> w = window_weights(6, 5);
  std::vector<float> flat(9, 4.0f);
  smooth_pass(flat, w, 5, false);
  for (const float v : flat) EXPECT_NEAR(v, 4, 1e-6);
  std::vector<float> rising{0, 1, 2, 3, 4, 5, 6, 7, 8};
  smooth_pass(rising, w, 5, false);
  EXPECT_NEAR(rising[4], 4, 1e-6);
  EXPECT_NEAR(rising[8], (6 + 7 + 8 + 7 + 6) / 5.0f, 1e-6);
  EXPECT_LT(rising[8], 8);
}

// Three passes give the bits the pass gave when it took one sum at a time: fingerprints of the
// output with its middle value in the clear, over spans narrower and wider than the spectrum,
// lengths on and off a multiple of eight, and both kinds of mirror.
TEST(SmoothingWindows, SameBitsAsOneSumAtATime) {
  struct Stored {
    int kind, span, length;
    bool quadrature;
    uint64_t bits;
    float middle;
  };
  const Stored stored[] = {
      {6, 99, 4097, false, 0x677ad5690cc32a16ull, 103.454178f},
      {6, 99, 4097, true, 0xb9d0fafaee63fd37ull, 103.454178f},
      {1, 5, 9, false, 0x57fc73331e09ef4eull, 72.2821045f},
      {2, 7, 8, true, 0x1d1d7cb4cbc54cb5ull, 91.1428223f},
      {3, 3, 1, false, 0x1bc4472c5a642710ull, 199.100006f},
      {4, 15, 100, false, 0xdb4d7c01f8765d21ull, 105.666397f},
      {5, 301, 100, true, 0xba3b192db03e6ac1ull, 0.0707467273f},
      {4, 33, 2, false, 0x3e558f4bcf5fe7a1ull, 49.2595139f},
      {1, 63, 1025, true, 0xf54ce3156860e0abull, 94.451683f},
      {5, 11, 17, false, 0x731052649e51d27dull, 108.150688f},
  };
  for (const Stored& c : stored) {
    std::vector<float> x(static_cast<size_t>(c.length));
    unsigned s = 777u + static_cast<unsigned>(c.length + c.span);
    for (float& v : x) {
      s = s * 1103515245u + 12345u;
      v = static_cast<float>((s >> 8) % 20001) / 100.0f;
    }
    const std::vector<float> w = window_weights(c.kind, c.span);
    for (int pass = 0; pass < 3; ++pass) smooth_pass(x, w, c.span, c.quadrature);
    Fingerprint f;
    for (const float v : x) f.add(v);
    EXPECT_EQ(f.h, c.bits) << window_name(c.kind) << " span " << c.span << " length " << c.length;
    EXPECT_EQ(x[x.size() / 2], c.middle) << window_name(c.kind) << " span " << c.span << " length " << c.length;
  }
}

TEST(SpectralEstimates, LargePowersDoNotOverflowTheCoherence) {
  // 1e20 x 1e20 is beyond the single range; the root of the coherence is not.
  EXPECT_NEAR(root_coherence(1e38f, 1e20f, 1e20f), 0.1f, 1e-7);
  // A ratio beyond the single range whose root fits: 1e-30 / (1e-30 x 1e-30).
  EXPECT_NEAR(root_coherence(1e-30f, 1e-30f, 1e-30f), 1e15f, 1e8);
  EXPECT_EQ(test::error_of([] { root_coherence(1, 0, 5); }), err::division_by_zero);
  EXPECT_EQ(test::error_of([] { periodogram_power(3e38f, 0, 2); }), err::overflow);
}

}  // namespace
}  // namespace tv
