#include "graph/graph_drawing.hpp"

#include "program/program.hpp"

namespace tv {

Entry restart_graph(Program& p) {
  p.graph.transforms = {};
  p.graph.window_start = 1;
  p.graph.window_end = 640;
  p.graph.reread = 1;
  return Entry::draw_graph;
}
Entry draw_graph(Program&) { return Entry::graph_command_loop; }
void plot_series(Program&, int) {}
void show_status_line(Program&) {}
void build_block_text(Program&) {}
void show_block_header(Program&) {}
void set_graph_text_colour(Program& p, int c) { set_graph_text_colour(p.con, c); }
void clamp_sample_block(Program&) {}
int point_column(const Program&, int) { return 105; }

}  // namespace tv
