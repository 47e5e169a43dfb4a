#pragma once
// The Analysis Output Options screen every analysis ends on.
#include "program/entries.hpp"

namespace tv {

struct Program;
struct AnalysisArrays;

// Offers showing, graphing and writing the results of analysis_kind. After one of them the
// analysis of the kind is entered again (which, its result flag set, comes straight back
// here); the statistics go back to the Analysis Menu instead. End releases the results and goes
// to the Analysis Menu.
Entry output_options(Program& p);

// The result arrays of the analyses emptied.
void release_results(AnalysisArrays& a);

}  // namespace tv
