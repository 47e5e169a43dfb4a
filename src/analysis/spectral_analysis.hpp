#pragma once
// Auto- and cross-spectral analysis of the sample block: the transform of each series, the
// periodogram quantities and their smoothing, the cross quantities, each listed as computed.
#include "analysis/analysis_screen.hpp"
#include "program/entries.hpp"

namespace tv {

struct Program;

// Entered from the Analysis Menu and the options screen; ends on the options screen, back at
// the Analysis Menu, or at its own start again after End during the computation.
Entry spectral_analysis(Program& p);

// The spectra of analysis_kind over first_series (and second_series) with the spectral settings,
// the done flag set; false when End stopped them. Quiet leaves out the listings and their pauses.
bool spectra_into(Program& p, Listing listing);

}  // namespace tv
