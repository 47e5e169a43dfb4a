#include "shell/graph_exits.hpp"

#include "program/program.hpp"
#include "series/directory_routine.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {
constexpr int graph_help_page = 2;
}  // namespace

Entry graph_help(Program& p) {
  Console& con = p.con;
  p.graph.frame_drawn = false;
  con.set_text_mode();
  con.set_marker(graph_active_marker, 0);
  p.menu.help_page = graph_help_page;
  help_screens(p.con, p.keys, p.menu.help_page, p.store.graph_requested, p.print_caption);
  con.set_graphics_mode(p.settings.display_mode);
  return Entry::draw_graph;
}

Entry graph_directory(Program& p) {
  Console& con = p.con;
  con.set_text_mode();
  directory_routine(p);
  if (p.store.file_count > 0 && p.store.graph_requested) return Entry::graph_start;
  con.set_marker(graph_active_marker, 0);
  return Entry::menu_initialise;
}

}  // namespace tv
