#include "results/results_file.hpp"

#include "program/program.hpp"

namespace tv {
void write_results_file(Program& p) { (void)p; }
}  // namespace tv
