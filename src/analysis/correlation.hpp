#pragma once
// The auto- and cross-correlation screens: the correlogram of the sample block, each
// coefficient shown as it is computed, stopped by End.
#include <functional>
#include <span>

#include "program/entries.hpp"

namespace tv {

struct Program;
struct AnalysisArrays;

// What a screen does while the coefficients are computed: stopped() is asked before each lag,
// show() gets each coefficient. Empty: computed without a screen.
struct LagShown {
  std::function<bool()> stopped;
  std::function<void(int lag, float r)> show;
  explicit operator bool() const { return static_cast<bool>(show); }
};

// The coefficients of lags 0 .. N of x into result_vector(0 .. N + 1) and acf_done set; false
// when stopped.
bool autocorrelation_into(AnalysisArrays& a, std::span<const float> x, const LagShown& shown = {});
// Lags -(N \ 2) .. N \ 2 of x1 against x2 into result_vector and ccf_done set; false when stopped.
bool cross_correlation_into(AnalysisArrays& a, std::span<const float> x1, std::span<const float> x2,
                            const LagShown& shown = {});

// Lags 0 .. N of first_series into result_vector(0 .. N + 1).
Entry autocorrelation(Program& p);
// Lags -(N \ 2) .. N \ 2 of first_series against second_series into result_vector.
Entry cross_correlation(Program& p);

}  // namespace tv
