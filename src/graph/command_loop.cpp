#include "graph/command_loop.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "console/keyboard.hpp"
#include "console/prompts.hpp"
#include "graph/cursor_window.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_marks.hpp"
#include "graph/graph_text.hpp"
#include "graph/sample_transforms.hpp"
#include "graph/value_prompts.hpp"
#include "printing/screen_copy.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

// How a command leaves the key loop: for the next key, through the tail, or to another entry.
struct Next {
  enum Kind { next_key, tail, leave } kind;
  Entry entry = Entry::graph_command_loop;
};
constexpr Next next_key{Next::next_key}, to_tail{Next::tail};
constexpr Next leave(Entry e) { return {Next::leave, e}; }
constexpr Next redraw = leave(Entry::draw_graph);

using Condition = bool (*)(const Program&);
using Command = Next (*)(Program&);

struct KeyCommand {
  int code;
  Condition condition;  // when it fails the command goes to the tail
  Command command;
};

// Scan codes of the Alt-letter keys.
constexpr int alt_w = 17, alt_t = 20, alt_o = 24, alt_p = 25, alt_a = 30, alt_s = 31, alt_d = 32, alt_f = 33,
              alt_g = 34, alt_h = 35, alt_l = 38, alt_z = 44, alt_x = 45, alt_c = 46, alt_v = 47, alt_b = 48,
              alt_n = 49, alt_m = 50;

constexpr int max_offset = 99000;
constexpr int f1_code = 4, f2_code = 6;  // F1 and F2 act as Ctrl-D and Ctrl-F

// ----- conditions

bool always(const Program&) { return true; }
bool not_interrupted(const Program& p) { return !p.graph.interrupted; }
bool no_extremes(const Program& p) { return !p.cursor.maxmin_shown; }
bool no_extremes_still(const Program& p) { return no_extremes(p) && p.cursor.cursor_inc == 0; }
bool taper_allowed(const Program& p) { return no_extremes_still(p) && !p.graph.transforms.taper_applied; }
bool no_log(const Program& p) { return !p.graph.transforms.log_applied; }
bool colour_changes(const Program& p) { return p.settings.display_mode <= 2; }
bool can_page(const Program& p) { return p.graph.page_size != 0; }

bool can_step_left(const Program& p) {
  const CursorState& c = p.cursor;
  return !c.window_end_marked && 1 < c.cursor_pos && c.cursor_pos <= p.graph.last_read_max;
}
bool can_step_right(const Program& p) {
  return !p.cursor.window_end_marked && p.cursor.cursor_pos < p.graph.last_read_max;
}

// Each Ctrl-arrow press in one direction moves step points further than the last.
int accelerated(const CursorState& c, const GraphState& g, int direction) {
  const int a = c.accel_move;
  const int step = cursor_group_size(g);
  return direction < 0 ? std::min(a, 0) - step : std::max(a, 0) + step;
}
// The move must also end within the points read: with several points to a column the
// growing move could otherwise carry the cursor past either end.
bool lands_inside(const CursorState& c, const GraphState& g, int direction) {
  const int to = c.cursor_pos + accelerated(c, g, direction);
  return to >= 1 && to <= g.last_read_max;
}
bool can_rush_left(const Program& p) {
  const CursorState& c = p.cursor;
  return c.accel_move + c.cursor_pos > 1 && !c.window_end_marked && c.cursor_inc != 0 && lands_inside(c, p.graph, -1);
}
bool can_rush_right(const Program& p) {
  const CursorState& c = p.cursor;
  return c.accel_move + c.cursor_pos < p.graph.last_read_max && !c.window_end_marked && c.cursor_inc != 0 &&
         lands_inside(c, p.graph, 1);
}

// F1 moves the cursor on by one or two points, which must still be points read.
bool can_mark_start(const Program& p) {
  const CursorState& c = p.cursor;
  const int move_on = c.cursor_pos % 2 == 1 ? 2 : 1;
  return !c.window_start_marked && c.cursor_inc != 0 && c.cursor_pos + move_on <= p.graph.last_read_max;
}
bool can_mark_end(const Program& p) {
  const CursorState& c = p.cursor;
  return !c.window_end_marked && c.window_start_marked && c.cursor_pos > p.graph.window_start;
}

// ----- commands

// Keys outside the table, and commands whose screens are still to come, sound the tone.
Next refused(Program& p) {
  alert_tone(p.con);
  return next_key;
}

template <void (*transform)(Console&, const Settings&, GraphState&, SeriesStore&)>
Next transform_block(Program& p) {
  transform(p.con, p.settings, p.graph, p.store);
  return to_tail;
}
Next hanning_pass(Program& p) {
  p.graph.transforms.hanning_passes += 1;
  hanning(p.con, p.settings, p.graph, p.store);
  return to_tail;
}
Next standardise(Program& p) {
  z_scores(p.con, p.settings, p.graph, p.store, p.analysis);
  return to_tail;
}

// The copy tells a printer fault itself, so the graph screen's error handling stays in force.
Next print_screen(Program& p) {
  build_block_text(p.graph, p.settings.plot_offset);
  screen_copy(p.con, p.settings, p.graph.status_row);
  return next_key;
}

Next end_key(Program& p) { return p.graph.reread > 0 ? leave(Entry::restart_graph) : redraw; }
Next offset_prompt(Program& p) {
  return ask_offset(p.con, p.settings, p.graph) ? leave(Entry::restart_graph) : next_key;
}
Next scale_prompt(Program& p) { return ask_scale(p.con, p.settings, p.graph) ? redraw : next_key; }
Next bound_prompt(Program& p) {
  ask_bound(p.con, p.settings, p.graph);
  return redraw;
}
Next points_prompt(Program& p) {
  if (!ask_points(p.con, p.settings, p.graph, p.store)) return next_key;
  GraphState& g = p.graph;
  g.window_start = 1;
  g.window_end = g.last_read_max;
  clamp_sample_block(g, p.settings);
  g.reread += 1;
  return redraw;
}

Next grid(Program& p) {
  toggle_grid(p.con, p.settings, p.graph);
  return next_key;
}
Next overlay(Program& p) {
  p.graph.overlay = !p.graph.overlay;
  return redraw;
}

Next change_colours(Program& p) {
  GraphState& g = p.graph;
  GraphicsScreen& s = p.con.gfx();
  if (p.settings.display_mode == 0) {
    g.cga_colour = (g.cga_colour + 1) % 15;
    s.set_colour_select(g.cga_colour);
    return next_key;
  }
  // The upper attributes move one colour on until the next drawing resets the palette.
  std::array<int, 16> table{};
  for (int i = 0; i <= 15; ++i) {
    if (i >= 8) g.palette_table(i) = g.palette_table(i) % 15 + 1;
    table[static_cast<size_t>(i)] = g.palette_table(i);
  }
  s.set_palette(table);
  return next_key;
}

Next signed_or_absolute(Program& p) {
  Settings& s = p.settings;
  const bool before = usable_absolute_values(s.absolute_values);
  s.absolute_values = before ? 0 : 1;
  const GraphOut out{p.con, s.display_mode};
  graph_text(out, p.graph.status_row, 41, 14, before ? "Sn  " : "Ab  ");
  for (int f = 1; f <= p.store.file_count; ++f) {
    plot_series(p.con, p.graph, p.store, s, f, Pen::erase, before);
    plot_series(p.con, p.graph, p.store, s, f, Pen::draw, !before);
  }
  set_graph_text_colour(out, 7);
  return next_key;
}

Next bounds(Program& p) {
  CursorState& c = p.cursor;
  c.extremes_only = true;
  if (!c.maxmin_shown) mark_extremes(p.con, p.settings, p.graph, c, p.store);
  if (!c.maxmin_shown) return to_tail;
  mark_bounds(p.con, p.settings, p.graph, c, p.store);
  return next_key;
}

Next extremes(Program& p) {
  p.cursor.extremes_only = false;
  mark_extremes(p.con, p.settings, p.graph, p.cursor, p.store);
  return next_key;
}

Next hcursor(Program& p, int direction) {
  p.cursor.hcursor_dir = direction;
  move_hcursor(p.con, p.settings, p.graph, p.cursor, p.store);
  return next_key;
}
Next hcursor_up(Program& p) { return hcursor(p, 1); }
Next hcursor_down(Program& p) { return hcursor(p, -1); }

// PgUp and PgDn only move the offset; End then draws from there.
Next page(Program& p, int direction) {
  Settings& s = p.settings;
  const int64_t size = p.graph.page_size;
  const int64_t to = size * (s.plot_offset / size) + direction * size;
  s.plot_offset = static_cast<int32_t>(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX));
  p.graph.reread += 1;
  return to_tail;
}
Next page_up(Program& p) { return page(p, 1); }
Next page_down(Program& p) { return page(p, -1); }

Next step_cursor(Program& p, int direction) {
  CursorState& c = p.cursor;
  c.keep_mark = false;
  c.cursor_inc = static_cast<float>(direction);
  c.accel_move = 0;
  move_cursor(p.con, p.settings, p.graph, c, p.store);
  return next_key;
}
Next step_left(Program& p) { return step_cursor(p, -1); }
Next step_right(Program& p) { return step_cursor(p, 1); }

Next rush_cursor(Program& p, int direction) {
  CursorState& c = p.cursor;
  c.keep_mark = false;
  c.accel_move = accelerated(c, p.graph, direction);
  c.cursor_inc = static_cast<float>(c.accel_move);
  move_cursor(p.con, p.settings, p.graph, c, p.store);
  return next_key;
}
Next rush_left(Program& p) { return rush_cursor(p, -1); }
Next rush_right(Program& p) { return rush_cursor(p, 1); }

Next next_offset(Program& p) {
  p.graph.beep_off = true;
  p.settings.plot_offset += 1;
  p.graph.reread = 1;
  return redraw;
}

Next mark_start(Program& p) {
  mark_window_start(p.con, p.settings, p.graph, p.cursor, p.store);
  return next_key;
}
Next mark_end(Program& p) {
  mark_window_end(p.con, p.settings, p.graph, p.cursor, p.store);
  return redraw;
}
Next escape(Program&) { return leave(Entry::graph_directory); }

// The Analysis Menu comes back through draw_graph.
Next analyse(Program& p) {
  p.store.help_seen = false;
  p.graph.block_length = sample_block_points(p.graph);
  sweep_tone(p.con);
  return leave(Entry::analysis_menu);
}

// The writer runs the graph again from the files when it is done.
Next write_block(Program& p) {
  p.analysis.analysis_kind = AnalysisKind::block_values;
  build_block_text(p.graph, p.settings.plot_offset);
  return leave(Entry::write_sample_block);
}
Next help(Program&) { return leave(Entry::graph_help); }

// Extended keys by scan code, in the order they are tested.
constexpr KeyCommand extended_commands[] = {
    {scan::end, always, end_key},
    {alt_w, always, write_block},
    {alt_t, taper_allowed, transform_block<taper>},
    {alt_o, always, offset_prompt},
    {alt_p, always, print_screen},
    {alt_a, always, analyse},
    {alt_s, always, scale_prompt},
    {alt_d, no_extremes, transform_block<detrend>},
    {alt_f, always, bound_prompt},
    {alt_g, not_interrupted, grid},
    {alt_h, no_extremes_still, hanning_pass},
    {alt_l, always, overlay},
    {alt_z, always, standardise},
    {alt_x, no_log, transform_block<log_transform>},
    {alt_c, colour_changes, change_colours},
    {alt_v, always, signed_or_absolute},
    {alt_b, always, bounds},
    {alt_n, always, points_prompt},
    {alt_m, always, extremes},
    {scan::up, not_interrupted, hcursor_up},
    {scan::pgup, can_page, page_up},
    {scan::left, can_step_left, step_left},
    {scan::right, can_step_right, step_right},
    {scan::down, not_interrupted, hcursor_down},
    {scan::pgdn, can_page, page_down},
    {scan::ctrl_left, can_rush_left, rush_left},
    {scan::ctrl_right, can_rush_right, rush_right},
    {scan::alt_equals, always, next_offset},
};

// One-character keys by code.
constexpr KeyCommand ordinary_commands[] = {
    {f1_code, can_mark_start, mark_start},
    {f2_code, can_mark_end, mark_end},
    {27, always, escape},
    {'H', always, help},
    {'h', always, help},
};

// The command of a key; nullptr when the table has none.
const KeyCommand* find_command(std::span<const KeyCommand> table, int code) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const KeyCommand& k) { return k.code == code; });
  return it == table.end() ? nullptr : &*it;
}

Next run_command(Program& p, const KeyCommand& k) { return k.condition(p) ? k.command(p) : to_tail; }

Next dispatch(Program& p) {
  const KeyState& k = p.keys;
  int code = k.key_code;
  if (k.extended_key) {
    if (code == scan::f1 || code == scan::f2) {
      code = code == scan::f1 ? f1_code : f2_code;
    } else {
      const KeyCommand* c = find_command(extended_commands, code);
      if (c == nullptr) return refused(p);
      return run_command(p, *c);
    }
  }
  const KeyCommand* c = find_command(ordinary_commands, code);
  return c == nullptr ? next_key : run_command(p, *c);
}

// After a command: the offset brought back into range and shown, and the values a typed prompt
// or a paging key may have left out of bounds made safe.
void tail(Console& con, Settings& s, GraphState& g) {
  s.plot_offset = std::clamp(s.plot_offset, int32_t{0}, int32_t{max_offset});
  const GraphOut out{con, s.display_mode};
  graph_text(out, g.status_row, 21, 7, "     ");
  graph_text(out, g.status_row, 19, 14, whole_text(s.plot_offset));
  if (s.ordinate_scale == 0) s.ordinate_scale = 1;
  s.points_n = usable_points_n(s.points_n);
  g.page_size = points_shown(s) / 8;
}

}  // namespace

Entry graph_command_loop(Program& p) {
  Console& con = p.con;
  for (;;) {
    con.set_num_lock(false);
    // Enter leaves the key variables as they were, so it repeats the previous command.
    read_command_key(con, p.keys);
    set_graph_text_colour({con, p.settings.display_mode}, 7);
    con.set_num_lock(false);
    const Next next = dispatch(p);
    if (next.kind == Next::leave) return next.entry;
    if (next.kind == Next::tail) tail(con, p.settings, p.graph);
  }
}

}  // namespace tv
