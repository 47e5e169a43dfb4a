#pragma once
// The auto- and cross-correlation screens: the correlogram of the sample block, each
// coefficient shown as it is computed, stopped by End.
#include "program/entries.hpp"

namespace tv {

struct Program;

// Lags 0 .. N of first_series into result_vector(0 .. N + 1).
Entry autocorrelation(Program& p);
// Lags -(N \ 2) .. N \ 2 of first_series against second_series into result_vector.
Entry cross_correlation(Program& p);

}  // namespace tv
