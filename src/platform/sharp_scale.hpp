#pragma once
// The window's picture: a 4:3 area of the window, and the "sharp" scaling of the screen into it.
#include <cstdint>
#include <vector>

namespace tv {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 area centred in an output of out_w x out_h pixels (empty when there is none).
ViewRect letterbox(int out_w, int out_h);

// Scales src_w x src_h pixels (0xRRGGBB) to dst_w x dst_h: on each axis first by the largest whole
// factor that fits (at least 1), then bilinearly to the exact size. Every screen line so becomes
// the same number of window lines, give or take one blended line, instead of some lines being
// doubled and others not; where the whole factor fits exactly the result is the pixels repeated.
void sharp_scale(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h);
// Only the output rows that read source rows src_first .. src_end - 1, which are output rows
// dst_first .. dst_end - 1 (the rest of dst is left as it was): a change to a few screen lines
// costs a few window lines.
void sharp_scale_rows(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h, int src_first,
                      int src_end, int& dst_first, int& dst_end);
std::vector<uint32_t> sharp_scale(const std::vector<uint32_t>& src, int src_w, int src_h, int dst_w, int dst_h);

// Output lines [top, bottom): the ones that blend source lines [src_top, src_bottom).
struct LineSpan {
  int top = 0, bottom = 0;
};
// The same scaling, made anew only on the output lines that source lines [src_top, src_bottom)
// reach, so that a change of a few lines (a blink, the clock) costs a few lines; the span made.
LineSpan sharp_scale_lines(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h,
                           int src_top, int src_bottom);

}  // namespace tv
