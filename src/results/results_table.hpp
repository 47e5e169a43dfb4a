#pragma once

namespace tv {
struct Program;
// The numbers behind the current analysis (p.analysis.analysis_kind, of the kinds with a table
// layout) as paged tables on the text screen; returns when the user leaves. Reads the results
// and the series store, changes only the screen and print_caption.
void show_results_table(Program& p);
}  // namespace tv
