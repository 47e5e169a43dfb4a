#pragma once
// The spectral result arrays dimensioned for a transform of fft_size points (its fft_size / 2 + 1
// frequencies and one more), all zeros, as an analysis leaves them before filling them in.
#include "program/program.hpp"

namespace tv::test {

inline void dim_spectral_arrays(AnalysisArrays& a, int fft_size) {
  const int top = fft_size / 2 + 1;
  a.fft_size = fft_size;
  for (Array2<float>* s : {&a.spectrum_real, &a.spectrum_imag}) s->dim(0, 2, 0, fft_size);
  for (Array2<float>* s : {&a.raw_power, &a.smoothed_power, &a.spectrum_phase}) s->dim(0, 2, 0, top);
  for (Array2<float>* s : {&a.co_spectrum, &a.quad_spectrum}) s->dim(0, 0, 0, top);
  for (Array1<float>* s : {&a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence, &a.cross_phase})
    s->dim(0, top);
}

}  // namespace tv::test
