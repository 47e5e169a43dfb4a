#pragma once
// The graph screen's command state: the cursors, the block marks and the marks drawn over the
// picture.
namespace tv {

struct CursorState {
  // Reset by every drawing.
  int cursor_x = 104;    // pixel column when step = 1; a finer scale when step > 1
  int cursor_pos = 0;    // point under the vertical cursor; 0 before the first move
  float cursor_inc = 0;  // the current move in points (in pixels once the cursor has moved)
  bool window_start_marked = false;
  bool window_end_marked = false;
  int hcursor_offset = 0;  // pixels above the zero lines
  bool hcursor_shown = false;
  bool maxmin_shown = false;
  bool bounds_shown = false;
  // Reset by restart_graph.
  bool keep_mark = false;  // the next move leaves the cursor line behind as the block mark

  int accel_move = 0;     // the growing move of the Ctrl-arrows
  int hcursor_dir = 0;    // 1 up, -1 down
  bool extremes_only = false;  // mark_extremes computes without drawing (Alt B)
};

}  // namespace tv
