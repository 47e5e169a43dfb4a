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
  const bool same_frame = w == w_ && h == h_ && palette == palette_;
  if (!force && same_frame && next_ == shown_) return false;
  int first = 0, end = h;
  if (same_frame) {
    const auto row_differs = [&](int y) {
      const auto at = static_cast<size_t>(y) * static_cast<size_t>(w);
      return !std::equal(next_.begin() + static_cast<long>(at), next_.begin() + static_cast<long>(at + w),
                         shown_.begin() + static_cast<long>(at));
    };
    while (first < end && !row_differs(first)) ++first;
    while (end > first && !row_differs(end - 1)) --end;
  } else {
    scaled_w_ = scaled_h_ = 0;  // everything anew
  }
  if (first < end) {
    changed_first_ = changed_first_ < changed_end_ ? std::min(changed_first_, first) : first;
    changed_end_ = std::max(changed_end_, end);
  }
  w_ = w;
  h_ = h;
  next_.swap(shown_);
  palette_ = palette;
  return true;
}

const std::vector<uint32_t>& ShownFrame::scaled(int out_w, int out_h) {
  rgb_.resize(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) rgb_[i] = palette_[shown_[i] & 15];
  scaled_.resize(static_cast<size_t>(out_w) * static_cast<size_t>(out_h));
  if (!rgb_.empty() && !scaled_.empty()) sharp_scale(rgb_.data(), w_, h_, scaled_.data(), out_w, out_h);
  scaled_w_ = out_w;
  scaled_h_ = out_h;
  changed_first_ = changed_end_ = 0;
  return scaled_;
}

ShownFrame::Rows ShownFrame::scale_changes(int out_w, int out_h) {
  if (out_w != scaled_w_ || out_h != scaled_h_ || rgb_.size() != shown_.size()) {
    scaled(out_w, out_h);
    return {0, out_h};
  }
  Rows rows;
  if (changed_first_ >= changed_end_) return rows;
  const auto from = static_cast<size_t>(changed_first_) * static_cast<size_t>(w_);
  const auto to = static_cast<size_t>(changed_end_) * static_cast<size_t>(w_);
  for (size_t i = from; i < to; ++i) rgb_[i] = palette_[shown_[i] & 15];
  sharp_scale_rows(rgb_.data(), w_, h_, scaled_.data(), out_w, out_h, changed_first_, changed_end_, rows.first, rows.end);
  changed_first_ = changed_end_ = 0;
  return rows;
}

}  // namespace tv
