#pragma once
// The topographic (moment) analysis of one series' sample block.
#include "program/entries.hpp"

namespace tv {

struct Program;

// Asks the number of moments, the domain and the pivot, computes and lists the moments into
// result_vector(1 .. moment_count), then the options screen; End while computing or listing
// goes back to the Analysis Menu.
Entry moment_analysis(Program& p);

}  // namespace tv
