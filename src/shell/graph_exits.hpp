#pragma once
// Where the graph screen hands over to screens of other folders, which it cannot call itself.
#include "program/entries.hpp"

namespace tv {

// The help screens from their graph page, then the graph drawn again.
Entry graph_help(Program& p);
// The directory routine; the chosen files are graphed, or without a choice the menu starts again.
Entry graph_directory(Program& p);

}  // namespace tv
