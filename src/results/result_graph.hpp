#pragma once
// The result graphs: correlograms and the ring of spectral graphs as vertical bars on the
// graphics screen, with a cursor read-out and the log and normalise transforms.

namespace tv {

struct Program;

// Draws the graph of a graphed analysis_kind (correlations, spectra) and runs its keys until End, which leaves with the
// text screen restored. Reads the results and never changes them.
void show_result_graph(Program& p);

}  // namespace tv
