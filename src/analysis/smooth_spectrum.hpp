#pragma once
// One pass of a spectral smoothing window over a spectrum, with the window's weights shown on
// the screen while it runs.
#include "console/bounded_array.hpp"

namespace tv {

class Console;

// Which spectrum a pass smooths; the quadrature spectrum is also extended oddly.
enum SpectrumLabel { auto_spectrum_1 = 1, auto_spectrum_2 = 2, co_spectrum_label = 3, quad_spectrum_label = 4 };

// Smooths elements 0 .. h_top of row slot of spectrum in place with the window of window_kind
// (1 .. 6; any other kind leaves the spectrum alone) and window_span, after showing the weight
// pyramid and the "Applying Spectral Window" panel with the label.
void smooth_spectrum(Console& con, int window_kind, int window_span, int h_top, int slot, Array2<float>& spectrum,
                     int label);

}  // namespace tv
