#pragma once
// The CSV beside each results file (NAME.EXT.csv): one header row of plain column names, one row
// per index with the columns of all the text file's tables side by side, an empty field where
// the text file leaves one or where a test has no value, numbers as the shortest text that reads
// back to the same single-precision value. The rows come without line ends: the writer ends
// them in CR LF, as every line of the program's files.
#include <string>
#include <vector>

#include "program/analysis_kind.hpp"

namespace tv {

struct ResultsSource;

// The CSV of results file j of the kind (j as the writer numbers the files: the loaded file for
// the block values, the series slot for the spectra).
std::vector<std::string> results_csv(const ResultsSource& r, AnalysisKind kind, int j);
// The CSV of the cross spectrum file (.CSP).
std::vector<std::string> cross_spectrum_csv(const ResultsSource& r);

// The shortest text that reads back to v as a float, into out, which holds csv_number_room
// bytes; the length written, 0 (an empty field) for NaN.
constexpr size_t csv_number_room = 32;
size_t csv_number_to(char* out, float v);

}  // namespace tv
