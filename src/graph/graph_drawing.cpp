#include "graph/graph_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/number_text.hpp"
#include "graph/graph_text.hpp"
#include "program/error_handlers.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"
#include "series/series_readers.hpp"

namespace tv {

namespace {

constexpr uint8_t num_lock_bit = 0x20;
constexpr const char* interrupted_text = "Graphing Interrupted ...";
constexpr const char* wait_text = "* WAIT *  ";
constexpr int wait_col = 64;
constexpr int marker_col = 79;
constexpr std::string_view more_data_arrow = "\x1A", fewer_points_arrow = "\x1B", shared_columns_mark = "\xD7";

enum class Drawn { completed, interrupted };

int display_mode_of_screen(const GraphState& g, const Settings& set) {
  switch (g.graphics_screen) {
    case 2: return 0;
    case 8: return 1;
    case 9: return 2;
    case 12: return 3;
    default: return set.display_mode;
  }
}

bool escape_pressed(Console& con) { return con.read_key() == "\x1b"; }

void draw_frame(Console& con, const GraphState& g) {
  const int bottom = g.frame_bottom_y;
  con.gfx().reset_clip_window();
  con.draw_line(84, 0, 84, bottom);
  for (int i = static_cast<int>(g.tick_first); i <= g.tick_last; ++i) {
    const int y = 10 * i + g.tick_base;
    con.draw_line(85, y, 86, y);
    con.draw_line(637, y, 638, y);
  }
  con.draw_line(638, 0, 638, bottom);
  con.draw_line(0, 0, 638, 0);
  con.draw_line(0, bottom, 638, bottom);
}

int value_row_of(const SeriesStore& s, int f) { return s.file_count > 5 ? s.label_row(f) - 1 : s.label_row(f) - 2; }

void draw_labels(GraphOut out, const SeriesStore& s) {
  for (int f = 1; f <= s.file_count; ++f) {
    const std::string& name = s.file_names(f);
    const size_t dot = name.find('.');
    graph_text(out, s.label_row(f), 1, f + 9, name.substr(0, dot));
    if (dot != std::string::npos) graph_text(out, s.label_row(f) + 1, 1, f + 9, name.substr(dot));
  }
}

// Esc while skipping or reading: everything closed, the screen cleared, and the re-graph prompt.
Drawn interrupt_drawing(Console& con, const Settings& set, GraphState& g, bool while_skipping) {
  const GraphOut out{con, set.display_mode};
  close_all_quietly(con.files());
  g.interrupted = true;
  set_graph_text_colour(out, 12);
  con.clear_screen();
  g.frame_drawn = false;
  if (while_skipping)
    graph_text(out, 12, 30, 12, interrupted_text);
  else
    graph_text(out, 2, 13, 12, interrupted_text);
  show_status_line(con, set, g);
  graph_text(out, g.status_row - 2, 13, 7, "Modify or Type '");
  graph_text(out, 10, "End");
  graph_text(out, 7, "' to Re-Graph:");
  clamp_sample_block(g, set);
  return Drawn::interrupted;
}

void draw_markers(GraphOut out, const SeriesStore& s, int f, int n) {
  const int row = s.label_row(f);
  if (s.more_points(f)) graph_text(out, row - 1, marker_col, f + 9, more_data_arrow);
  if (s.points_read(f) < n) graph_text(out, row - 1, marker_col, f + 9, fewer_points_arrow);
  if (n > 512) graph_text(out, row - 2, marker_col, f + 9, shared_columns_mark);
}

// A reading stopped at file f: the matrix was made anew for it, so what f and the files after
// it held before is gone; f holds the points it got, the later files none.
void forget_unread(SeriesStore& s, int f, int read) {
  for (int later = f; later <= s.file_count; ++later) s.points_read(later) = later == f ? read : 0;
}

// Drawing file f: reading (or the stored values), the zero-line marker, the markers, the plot.
Drawn draw_file(Program& p, int f, const Array2<float>& previous) {
  Console& con = p.con;
  GraphState& g = p.graph;
  SeriesStore& s = p.store;
  const bool reading = g.reread != 0;
  const int n = points_shown(p.settings);
  const int step = static_cast<int>(g.step);

  const SeriesFormat format = format_for(series_format(p.settings, s.data_drive), s, f);
  if (reading) {
    open_series(con.files(), format, s.file_names(f));
    switch (skip_offset(con.files(), format, [&] { return escape_pressed(con); })) {
      case SkipResult::stopped:
        forget_unread(s, f, 0);
        return interrupt_drawing(con, p.settings, g, true);
      case SkipResult::file_ended:
        // Left out of this drawing: the file keeps what it held before, which is of another page.
        close_series(con.files());
        g.earlier_page[static_cast<size_t>(f)] = true;
        if (f >= previous.lo1() && f <= previous.hi1()) {
          const int kept = std::min({s.points_read(f), previous.hi2(), n});
          for (int i = std::max(1, previous.lo2()); i <= kept; ++i) s.series_values(f, i) = previous(f, i);
          s.points_read(f) = std::max(0, kept);
        } else {
          s.points_read(f) = 0;
        }
        return Drawn::completed;
      case SkipResult::done: g.earlier_page[static_cast<size_t>(f)] = false; break;
    }
  }

  con.gfx().reset_clip_window();
  set_graph_text_colour({con, p.settings.display_mode}, f + 9);
  const int base = s.baseline_y(f);
  con.draw_line(72, base, 81, base);
  con.set_pixel(80, base - 1);
  con.set_pixel(80, base + 1);

  g.x_ratio = std::min(g.x_ratio, 1.0f);
  const int count = std::min(512, n) * step;
  int read = 0;
  std::optional<RecordWindow> window;
  if (reading && format.random_access && !format.column) window.emplace(con.files(), format, count);
  for (int i = 1; i <= count; i += step) {
    if (escape_pressed(con)) {
      if (reading) forget_unread(s, f, read);
      return interrupt_drawing(con, p.settings, g, false);
    }
    if (!reading) continue;
    bool ended = false;
    int k = i;
    if (window && i <= s.series_values.hi2()) {
      // The column's points in one copy, as far as the window holds finite values for them.
      const int last = std::min({count, i + step - 1, s.series_values.hi2()});
      k += window->copy_points(i, last, &s.series_values(f, i));
      read = k - 1;
    }
    for (; k < i + step && k <= count; ++k) {
      const std::optional<float> v = window ? window->point(k) : read_point(con.files(), format, k);
      if (!v) {
        ended = true;
        break;
      }
      s.series_values(f, k) = *v;
      read = k;
    }
    if (ended) break;
  }
  if (reading) {
    // Only points the file holds count: a group the file ends in is not filled with zeros.
    s.points_read(f) = read;
    s.more_points(f) = more_after_read(con.files(), format);
  }

  draw_markers({con, p.settings.display_mode}, s, f, n);
  plot_series(con, g, s, p.settings, f, Pen::draw);
  if (reading) close_series(con.files());
  return Drawn::completed;
}

void draw_window_bands(Console& con, const Settings& set, const GraphState& g) {
  const float step = std::max(1.0f, g.step);
  const float ratio = std::min(g.x_ratio, 1.0f);
  auto x = [&](int i) {
    return static_cast<int>(std::nearbyint(std::trunc(static_cast<float>(i - 1) / step) / ratio + 104));
  };
  const int colour = set.display_mode == 0 ? 1 : 9;
  const int x1 = x(g.window_start), x2 = x(g.window_end);
  for (int r = 1; r <= 5; ++r) {
    con.draw_line(x1, r, x2, r, colour);
    con.draw_line(x1, g.frame_bottom_y - r, x2, g.frame_bottom_y - r, colour);
  }
}

// True when the scale changed and the graph must be drawn again.
bool scale_automatically(GraphState& g, Settings& set, const SeriesStore& s) {
  if (g.autoscale_done || !set.auto_scale) return false;
  const float before = set.ordinate_scale;
  float m = 0;
  const int last = std::min(g.last_read_max, s.series_values.hi2());
  for (int f = 1; f <= std::min(s.file_count, s.series_values.hi1()); ++f)
    for (int i = 1; i <= last; ++i) m = std::max(m, s.series_values(f, i));
  const float target = set.display_mode <= 1 ? 25.0f : 50.0f;
  g.autoscale_done = true;
  if (!(m > 0)) return false;
  float scale = before > 0 ? before : 1;
  while (m * scale < target && std::isfinite(scale * 2)) scale *= 2;
  while (m * scale > target && scale / 2 > 0) scale /= 2;
  // A scale the single-precision range cannot hold leaves the scale as it was.
  if (!std::isfinite(m * scale) || !(scale > 0)) return false;
  set.ordinate_scale = scale;
  return scale != before;
}

void after_drawing(Console& con, const Settings& set, GraphState& g, const SeriesStore& s) {
  g.last_read_max = 0;
  g.last_read_min = s.file_count > 0 ? s.points_read(1) : 0;
  for (int f = 1; f <= s.file_count; ++f) {
    g.last_read_max = std::max(g.last_read_max, s.points_read(f));
    g.last_read_min = std::min(g.last_read_min, s.points_read(f));
  }
  graph_text({con, set.display_mode}, g.status_row, wait_col, 7, std::string(10, ' '));
  if (!g.beep_off && g.reread == 1) con.sound(1000, 1);
  if (g.reread > 0) {
    g.window_start = 1;
    g.window_end = g.last_read_max;
  }
  clamp_sample_block(g, set);
  g.reread = 0;
  if (g.window_end < g.last_read_max) draw_window_bands(con, set, g);
}

// One pass of the drawing: the frame, each file read or replotted, then the marks, the cursor and
// the block bands.
Drawn draw_once(Program& p) {
  Console& con = p.con;
  GraphState& g = p.graph;
  SeriesStore& s = p.store;
  CursorState& c = p.cursor;
  const bool colour_screen = p.settings.display_mode > 0;
  const GraphOut out{con, p.settings.display_mode};

  con.flush_keys();
  con.set_keyboard_flags(static_cast<uint8_t>(con.keyboard_flags() & ~num_lock_bit));
  if (colour_screen) {
    con.gfx().reset_palette();
    set_graph_text_colour(out, 7);
  }
  if (!g.frame_drawn || (g.interrupted && !c.keep_mark)) {
    draw_frame(con, g);
    g.frame_drawn = true;
    set_graph_text_colour(out, 7);
  }
  con.gfx().set_clip_window(88, 1, 635, g.plot_max_y);
  con.clear_screen();

  c.cursor_x = 104;
  c.hcursor_shown = false;
  c.hcursor_offset = 0;
  c.maxmin_shown = false;
  c.cursor_inc = 0;
  c.window_end_marked = false;
  c.cursor_pos = 0;
  c.window_start_marked = false;
  c.bounds_shown = false;
  g.interrupted = false;

  // A hand-written parameter file may hold any N or offset; the graph keeps to what it can show.
  p.settings.points_n = usable_points_n(p.settings.points_n);
  p.settings.plot_offset = usable_plot_offset(p.settings.plot_offset);
  const int n = points_shown(p.settings);
  g.step = static_cast<float>(std::max(1, n / 512));
  g.x_ratio = p.settings.points_n / 512;
  g.page_size = n / 8;
  if (g.step > 1) c.cursor_x = 103;

  for (int f = 1; f <= s.file_count; ++f) graph_text(out, value_row_of(s, f), 2, 7, std::string(7, ' '));
  if (g.reread > 0) graph_text(out, 2, 1, 7, std::string(10, ' '));
  graph_text(out, g.status_row - 2, 1, 7, std::string(10, ' '));

  Array2<float> previous;
  if (g.reread != 0) {
    g.transforms.hanning_passes = 0;
    previous = std::move(s.series_values);
    s.series_values.dim(1, s.file_count, 1, n);
    graph_text(out, g.status_row, 54, 7, std::string(6, ' '));
  }

  draw_labels(out, s);
  show_status_line(con, p.settings, g);
  graph_text(out, g.status_row, wait_col, 12, wait_text);

  for (int f = 1; f <= s.file_count; ++f)
    if (draw_file(p, f, previous) == Drawn::interrupted) return Drawn::interrupted;

  after_drawing(con, p.settings, g, s);
  return Drawn::completed;
}

}  // namespace

Entry restart_graph(Program& p) {
  GraphState& g = p.graph;
  p.errors.error_handler_in_force = Handler::analysis;
  p.errors.graph_or_analysis = ErrorOrigin::graph;
  g.transforms = {};
  g.cga_colour = 1;
  g.window_start = 1;
  g.window_end = 640;
  clamp_sample_block(g, p.settings);
  g.overlay = false;
  g.reread = 1;
  p.cursor.keep_mark = false;
  g.frame_drawn = false;
  p.con.set_graphics_mode(display_mode_of_screen(g, p.settings));
  p.con.set_marker(graph_active_marker, 1);
  return draw_graph(p);
}

Entry draw_graph(Program& p) {
  clamp_sample_block(p.graph, p.settings);
  while (draw_once(p) == Drawn::completed)
    if (!scale_automatically(p.graph, p.settings, p.store)) break;
  return Entry::graph_command_loop;
}

}  // namespace tv
