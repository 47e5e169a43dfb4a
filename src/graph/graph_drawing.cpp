#include "graph/graph_drawing.hpp"

#include "program/program.hpp"

namespace tv {

Entry restart_graph(Program&) { return Entry::menu_initialise; }
Entry draw_graph(Program&) { return Entry::menu_initialise; }

}  // namespace tv
