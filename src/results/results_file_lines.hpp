#pragma once
// The lines of each results file, written on an open output channel. Every line is one
// statement under the file error handler: a failing line is reported and writing goes on with
// the next one, so the file keeps what was written.
#include <string_view>

namespace tv {

struct Program;

// The three lines every results file starts with.
void write_common_lines(Program& p, int channel);

// .DAT: the sample block of loaded file f.
void write_sample_lines(Program& p, int channel, int f);
// .ACO and .CCO.
void write_autocorrelation_lines(Program& p, int channel);
void write_cross_correlation_lines(Program& p, int channel);
// .ASP of series slot 1 or 2, and the .CSP of a cross-spectral result.
void write_auto_spectrum_lines(Program& p, int channel, int slot);
void write_cross_spectrum_lines(Program& p, int channel);
// .MOM and .STA.
void write_moment_lines(Program& p, int channel);
void write_statistics_lines(Program& p, int channel);

}  // namespace tv
