#pragma once
// The graph screen's command state: the previous command, the cursors and the block marks.
namespace tv {

struct CursorState {
  // Reset by every drawing.
  int cursor_x = 104;
  int cursor_pos = 0;
  float cursor_inc = 0;
  float window_start_marked = 0;
  float window_end_marked = 0;
  int hcursor_offset = 0;
  int hcursor_shown = 0;
  float maxmin_shown = 0;
  float bounds_shown = 0;
  // Reset by restart_graph.
  float keep_mark = 0;
};

}  // namespace tv
