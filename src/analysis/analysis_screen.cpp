/*
 * Holds the steps the analysis screens share: drawing the frame, counting the usable points, and
 * showing a notice when there are none. The choice between one series and two comes from the
 * analysis kind in AnalysisArrays, so that kind must be set before the count or the notice is
 * asked for.
 */
#include "analysis/analysis_screen.hpp"

#include <algorithm>

#include "console/keyboard.hpp"
#include "console/prompts.hpp"
#include "graph/graph_drawing.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

void analysis_frame(Console& con, const Settings& set, GraphState& g, const SeriesStore& s, int title_col,
                    std::string_view title) {
  con.set_colour(7, 0);
  con.clear_screen();
  rule_line(con, 1);
  con.print_at(1, title_col, 14, title);
  g.block_header_row = 2;
  show_block_header(con, set, g, s);
  con.set_colour(7, 0);
  rule_line(con, 3);
}

namespace {

// known_kind is tested first, so kind_row is not asked about an unknown kind, which counts as a
// one-series analysis.
bool two_series(const AnalysisArrays& a) {
  const AnalysisKind k = a.analysis_kind;
  return known_kind(k) && kind_row(k).series == 2;
}

}  // namespace

int points_to_analyse(const Program& p) {
  const AnalysisArrays& a = p.analysis;
  const int first = held_points(p.graph, p.store, a.first_series);
  // With 500 points held by the first series and 300 by the second, a two-series analysis works on
  // 300.
  return two_series(a) ? std::min(first, held_points(p.graph, p.store, a.second_series)) : first;
}

std::optional<Entry> no_points_notice_screen(Console& con, const AnalysisArrays& a, const SeriesStore& s, int points) {
  if (points > 0) return std::nullopt;
  con.show_cursor(false);
  con.draw_box(9, 10, 15, 70, 2, 79, 64);
  if (two_series(a))
    pair_heading(con, 9, s.file_names(a.first_series), s.file_names(a.second_series));
  else
    centre_text(con, 9, 10, s.file_names(a.first_series));
  centre_text(con, 12, 79, no_points_notice);
  alert_tone(con);
  wait_any_key(con);
  return Entry::analysis_menu;
}

bool end_pressed(Console& con) { return con.read_key() == extended_key(scan::end); }

void wait_ticks(Console& con, int32_t n) {
  // The console's wait ends across midnight too, where a bare difference of readings would not.
  if (n > 0) con.wait_ticks(n);
}

Entry analysis_entry(AnalysisKind analysis_kind) {
  // The guard sends an unknown kind to the menu instead of looking it up.
  return known_kind(analysis_kind) ? kind_row(analysis_kind).entry : Entry::analysis_menu;
}

}  // namespace tv
