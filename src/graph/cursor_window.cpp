#include "graph/cursor_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/number_text.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

namespace {

constexpr std::string_view right_arrow = "\x1A";

int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

struct DotRows {
  int first, last;
};

// The vertical cursor's dots lie on the frame's tick rows.
DotRows dot_rows(int display_mode, const GraphState& g) {
  if (display_mode <= 1) return {9, 180};
  return {g.tick_base + rounded(g.tick_first), g.frame_bottom_y};
}

// The value under the cursor as the read-out shows it; blank where file f holds no point (a
// file shorter than the page), so no value is shown that the file does not hold.
std::string value_text_at(const GraphState& g, const SeriesStore& s, int f, int i) {
  const Array2<float>& v = s.series_values;
  if (f < v.lo1() || f > v.hi1() || i < v.lo2() || i > last_held_point(g, s, f)) return std::string(7, ' ');
  return sample_value_text(v(f, i));
}

int value_row(const SeriesStore& s, int f) { return s.label_row(f) - (s.file_count > 5 ? 1 : 2); }

void draw_vertical_cursor(GraphicsScreen& s, int display_mode, const GraphState& gs, const CursorState& c) {
  const int step = cursor_group_size(gs);
  const int colour = cursor_colour(display_mode);
  const int g = rounded(c.cursor_x + 104.0 * step - 104);
  const DotRows rows = dot_rows(display_mode, gs);
  for (int y = rows.first; y <= rows.last; y += 10) {
    int dot = colour;
    if (!c.keep_mark) {
      if (c.cursor_x > 104) s.xor_pixel(rounded(static_cast<float>(g) - c.cursor_inc) / step, y, colour);
      dot = s.get_pixel(g / step, y) ^ colour;
    }
    if (step == 1) {
      s.set_pixel(c.cursor_x, y, dot);
      // The first move removed a dot that was never drawn.
      if (c.cursor_x == 105) s.set_pixel(104, y, 0);
    } else {
      s.set_pixel(g / step, y, dot);
      // Back in the first column the move above took the dot away again.
      if (c.cursor_inc < 0 && c.cursor_x == 104) s.set_pixel(104, y, colour);
    }
  }
}

void show_point_values(GraphOut out, const Settings& set, const GraphState& g, int cursor_pos,
                       const SeriesStore& s) {
  const int row = g.status_row;
  graph_text(out, row, 64, 7, "Pt ");
  // Point numbers past 99999 need a sixth digit; the blanks after it shrink to keep "H/Esc".
  std::string number = whole_text(int64_t{set.plot_offset} + cursor_pos).substr(1);
  number = number.size() <= 5 ? number + "   " : number.substr(0, 6) + "  ";
  graph_text(out, row, 67, 14, number);
  for (int f = 1; f <= s.file_count; ++f)
    graph_text(out, value_row(s, f), 2, f + 9, value_text_at(g, s, f, cursor_pos));
  set_graph_text_colour(out, 7);
}

void draw_hcursor_rows(GraphicsScreen& s, int display_mode, const GraphState& g, const SeriesStore& store,
                       int offset) {
  const int colour = cursor_colour(display_mode);
  const auto row = [&](int base) {
    for (int x = 95; x <= 625; x += 10) s.xor_pixel(x, base - offset, colour);
  };
  if (g.overlay) {
    row(g.overlay_baseline_y);
    return;
  }
  for (int f = 1; f <= store.file_count; ++f) row(store.baseline_y(f));
}

}  // namespace

int cursor_colour(int display_mode) { return display_mode == 0 ? 1 : 15; }

int cursor_group_size(const GraphState& g) { return std::max(1, rounded(g.step)); }

std::string sample_value_text(float v) {
  if (!(std::fabs(v) <= 999.99f)) return "  * * *";
  return format_using("+###.##", v);
}

void move_cursor(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  if (g.interrupted) return;
  con.flush_keys();
  c.cursor_pos = rounded(static_cast<float>(c.cursor_pos) + c.cursor_inc);
  // From the first column on the move is counted in pixels.
  if (c.cursor_x > 104) c.cursor_inc = c.cursor_inc / g.x_ratio;
  c.cursor_x = rounded(static_cast<float>(c.cursor_x) + c.cursor_inc);
  draw_vertical_cursor(con.gfx(), set.display_mode, g, c);
  show_point_values({con, set.display_mode}, set, g, c.cursor_pos, s);
  g.frame_drawn = false;
}

void mark_window_start(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  g.window_start = c.cursor_pos;
  clamp_sample_block(g, set);
  c.keep_mark = true;
  // The block then starts on an odd point and the next mark can fall on an even one.
  c.cursor_inc = c.cursor_pos % 2 == 1 ? 2 : 1;
  c.window_start_marked = true;
  const GraphOut out{con, set.display_mode};
  graph_text(out, 2, 1, 7, whole_text(g.window_start).substr(1, 4));
  graph_text(out, 2, 6, 7, right_arrow);
  move_cursor(con, set, g, c, s);
}

void mark_window_end(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  g.window_end = c.cursor_pos;
  clamp_sample_block(g, set);
  c.window_end_marked = true;
  c.keep_mark = true;
  graph_text({con, set.display_mode}, 2, 8, 7, whole_text(g.window_end).substr(1, 4));
  c.cursor_inc = 0;
  move_cursor(con, set, g, c, s);
}

void move_hcursor(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s) {
  if (g.interrupted) return;
  GraphicsScreen& screen = con.gfx();
  const int top = s.baseline_y(1) - c.hcursor_offset - c.hcursor_dir;
  const int bottom = s.baseline_y(s.file_count) - c.hcursor_offset - c.hcursor_dir;
  if (top < 1 || bottom > g.plot_max_y) {
    if (c.hcursor_shown) draw_hcursor_rows(screen, set.display_mode, g, s, c.hcursor_offset);
    c.hcursor_offset = 0;
    c.hcursor_shown = false;
  }
  if (!c.hcursor_shown) {
    c.hcursor_dir = 0;
    draw_hcursor_rows(screen, set.display_mode, g, s, c.hcursor_offset);
  } else {
    c.hcursor_offset += c.hcursor_dir;
    draw_hcursor_rows(screen, set.display_mode, g, s, c.hcursor_offset);
    draw_hcursor_rows(screen, set.display_mode, g, s, c.hcursor_offset - c.hcursor_dir);
  }
  c.hcursor_shown = true;
  const GraphOut out{con, set.display_mode};
  const int row = g.status_row - 2;
  if (c.hcursor_offset == 0) graph_text(out, row, 1, 7, "Hor");
  const float scale = set.ordinate_scale != 0 ? set.ordinate_scale : 1;
  graph_text(out, row, 4, 14, format_using("####.#", static_cast<float>(c.hcursor_offset) / scale));
  set_graph_text_colour(out, 7);
  g.frame_drawn = false;
}

}  // namespace tv
