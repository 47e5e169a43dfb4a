#pragma once
// The general statistics of the sample block of every loaded file, and the Pearson
// correlations among them.
#include "program/entries.hpp"

namespace tv {

struct Program;

// Computes and shows Screen 1 (per file) and, with several files, Screen 2 (the correlations);
// then the options screen.
Entry general_statistics(Program& p);

// The figures of every loaded file's block and the correlations among them, without a screen.
void statistics_into(Program& p);

}  // namespace tv
