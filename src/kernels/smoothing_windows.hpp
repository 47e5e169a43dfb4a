#pragma once
// The spectral smoothing windows: their normalised weights and one smoothing pass.
#include <span>
#include <string_view>
#include <vector>

namespace tv {

// The window names by window_kind 1 .. 7 ("" outside).
std::string_view window_name(int window_kind);

// Normalised weights w(0) .. w(h) of a window of kind 1 .. 6 and span 2h + 1 (h = span \ 2);
// w(-l) = w(l) and the 2h + 1 weights add up to 1. Empty for other kinds. A span below 3 is the
// single weight 1. The weights and their sum are formed in double, each stored single.
std::vector<float> window_weights(int window_kind, int window_span);

// One pass over x(0 .. H): the spectrum extended by span mirror images at both ends (negated
// for the quadrature spectrum, whose element 0 counts as 0; element 0 of the others counts as
// x(1)), then y(k) = sum over l = -h .. h of E(k + l) w(|l|), summed in double and stored single.
void smooth_pass(std::span<float> x, std::span<const float> weights, int window_span, bool quadrature);

}  // namespace tv
