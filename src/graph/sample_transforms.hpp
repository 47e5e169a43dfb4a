#pragma once
// The graph screen's sample-block transforms: each file of the block erased, changed in place
// and drawn again, with its flag and status-line mark. The command loop checks each one's
// conditions before calling it.
#include "kernels/block_statistics.hpp"

namespace tv {

struct Program;

void log_transform(Program& p);  // Alt X
void hanning(Program& p);        // Alt H, after the command loop counted the pass
void detrend(Program& p);        // Alt D: (L)in (M)n (P)reWh
void taper(Program& p);          // Alt T: % Taper (1..0)
void z_scores(Program& p);       // Alt Z

// stat_mean and stat_sd re-dimensioned to 0 .. f and set, single, for file f over the block;
// returned in double for the standardisation and the moments' pivot.
MeanSd series_mean_sd(Program& p, int f);

}  // namespace tv
