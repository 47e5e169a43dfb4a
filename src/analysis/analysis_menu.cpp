/*
 * Draws the Analysis Menu in text mode and turns a key into the Entry that control goes to next.
 * The menu is built once for each call, and the loop then reads keys until one leads somewhere.
 * The sample-value table, the help pages and the results file are handled inside the call, while
 * the analyses themselves are only named by the Entry returned. Building the menu clears the
 * result-present flags, so an analysis chosen from it starts without earlier results.
 */
#include "analysis/analysis_menu.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "analysis/analysis_screen.hpp"
#include "console/half_block_frame.hpp"
#include "console/number_text.hpp"
#include "graph/graph_drawing.hpp"
#include "program/program.hpp"
#include "results/results_file.hpp"
#include "results/results_table.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

struct ScreenText {
  int row, col, attr;
  const char* text;
};
// Holds no colour, because build_menu draws every item with the same pair, 31 and 30.
struct MenuItem {
  int row, col;
  const char* text;
};

constexpr ScreenText menu_texts[] = {
    {1, 28, 14, " TRACEVUE Analysis Menu "},
    {7, 28, 26, "Press a Highlighted Key:"},
};
// The bracketed letter is only text: the key works through the matching case in analysis_menu, so
// the two must be changed together.
constexpr MenuItem menu_items[] = {
    {10, 14, "(A) Autocorrelation"},
    {12, 14, "(C) Cross-correlation"},
    {10, 44, "(G) General Statistics"},
    {12, 44, "(S) Spectral Analysis"},
    {14, 23, "(T) Topographic (Moment) Analysis"},
    {17, 24, "(D) Display Sample Block Values"},
    {19, 24, "(W) Write Sample Values to Disk"},
    {21, 35, "(H) Help"},
};
constexpr ScreenText memory_texts[] = {
    {23, 21, 10, " Analysis Memory:          Free Bytes "},
    {25, 66, 10, "End"},
    {25, 70, 7, "to Re-Graph"},
};
// The label starts at column 21 and its colon falls in column 37, so column 39 lies in the gap
// before "Free" at column 48.
constexpr int memory_row = 23, memory_col = 39, memory_attr = 14;
constexpr int menu_help_page = 4;

void draw_texts(Console& con, std::span<const ScreenText> texts) {
  for (const ScreenText& t : texts) con.print_at(t.row, t.col, t.attr, t.text);
}

void switch_num_lock_off(Console& con) {
  // Only the Num Lock bit is masked out; the other keyboard flags keep their state.
  con.set_keyboard_flags(static_cast<uint8_t>(con.keyboard_flags() & ~num_lock_bit));
}

void build_menu(Program& p) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  p.errors.error_handler_in_force = Handler::analysis;
  p.errors.graph_or_analysis = ErrorOrigin::analysis;
  con.set_text_mode();
  con.set_colour(7, 0);
  con.clear_screen();
  con.set_marker(graph_active_marker, 0);
  // While its flag is set, a correlation routine goes straight to the output options, so a flag
  // left on here would bring back old results.
  a.acf_done = a.ccf_done = a.auto_spectra_done = a.cross_spectra_done = false;
  a.moments_done = false;
  con.show_cursor(false);
  con.flush_keys();
  con.clear_screen();

  rule_line(con, 1);
  p.graph.block_header_row = 2;
  show_block_header(p.con, p.settings, p.graph, p.store);
  con.set_colour(7, 0);
  rule_line(con, 3);
  con.draw_box(5, 5, 23, 75, 2, 16, 16);
  // The same rectangle as the box above, but with the arguments in another order: rows 5 to 23
  // first, then columns 5 to 75.
  draw_half_block_frame(con, 5, 23, 5, 75);
  draw_texts(con, menu_texts);
  for (const MenuItem& m : menu_items) draw_menu_item(con, m.row, m.col, m.text, 31, 30);
  draw_texts(con, memory_texts);
  // Must follow memory_texts, whose blanks would otherwise wipe the number.
  con.print_at(memory_row, memory_col, memory_attr, number_text(static_cast<float>(free_array_space())));
  if (!p.store.help_seen) {
    con.locate(21, 36, 0);
    con.set_colour(30, 1);
    con.print_text({"H"}, End::semicolon);
    con.set_colour(7, 0);
  }
}

// End: the graph again, its frame redrawn, from the values as the analyses left them.
Entry back_to_graph(Program& p) {
  Console& con = p.con;
  con.clear_screen();
  con.set_graphics_mode(p.settings.display_mode);
  p.graph.interrupted = true;
  p.cursor.keep_mark = false;
  // Errors on the graph screen go back to the main menu again, not to this menu.
  p.errors.graph_or_analysis = ErrorOrigin::graph;
  return Entry::draw_graph;
}

}  // namespace

int32_t free_array_space() {
  const long pages = sysconf(_SC_AVPHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot tell, which is shown as 0 bytes free.
  if (pages <= 0 || page_size <= 0) return 0;
  const double bytes = static_cast<double>(pages) * static_cast<double>(page_size);
  // The menu leaves nine columns before "Free": seven digits, shown without an exponent.
  constexpr double most_shown = 9999999;
  return static_cast<int32_t>(std::min(bytes, most_shown));
}

Entry analysis_menu(Program& p) {
  Console& con = p.con;
  KeyState& keys = p.keys;
  AnalysisArrays& a = p.analysis;
  build_menu(p);
  for (;;) {
    switch_num_lock_off(con);
    read_command_key(con, keys);
    if (keys.extended_key) {
      if (keys.key_code == scan::end) return back_to_graph(p);
      // Other extended keys are passed over silently; only an unusable ordinary key reaches the
      // tone below the switch.
      continue;
    }
    switch_num_lock_off(con);
    // Folds lower case to capitals: 'a' is 97 and becomes 65, while 'A' is not above 90 and stays.
    const int code = keys.key_code > 90 ? keys.key_code - 32 : keys.key_code;
    switch (code) {
      case 'A':
        a.analysis_kind = AnalysisKind::autocorrelation;
        return Entry::autocorrelation;
      case 'C':
        // A cross-correlation needs two series, so with a single file the key only sounds the
        // tone.
        if (p.store.file_count <= 1) break;
        a.analysis_kind = AnalysisKind::cross_correlation;
        return Entry::cross_correlation;
      case 'D':
        a.analysis_kind = AnalysisKind::block_values;
        show_results_table(p);
        // Leaving the loop, rather than continuing it, has the menu drawn again over the table.
        return Entry::analysis_menu;
      case 'G':
        a.analysis_kind = AnalysisKind::statistics;
        return Entry::general_statistics;
      case 'H':
        p.menu.help_page = menu_help_page;
        help_screens(p.con, p.keys, p.menu.help_page, p.store.graph_requested, p.print_caption);
        return Entry::analysis_menu;
      case 'S':
        return Entry::spectral_analysis;
      case 'T':
        a.analysis_kind = AnalysisKind::moments;
        return Entry::moment_analysis;
      case 'W':
        a.analysis_kind = AnalysisKind::block_values;
        build_block_text(p.graph, p.settings.plot_offset);
        write_results_file(p);
        return Entry::analysis_menu;
      default:
        break;
    }
    alert_tone(con);
  }
}

}  // namespace tv
