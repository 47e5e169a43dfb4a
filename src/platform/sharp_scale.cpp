#include "platform/sharp_scale.hpp"

#include <algorithm>

namespace tv {

namespace {

constexpr uint32_t one = 256;  // weights in 1/256

// One output line or column: the two source lines it blends and the weight of the second.
struct Tap {
  int first, second;
  uint32_t weight;
};

// Integer arithmetic only, so the window and a test compute the very same pixels.
std::vector<Tap> taps(int src, int dst) {
  const int k = std::max(1, dst / src);
  const long long mid = static_cast<long long>(k) * src;  // the size after the whole-factor step
  std::vector<Tap> t(static_cast<size_t>(dst));
  for (int i = 0; i < dst; ++i) {
    // The centre of output pixel i on the intermediate grid, minus one half: num / den.
    const long long num = (2LL * i + 1) * mid - dst, den = 2LL * dst;
    long long at = 0, frac = 0;
    if (num > 0) at = num / den, frac = num % den;
    if (at >= mid - 1) at = mid - 1, frac = 0;
    const auto w = static_cast<uint32_t>((frac * one + den / 2) / den);
    t[static_cast<size_t>(i)] = {static_cast<int>(at / k), static_cast<int>(std::min(at + 1, mid - 1) / k),
                                 w >= one ? one : w};
  }
  return t;
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t top = ((a >> shift) & 255) * (one - wx) + ((b >> shift) & 255) * wx;
    const uint32_t bottom = ((c >> shift) & 255) * (one - wx) + ((d >> shift) & 255) * wx;
    out |= ((top * (one - wy) + bottom * wy + one * one / 2) >> 16) << shift;
  }
  return out;
}

}  // namespace

ViewRect letterbox(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {};
  int w = out_w, h = out_w * 3 / 4;
  if (h > out_h) h = out_h, w = out_h * 4 / 3;
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

LineSpan sharp_scale_lines(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h,
                           int src_top, int src_bottom) {
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0 || src_top >= src_bottom) return {};
  LineSpan made{dst_h, dst_h};
  const std::vector<Tap> cols = taps(src_w, dst_w), rows = taps(src_h, dst_h);
  for (int y = 0; y < dst_h; ++y) {
    const Tap& r = rows[static_cast<size_t>(y)];
    if (r.second < src_top || r.first >= src_bottom) continue;
    made.top = std::min(made.top, y);
    made.bottom = y + 1;
    const uint32_t* upper = src + static_cast<size_t>(r.first) * static_cast<size_t>(src_w);
    const uint32_t* lower = src + static_cast<size_t>(r.second) * static_cast<size_t>(src_w);
    uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dst_w);
    for (int x = 0; x < dst_w; ++x) {
      const Tap& c = cols[static_cast<size_t>(x)];
      const uint32_t a = upper[c.first], b = upper[c.second], d0 = lower[c.first], d1 = lower[c.second];
      out[x] = (a == b && a == d0 && a == d1) ? a & 0xFFFFFFu : mix(a, b, d0, d1, c.weight, r.weight);
    }
  }
  if (made.top == dst_h) made = {};
  return made;
}

void sharp_scale(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h) {
  sharp_scale_lines(src, src_w, src_h, dst, dst_w, dst_h, 0, src_h);
}

std::vector<uint32_t> sharp_scale(const std::vector<uint32_t>& src, int src_w, int src_h, int dst_w, int dst_h) {
  std::vector<uint32_t> dst;
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0 ||
      src.size() < static_cast<size_t>(src_w) * static_cast<size_t>(src_h))
    return dst;
  dst.resize(static_cast<size_t>(dst_w) * static_cast<size_t>(dst_h));
  sharp_scale(src.data(), src_w, src_h, dst.data(), dst_w, dst_h);
  return dst;
}

}  // namespace tv
