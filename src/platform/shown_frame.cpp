#include "platform/shown_frame.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "platform/sharp_scale.hpp"

namespace tv {

bool has_blinking_cells(const Console& con) {
  if (con.graphics_mode()) return false;
  const auto& cells = con.page(0);
  return std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return (c.attr & 0x80) != 0; });
}

bool ShownFrame::update(const Console& con, bool blink, bool cursor, bool force) {
  const uint64_t generation = con.generation();
  if (!force && generation == generation_ && blink == blink_ && cursor == cursor_) return false;
  generation_ = generation;
  blink_ = blink;
  cursor_ = cursor;
  int w = 0, h = 0;
  con.render(next_, w, h, blink, cursor);
  const std::array<uint32_t, 16> palette = con.rgb_palette();
  // A change of generation need not change a pixel (a cell written with what it held).
  if (!force && w == w_ && h == h_ && palette == palette_) {
    const auto row = [&](int y) { return next_.begin() + static_cast<std::ptrdiff_t>(y) * w; };
    const auto same = [&](int y) { return std::equal(row(y), row(y + 1), shown_.begin() + (row(y) - next_.begin())); };
    int top = 0, bottom = h;
    while (top < h && same(top)) ++top;
    if (top == h) return false;
    while (same(bottom - 1)) --bottom;
    stale_ = stale_.top < stale_.bottom ? LineSpan{std::min(stale_.top, top), std::max(stale_.bottom, bottom)}
                                        : LineSpan{top, bottom};
  } else {
    stale_ = {0, h};
    scaled_w_ = scaled_h_ = 0;  // the next scaled() makes every line
  }
  w_ = w;
  h_ = h;
  next_.swap(shown_);
  palette_ = palette;
  return true;
}

const std::vector<uint32_t>& ShownFrame::scaled(int out_w, int out_h) {
  if (out_w != scaled_w_ || out_h != scaled_h_ || rgb_.size() != shown_.size()) stale_ = {0, h_};
  rgb_.resize(shown_.size());
  const size_t first = static_cast<size_t>(stale_.top) * static_cast<size_t>(w_);
  const size_t last = static_cast<size_t>(stale_.bottom) * static_cast<size_t>(w_);
  for (size_t i = first; i < last; ++i) rgb_[i] = palette_[shown_[i] & 15];
  scaled_.resize(static_cast<size_t>(out_w) * static_cast<size_t>(out_h));
  scaled_lines_ = {};
  if (!rgb_.empty() && !scaled_.empty())
    scaled_lines_ = sharp_scale_lines(rgb_.data(), w_, h_, scaled_.data(), out_w, out_h, stale_.top, stale_.bottom);
  scaled_w_ = out_w;
  scaled_h_ = out_h;
  stale_ = {};
  return scaled_;
}

}  // namespace tv
