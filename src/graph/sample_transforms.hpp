#pragma once
// The graph screen's sample-block transforms: each file of the block erased, changed in place
// and drawn again, with its flag and status-line mark. The command loop checks each one's
// conditions before calling it.
#include "kernels/block_statistics.hpp"

namespace tv {

class Console;
struct AnalysisArrays;
struct GraphState;
struct SeriesStore;
struct Settings;

void log_transform(Console& con, const Settings& set, GraphState& g, SeriesStore& s);  // Alt X
void hanning(Console& con, const Settings& set, GraphState& g, SeriesStore& s);  // Alt H, after the pass was counted
void detrend(Console& con, const Settings& set, GraphState& g, SeriesStore& s);  // Alt D: (L)in (M)n (P)reWh
void taper(Console& con, const Settings& set, GraphState& g, SeriesStore& s);    // Alt T: % Taper (1..0)
void z_scores(Console& con, const Settings& set, GraphState& g, SeriesStore& s, AnalysisArrays& a);  // Alt Z

// stat_mean and stat_sd re-dimensioned to 0 .. f and set, single, for file f over the block;
// returned in double for the standardisation and the moments' pivot.
MeanSd series_mean_sd(AnalysisArrays& a, const GraphState& g, const SeriesStore& s, int f);

}  // namespace tv
