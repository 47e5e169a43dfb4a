#pragma once
#include <string>

#include "program/entries.hpp"

namespace tv {
struct Program;
// The results writer: asks for the file name or prefix and the drive, then writes the current
// results (p.analysis.analysis_kind) as text files and returns to its caller.
void write_results_file(Program& p);

// The same files of the current results under name on the data drive, without a question:
// each replaces its old file only once it is written whole, and a failure leaves no part of it.
// A failure is thrown (a report the file error handler shows waits for a key first).
struct ResultsFormats {
  bool text = true;
  bool csv = false;  // NAME.EXT.csv beside each text file
};
void write_results_files(Program& p, const std::string& name, ResultsFormats formats = {});
// The graph screen's Alt W: the sample block of every loaded file to disk, then the graph run
// starts again.
Entry write_sample_block(Program& p);
}  // namespace tv
