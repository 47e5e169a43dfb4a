#include "analysis/analysis_screen.hpp"

#include <algorithm>

#include "console/keyboard.hpp"
#include "graph/graph_drawing.hpp"
#include "program/program.hpp"

namespace tv {

void analysis_frame(Program& p, int title_col, std::string_view title) {
  Console& con = p.con;
  con.set_colour(7, 0);
  con.clear_screen();
  rule_line(con, 1);
  con.print_at(1, title_col, 14, title);
  p.graph.block_header_row = 2;
  show_block_header(p);
  con.set_colour(7, 0);
  rule_line(con, 3);
}

bool end_pressed(Program& p) { return p.con.read_key() == extended_key(scan::end); }

void wait_ticks(Program& p, int32_t n) {
  // The console's wait ends across midnight too, where a bare difference of readings would not.
  if (n > 0) p.con.wait_ticks(n);
}

Entry analysis_entry(int analysis_kind) {
  switch (analysis_kind) {
    case kind::autocorrelation: return Entry::autocorrelation;
    case kind::cross_correlation: return Entry::cross_correlation;
    case kind::auto_spectra:
    case kind::cross_spectra: return Entry::spectral_analysis;
    case kind::moments: return Entry::moment_analysis;
    default: return Entry::analysis_menu;
  }
}

}  // namespace tv
