#include "results/result_graph.hpp"

#include "program/program.hpp"

namespace tv {

void show_result_graph(Program& p) { (void)p; }

}  // namespace tv
