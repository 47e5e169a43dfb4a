#pragma once
// What a host last put on its surface, so that it draws only when the screen, a blink phase or
// the surface itself changed; and that frame's colours scaled sharply to the surface's size.
#include <array>
#include <cstdint>
#include <vector>

#include "console/console.hpp"
#include "platform/sharp_scale.hpp"

namespace tv {


class ShownFrame {
 public:
  // Renders the console with these phases unless nothing can have changed since the frame shown;
  // true when the new frame differs from it (always with force), and it is then the frame shown.
  bool update(const Console& con, bool blink, bool cursor, bool force);
  int width() const { return w_; }
  int height() const { return h_; }
  // The frame shown, in 0xRRGGBB, scaled sharply to out_w x out_h.
  const std::vector<uint32_t>& scaled(int out_w, int out_h);
  // The lines of the last scaled() that it made anew (all of them after a change of size or a
  // forced update): the rest are as the scaled frame before held them.
  LineSpan scaled_lines() const { return scaled_lines_; }

 private:
  std::vector<uint8_t> next_, shown_;
  std::array<uint32_t, 16> palette_{};
  int w_ = 0, h_ = 0;
  uint64_t generation_ = ~uint64_t{0};
  bool blink_ = false, cursor_ = false;
  std::vector<uint32_t> rgb_, scaled_;
  int scaled_w_ = 0, scaled_h_ = 0;
  std::vector<uint8_t> stale_;  // per source line: changed since the last scaled()
  LineSpan scaled_lines_;
  // The text screen as last rendered, so that an update renders only the rows that can differ.
  struct TextState {
    std::vector<Cell> cells;
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = false;
    CursorShape cursor_shape = CursorShape::underline;
  };
  TextState text_;
  static TextState text_state_of(const Console& con);
  bool update_text_rows(const Console& con, bool blink, bool cursor);
};

// Whether the text screen holds a blinking cell, so the host must wake for the next flip.
bool has_blinking_cells(const Console& con);

}  // namespace tv
