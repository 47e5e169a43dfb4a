#pragma once
#include "program/entries.hpp"

namespace tv {
struct Program;
// The results writer: asks for the file name or prefix and the drive, then writes the current
// results (p.analysis.analysis_kind) as text files and returns to its caller.
void write_results_file(Program& p);

// The graph screen's Alt W: the sample block of every loaded file to disk, then the graph run
// starts again.
Entry write_sample_block(Program& p);
}  // namespace tv
