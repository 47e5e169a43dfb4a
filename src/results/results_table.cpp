#include "results/results_table.hpp"

#include "program/program.hpp"

namespace tv {
void show_results_table(Program&) {}
}  // namespace tv
