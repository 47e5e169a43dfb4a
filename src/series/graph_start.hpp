#pragma once
#include <string>

#include "program/entries.hpp"
namespace tv {
struct TableSeries;
// Shows the title lines of the chosen files, then starts the graph.
Entry graph_start(Program& p);
// Where a table column comes from, with its counts: "CO2.CSV column 2 of 3, 12 values, 2 missing".
std::string column_source_text(const TableSeries& t);
}  // namespace tv
