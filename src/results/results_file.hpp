#pragma once

namespace tv {
struct Program;
// The results writer: asks for the file name or prefix and the drive, then writes the current
// results (p.analysis.analysis_kind) as text files and returns to its caller.
void write_results_file(Program& p);
}  // namespace tv
