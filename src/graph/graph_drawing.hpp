#pragma once
// The graph screen's drawing: the frame, the labels, the status line, reading and plotting every
// series, the automatic scaling, and the texts that describe the sample block.
#include "program/entries.hpp"

namespace tv {

struct Program;

// Resets the graph state and draws the graph reading every file again.
Entry restart_graph(Program& p);
// Draws the whole graph screen, then hands over to the command loop.
Entry draw_graph(Program& p);

}  // namespace tv
