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
  if (!force && w == w_ && h == h_ && next_ == shown_ && palette == palette_) return false;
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
  return scaled_;
}

}  // namespace tv
