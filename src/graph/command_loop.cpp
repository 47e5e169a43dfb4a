#include "graph/command_loop.hpp"

#include "program/program.hpp"

namespace tv {

Entry graph_command_loop(Program&) { return Entry::menu_initialise; }

}  // namespace tv
