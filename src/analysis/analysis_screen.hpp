#pragma once
// What every analysis screen shares: its frame, the sample block it works on, the stop check
// of long computations, the short pause and the entry of each analysis kind.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "program/analysis_kind.hpp"
#include "program/entries.hpp"

namespace tv {

class Console;
struct Program;
struct AnalysisArrays;
struct SeriesStore;
struct Settings;
struct GraphState;

// Whether a computation lists its values on the working panel as they come, with the pauses
// that let them be read, or computes them only.
enum class Listing { shown, quiet };

// Colour 7 on 0, the screen cleared; the title on a rule line at row 1, the sample-block line at
// row 2 and the rule of row 3.
void analysis_frame(Console& con, const Settings& set, GraphState& g, const SeriesStore& s, int title_col,
                    std::string_view title);

// The points of the sample block an analysis of the chosen series works on: those
// first_series holds, or, for the two-series kinds, those both series hold.
int points_to_analyse(const Program& p);

// In place of the results when the chosen series hold none of the sample block: the notice on
// the working panel, and after a key the Analysis Menu. Nothing when there are points (the
// count points_to_analyse gives).
std::optional<Entry> no_points_notice_screen(Console& con, const AnalysisArrays& a, const SeriesStore& s, int points);

// A poll inside work: one waiting key is taken, and only End counts.
bool end_pressed(Console& con);

// A pause of n timer ticks.
void wait_ticks(Console& con, int32_t n);

// The analysis routine of a kind, entered again after a results screen; the menu for the others.
Entry analysis_entry(AnalysisKind analysis_kind);

}  // namespace tv
