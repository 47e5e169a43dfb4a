/*
 * Holds the last rendered frame as palette indices and works out how little of it must be made
 * again. update() first compares the generation and the blink phases, then either redraws single
 * text rows or renders the whole screen, and marks the differing pixel lines in stale_. scaled()
 * colours and scales the marked lines and then clears the marks, so marks from several updates add
 * up until it is called.
 */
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

// The cells are copied, so the next update can compare them with what the console holds by then.
ShownFrame::TextState ShownFrame::text_state_of(const Console& con) {
  const auto& page = con.page(0);
  return {std::vector<Cell>(page.begin(), page.end()), con.cursor_row(), con.cursor_col(), con.cursor_visible(),
          con.cursor_shape()};
}

// A text row is drawn again when its cells changed, when it holds a blinking cell and the blink
// turned, or when it holds the cursor (before or now) and the cursor moved, changed or turned.
bool ShownFrame::update_text_rows(const Console& con, bool blink, bool cursor) {
  TextState now = text_state_of(con);
  const bool cursor_changed = cursor != cursor_ || now.cursor_row != text_.cursor_row ||
                              now.cursor_col != text_.cursor_col || now.cursor_visible != text_.cursor_visible ||
                              now.cursor_shape != text_.cursor_shape;
  // next_ may hold an older frame here; that does no harm, since only rows rendered below are
  // compared and copied.
  next_.resize(shown_.size());
  bool changed = false;
  for (int r = 1; r <= text_rows; ++r) {
    const auto from = static_cast<std::ptrdiff_t>((r - 1) * text_cols);
    const auto cells = now.cells.begin() + from, old = text_.cells.begin() + from;
    bool redraw = !std::equal(cells, cells + text_cols, old);
    if (!redraw && blink != blink_) redraw = std::any_of(cells, cells + text_cols, [](Cell c) { return (c.attr & 0x80) != 0; });
    // text_ is still the state before: a cursor going from row 3 to row 7 redraws row 3 to erase
    // it and row 7 to show it.
    if (!redraw && cursor_changed) redraw = r == now.cursor_row || r == text_.cursor_row;
    if (!redraw) continue;
    con.render_text_rows(next_, r, r, blink, cursor);
    const auto first = static_cast<std::ptrdiff_t>((r - 1) * 16 * w_), last = first + 16 * w_;
    for (int y = (r - 1) * 16; y < r * 16; ++y) {
      const auto line = static_cast<std::ptrdiff_t>(y * w_);
      if (!std::equal(next_.begin() + line, next_.begin() + line + w_, shown_.begin() + line))
        stale_[static_cast<size_t>(y)] = 1, changed = true;
    }
    // Copied row by row rather than swapped, because the other rows of next_ need not be current.
    std::copy(next_.begin() + first, next_.begin() + last, shown_.begin() + first);
  }
  blink_ = blink;
  cursor_ = cursor;
  text_ = std::move(now);
  return changed;
}

bool ShownFrame::update(const Console& con, bool blink, bool cursor, bool force) {
  const uint64_t generation = con.generation();
  if (!force && generation == generation_ && blink == blink_ && cursor == cursor_) return false;
  // Row updates need a text frame as the one before. After graphics text_ is empty, so the first
  // text frame is rendered whole, as it is when the palette changed.
  const bool text_frame = !con.graphics_mode() && w_ == 640 && h_ == 400 && !text_.cells.empty();
  if (!force && text_frame && con.rgb_palette() == palette_) {
    generation_ = generation;
    return update_text_rows(con, blink, cursor);
  }
  generation_ = generation;
  blink_ = blink;
  cursor_ = cursor;
  int w = 0, h = 0;
  con.render(next_, w, h, blink, cursor);
  text_ = con.graphics_mode() ? TextState{} : text_state_of(con);
  const std::array<uint32_t, 16> palette = con.rgb_palette();
  // A change of generation need not change a pixel (a cell written with what it held).
  if (!force && w == w_ && h == h_ && palette == palette_) {
    const auto row = [&](int y) { return next_.begin() + static_cast<std::ptrdiff_t>(y) * w; };
    const auto same = [&](int y) { return std::equal(row(y), row(y + 1), shown_.begin() + (row(y) - next_.begin())); };
    bool changed = false;
    for (int y = 0; y < h; ++y)
      if (!same(y)) stale_[static_cast<size_t>(y)] = 1, changed = true;
    // next_ equals shown_ here, so leaving out the swap loses nothing.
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
  // A new output size moves every output line, and a new frame size makes rgb_ useless, so all
  // lines count as changed.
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
    // The whole of rgb_ is passed, since an output line may blend a marked line with an unmarked
    // neighbour, whose colours are still valid from an earlier call.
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
