#pragma once
// The series selection box of the analyses that need one or two of several loaded files.
#include <optional>

#include "program/entries.hpp"

namespace tv {

struct Program;

// Asks for one series (two for the cross analyses, the two-series kinds) in a box over the
// analysis screen. Returns nothing once first_series (and second_series) are set; otherwise
// where control goes instead: the Analysis Menu (End) or, after the help screens from help_page
// (H, offered by the correlations and the moments), the calling analysis from its start.
std::optional<Entry> select_series(Program& p);

}  // namespace tv
