#pragma once
// The kinds of results an analysis leaves, and one row per kind of what the screens key on:
// its name, the screens that present it, its results file and where control goes after them.
// The underlying numbers are the ones the saved states and the tests know the kinds by.
#include <array>
#include <cstddef>

#include "program/entries.hpp"

namespace tv {

enum class AnalysisKind {
  block_values = 0,
  autocorrelation = 1,
  cross_correlation = 2,
  auto_spectra = 3,
  cross_spectra = 4,
  moments = 5,
  statistics = 6,
};

// How the results table lays a kind out: none (a screen of its own or no table), value columns
// of 20 rows one group after another, or the spectral sub-tables.
enum class TableLayout { none, grouped, spectral };

// The results file(s) of a kind.
struct ResultsFileKind {
  const char* extension;
  const char* title;          // the heading of the file screen
  bool prefix;                // a prefix of 1-7 characters, numbered per file
  bool first_series_default;  // the name starts as the first series' name
};

struct AnalysisKindRow {
  AnalysisKind kind;
  int series;                // the series an analysis of the kind is computed from: 1 or 2
  const char* name;          // in "Select ... for <name> Analysis"; "" when no series is chosen
  bool offers_help;          // H on the series choice shows the help screens
  Entry entry;               // entered again after a results screen
  // The Analysis Output Options screen: the word of its lines and their column; nullptr for the
  // block values, which the Analysis Menu presents itself.
  const char* result_word;
  int result_word_col;
  TableLayout table;
  const char* table_caption;  // the screen's name on a printout of the table
  bool graphed;               // has a result graph
  ResultsFileKind file;
};

inline constexpr std::array<AnalysisKindRow, 7> analysis_kinds{{
    {AnalysisKind::block_values, 1, "", false, Entry::analysis_menu, nullptr, 0, TableLayout::grouped,
     "Raw Data Values Screen", false,
     {".DAT", " Write the Sample Block Selected with the Cursor Window to Disk ", true, false}},
    {AnalysisKind::autocorrelation, 1, "Auto Correlation", true, Entry::autocorrelation, "Correlations", 23,
     TableLayout::grouped, "Auto Correlation Results Screen", true,
     {".ACO", " Write the Autocorrelations for the selected Sample Block to Disk ", false, true}},
    {AnalysisKind::cross_correlation, 2, "Cross Correlation", true, Entry::cross_correlation, "Correlations", 23,
     TableLayout::grouped, "Cross Correlation Results Screen", true,
     {".CCO", " Write the Cross-Correlations for the selected Sample Block to Disk ", false, false}},
    {AnalysisKind::auto_spectra, 1, "Auto Spectral", false, Entry::spectral_analysis, "Spectra", 26,
     TableLayout::spectral, "Auto Spectrum Results Screen", true,
     {".ASP", " Write the Auto-Spectra for the selected Sample Block to Disk ", false, true}},
    {AnalysisKind::cross_spectra, 2, "Cross Spectral", false, Entry::spectral_analysis, "Spectra", 26,
     TableLayout::spectral, "Cross Spectrum Results Screen", true,
     {".ASP", " Write the Cross-Spectra for the selected two Sample Blocks to Disk ", true, false}},
    {AnalysisKind::moments, 1, "Topographic (Moments)", true, Entry::moment_analysis, "Moments", 26,
     TableLayout::grouped, "Topographic (Moments) Results Screen", false,
     {".MOM", " Write the Moments for the selected Sample Block to Disk ", false, true}},
    {AnalysisKind::statistics, 1, "", false, Entry::analysis_menu, "Statistics", 25, TableLayout::none, "", false,
     {".STA", "Write the General Statistics for the selected Sample Block to Disk ", false, false}},
}};

constexpr size_t kind_index(AnalysisKind k) { return static_cast<size_t>(k); }

// A kind the row table holds; a stored value outside it is none.
constexpr bool known_kind(AnalysisKind k) { return kind_index(k) < analysis_kinds.size(); }

constexpr const AnalysisKindRow& kind_row(AnalysisKind k) { return analysis_kinds[kind_index(k)]; }

constexpr bool rows_in_kind_order() {
  for (size_t i = 0; i < analysis_kinds.size(); ++i)
    if (kind_index(analysis_kinds[i].kind) != i) return false;
  return true;
}
static_assert(rows_in_kind_order(), "analysis_kinds holds one row per kind, in the order of their numbers");

}  // namespace tv
