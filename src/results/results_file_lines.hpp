#pragma once
// The lines of each results file, written on an open output channel. Every line is one
// statement under the file error handler: a failing line is reported and writing goes on with
// the next one, so the file keeps what was written.
#include <functional>

#include "results/result_values.hpp"

namespace tv {

class DosFiles;

// An open output channel and where a line that fails is reported (the error screen, and the
// file error flag raised).
struct ResultsChannel {
  DosFiles& files;
  int channel;
  std::function<void(int error_number)> report;
};

// The three lines every results file starts with.
void write_common_lines(const ResultsChannel& out);

// .DAT: the sample block of loaded file f.
void write_sample_lines(const ResultsChannel& out, const ResultsSource& r, int f);
// .ACO and .CCO.
void write_autocorrelation_lines(const ResultsChannel& out, const ResultsSource& r);
void write_cross_correlation_lines(const ResultsChannel& out, const ResultsSource& r);
// .ASP of series slot 1 or 2, and the .CSP of a cross-spectral result.
void write_auto_spectrum_lines(const ResultsChannel& out, const ResultsSource& r, int slot);
void write_cross_spectrum_lines(const ResultsChannel& out, const ResultsSource& r);
// .MOM and .STA.
void write_moment_lines(const ResultsChannel& out, const ResultsSource& r);
void write_statistics_lines(const ResultsChannel& out, const ResultsSource& r);

}  // namespace tv
