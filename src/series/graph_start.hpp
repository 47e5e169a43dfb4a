#pragma once
#include "program/entries.hpp"
namespace tv {
// Shows the title lines of the chosen files, then starts the graph.
Entry graph_start(Program& p);
}  // namespace tv
