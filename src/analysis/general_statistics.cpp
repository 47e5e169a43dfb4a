/*
 * Computes each loaded file's figures over the sample block and the Pearson r of each pair of
 * files, then shows them on one or two text screens. The results live in p.analysis:
 * statistics_into sizes the arrays and fills them, and the screens only read them, so it has to
 * run first. general_statistics wraps that calculation in the working panel, the first screen with
 * its key loop and, with several files, the correlation screen, then hands control to the options
 * screen. A file with no points in the block is skipped in the calculation and gets a notice on
 * both screens.
 */
#include "analysis/general_statistics.hpp"

#include <cmath>
#include <span>
#include <string>

#include "analysis/analysis_screen.hpp"
#include "kernels/block_statistics.hpp"
#include "kernels/general_statistics.hpp"
#include "analysis/output_options.hpp"
#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "printing/screen_printing.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

namespace {

constexpr int print_key = 25;  // Alt P's scan code, and Ctrl Y
constexpr const char* value_picture = "+#####.####";

// One figure of a file's two rows: its label, where the label and the value stand, and
// whether it needs one plotted column per point.
struct Figure {
  // row_offset counts from the row of the file's name, while the two columns are absolute screen
  // columns.
  int row_offset, label_col, value_col;
  const char* label;
  // A pointer to member, so the table can be constant and still be applied to the arrays of the
  // program in hand, as show_file_rows does.
  Array1<float> AnalysisArrays::*values;
  bool needs_step_1;
};
constexpr Figure figures[] = {
    {1, 4, 10, "Mean =", &AnalysisArrays::stat_mean, false},
    {1, 24, 29, "Max =", &AnalysisArrays::stat_max, false},
    {1, 43, 49, "Slope=", &AnalysisArrays::stat_slope, false},
    {1, 63, 69, "Slew =", &AnalysisArrays::stat_slew, true},
    {2, 4, 10, "SD   =", &AnalysisArrays::stat_sd, false},
    {2, 24, 29, "Min =", &AnalysisArrays::stat_min, false},
    {2, 43, 49, "Int  =", &AnalysisArrays::stat_intercept, false},
    {2, 63, 69, "Lab  =", &AnalysisArrays::stat_lability, true},
};

// Colours pack as foreground + 16 * background: file 1 gives 26, which is foreground 10 on
// background 1. The foreground f + 9 stays within its 16 values up to file 6; file 7 would carry
// into the background.
int file_attr(int f) { return f + 25; }

// File numbers count from 1 and index the arrays directly, so slot 0 of the vectors goes unused.
// This must come before any figure is stored, since the options screen empties the same arrays
// when it is left with End.
void dimension_results(AnalysisArrays& a, int n) {
  for (Array1<float>* v : {&a.stat_mean, &a.stat_sd, &a.stat_min, &a.stat_max, &a.stat_slope, &a.stat_intercept,
                           &a.stat_slew, &a.stat_lability})
    v->dim(0, n);
  a.pearson_matrix.dim(1, n, 1, n);
}

void show_working_panel(Program& p) {
  Console& con = p.con;
  p.graph.block_header_row = 2;
  show_block_header(p.con, p.settings, p.graph, p.store);
  con.draw_box(11, 11, 15, 69, 2, 79, 64);
  con.print_at(13, 32, 207, "* Calculating *");
  con.show_cursor(false);
}

// A file that holds none of the block keeps its zeros, and its notice is shown in their place.
void compute_file(Program& p, int f) {
  AnalysisArrays& a = p.analysis;
  const std::span<const float> x = sample_block(p.graph, p.store, f);
  if (x.empty()) return;
  const MeanSd m = block_mean_sd(x);
  const RowExtremes e = find_row_extremes(x);
  a.stat_mean(f) = static_cast<float>(m.mean);
  a.stat_sd(f) = static_cast<float>(m.sd);
  a.stat_min(f) = e.smallest;
  a.stat_max(f) = e.largest;
  // Slew and lability are computed whatever the step; show_file_rows decides whether they are
  // shown.
  a.stat_slew(f) = slew_rate(x);
  a.stat_lability(f) = lability(x);
  if (p.store.file_count > 1 && step_is_1(p.graph)) {
    // Only the diagonal and the entries right of it are filled: with three files (1,2), (1,3) and
    // (2,3). show_screen_2 reads the same half, so a reader that wants (j, i) has to swap the
    // indices.
    a.pearson_matrix(f, f) = 1;
    // Each pair over the points both files hold.
    for (int j = f + 1; j <= p.store.file_count; ++j) {
      const SharedBlock both = shared_block(p.graph, p.store, f, j);
      // A pair with no points in common keeps the value its entry had after dimensioning.
      if (!both.first.empty()) a.pearson_matrix(f, j) = pearson_r(both.first, both.second);
    }
  }
}

// Each file takes three rows: its name, then two rows of figures. With g = 3 file 1 has its name
// on row 6 and figures on rows 7 and 8, and file 2 starts on row 9.
void show_file_rows(Program& p, int f, int g) {
  Console& con = p.con;
  const int row = 3 * f + g;
  const std::string name = p.store.file_names(f) + ":";
  con.print_at(row, 2, file_attr(f), name);
  const int held = held_points(p.graph, p.store, f);
  if (held == 0) {
    con.print_at(row + 1, 4, 23, no_points_notice);
    return;
  }
  // A file shorter than the block: the points its figures are computed over.
  if (held < sample_block_points(p.graph))
    con.print_at(row, 3 + static_cast<int>(name.size()), 23, block_text_for(p.graph, p.settings.plot_offset, held));
  for (const Figure& fig : figures) {
    // The Slew and Lab places stay blank here, since those two figures need one plotted column per
    // point.
    if (fig.needs_step_1 && !step_is_1(p.graph)) continue;
    con.print_at(row + fig.row_offset, fig.label_col, 23, fig.label);
    print_number_at(con, row + fig.row_offset, fig.value_col, 30, 14, 1, value_picture,
                    number_text((p.analysis.*fig.values)(f)));
  }
}

void print_screen(Console& con, std::string& print_caption, const char* caption) {
  print_caption = caption;
  print_text_screen(con, print_caption);
}

// Screen 1's keys: with one file any key ends it; with several only End does.
void screen_1_keys(Console& con, KeyState& keys, std::string& print_caption, int file_count) {
  for (;;) {
    read_command_key(con, keys);
    // Enter leaves the previous key's code in place, so without the enter_pressed test Enter after
    // a print would print again.
    const bool print = !keys.enter_pressed && keys.key_code == print_key;
    if (print) print_screen(con, print_caption, "General Statistics Screen 1");
    // Tested after the print key, so with one file Alt P prints the screen and then ends it too.
    if (file_count == 1) return;
    if (!keys.enter_pressed && keys.extended_key && keys.key_code == scan::end) return;
  }
}

void show_screen_1(Program& p) {
  Console& con = p.con;
  const int files = p.store.file_count;
  rule_line(con, 1);
  con.print_at(1, 26, 14, " TRACEVUE General Statistics ");
  p.graph.block_header_row = 2;
  show_block_header(p.con, p.settings, p.graph, p.store);
  con.set_colour(7, 0);
  rule_line(con, 3);
  // Six files or more start one row higher. With six the box then runs from row 4 to row 23; a g
  // of 3 would take it to row 24, right above the prompts on row 25.
  const int g = files < 6 ? 3 : 2;
  con.draw_box(g + 2, 1, g + 3 * files + 3, 80, 32, 30, 30);
  for (int f = 1; f <= files; ++f) show_file_rows(p, f, g);
  con.flush_keys();
  if (files > 1) {
    con.print_at(25, 65, 10, "    End");
    con.print_at(25, 73, 7, "for More");
  } else {
    con.print_at(25, 65, 10, "   End");
    con.print_at(25, 72, 7, "to Return");
  }
}

void show_screen_2(Program& p) {
  Console& con = p.con;
  KeyState& keys = p.keys;
  const AnalysisArrays& a = p.analysis;
  const int files = p.store.file_count;
  con.draw_box(4, 1, 25, 80, 32, 7, 7);
  con.draw_box(8, 1, files + 11, 80, 32, 30, 30);
  con.print_at(8, 26, 14, " Pearson Correlations: r (" + unsigned_text(static_cast<float>(p.graph.block_length)) + ") ");
  for (int j = 1; j <= files; ++j) {
    const std::string& name = p.store.file_names(j);
    // Right-aligns the name over its column of numbers. The picture is 8 characters wide from
    // column 12 * j, so for file 1 it covers columns 12 to 19, and an 8-letter name starts at 12 *
    // 1 + 7 - 8 + 1 = 12.
    con.print_at(10, 12 * j + 7 - static_cast<int>(name.size()) + 1, file_attr(j), name);
  }
  // The first row under the box, whose bottom is on row files + 11. It moves down only when a note
  // is printed, so the notes stand together without gaps.
  int note_row = files + 12;
  for (int i = 1; i <= files; ++i) {
    con.print_at(i + 10, 1, file_attr(i), p.store.file_names(i));
    const int held = held_points(p.graph, p.store, i);
    if (held == 0) {
      con.print_at(i + 10, 13, 30, no_points_notice);
      continue;
    }
    for (int j = i; j <= files; ++j)
      if (held_points(p.graph, p.store, j) > 0)
        print_number_at(con, i + 10, 12 * j, 30, 14, 1, "+##.####", number_text(a.pearson_matrix(i, j)));
    // The pairs of a file shorter than the block are over the points both hold.
    if (held < sample_block_points(p.graph))
      con.print_at(note_row++, 2, 7, p.store.file_names(i) + ": r over the" + whole_text(held) + " Pts it holds");
  }
  end_to_return_prompt(con);
  for (;;) {
    read_command_key(con, keys);
    if (keys.enter_pressed) continue;
    if (keys.key_code == print_key) print_screen(con, p.print_caption, "General Statistics Screen 2");
    if (keys.extended_key && keys.key_code == scan::end) return;
  }
}

}  // namespace

void statistics_into(Program& p) {
  dimension_results(p.analysis, p.store.file_count);
  for (int f = 1; f <= p.store.file_count; ++f) {
    // A file without points has nothing to fit a line to, so its slope and intercept are left as
    // dimensioned.
    if (held_points(p.graph, p.store, f) == 0) continue;
    const LeastSquaresLine line = least_squares_line(sample_block(p.graph, p.store, f));
    p.analysis.stat_slope(f) = line.slope;
    p.analysis.stat_intercept(f) = line.intercept;
  }
  for (int f = 1; f <= p.store.file_count; ++f) compute_file(p, f);
}

Entry general_statistics(Program& p) {
  Console& con = p.con;
  show_working_panel(p);
  statistics_into(p);
  con.delay(1);
  con.set_colour(7, 0);
  con.clear_screen();
  show_screen_1(p);
  screen_1_keys(con, p.keys, p.print_caption, p.store.file_count);
  if (p.store.file_count > 1) show_screen_2(p);
  // Covers row 4 downwards, so the block header above stays on the screen for the options that
  // follow.
  con.draw_box(4, 1, 25, 80, 32, 7, 7);
  con.set_keyboard_flags(static_cast<uint8_t>(con.keyboard_flags() & ~num_lock_bit));
  return output_options(p);
}

}  // namespace tv
