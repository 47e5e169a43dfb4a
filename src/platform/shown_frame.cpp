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
    bool changed = false;
    for (int y = 0; y < h; ++y)
      if (!same(y)) stale_[static_cast<size_t>(y)] = 1, changed = true;
    if (!changed) return false;
  } else {
    stale_.assign(static_cast<size_t>(h), 1);
    scaled_w_ = scaled_h_ = 0;  // the next scaled() makes every line
  }
  w_ = w;
  h_ = h;
  next_.swap(shown_);
  palette_ = palette;
  return true;
}

const std::vector<uint32_t>& ShownFrame::scaled(int out_w, int out_h) {
  if (out_w != scaled_w_ || out_h != scaled_h_ || rgb_.size() != shown_.size()) stale_.assign(static_cast<size_t>(h_), 1);
  rgb_.resize(shown_.size());
  scaled_.resize(static_cast<size_t>(out_w) * static_cast<size_t>(out_h));
  scaled_lines_ = {};
  // Each run of changed lines on its own: the clock and a blinking cell rows apart stay two bands.
  for (int top = 0; top < h_ && !scaled_.empty();) {
    if (!stale_[static_cast<size_t>(top)]) {
      ++top;
      continue;
    }
    int bottom = top;
    while (bottom < h_ && stale_[static_cast<size_t>(bottom)]) ++bottom;
    const size_t first = static_cast<size_t>(top) * static_cast<size_t>(w_);
    const size_t last = static_cast<size_t>(bottom) * static_cast<size_t>(w_);
    for (size_t i = first; i < last; ++i) rgb_[i] = palette_[shown_[i] & 15];
    const LineSpan made = sharp_scale_lines(rgb_.data(), w_, h_, scaled_.data(), out_w, out_h, top, bottom);
    scaled_lines_ = scaled_lines_.top < scaled_lines_.bottom
                        ? LineSpan{std::min(scaled_lines_.top, made.top), std::max(scaled_lines_.bottom, made.bottom)}
                        : made;
    top = bottom;
  }
  scaled_w_ = out_w;
  scaled_h_ = out_h;
  stale_.assign(static_cast<size_t>(h_), 0);
  return scaled_;
}

}  // namespace tv
