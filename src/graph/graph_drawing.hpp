#pragma once
// The graph screen's drawing: the frame, the labels, the status line, reading and plotting every
// series, the automatic scaling, and the texts that describe the sample block.
#include <cstdint>
#include <string>

#include "graph/graph_text.hpp"
#include "program/entries.hpp"

namespace tv {

struct Program;
struct GraphState;
struct SeriesStore;
struct Settings;

// Resets the transforms and the sample block, switches to the graphics screen and draws the
// graph reading every file again (then the command loop).
Entry restart_graph(Program& p);
// Draws the whole graph screen, then hands over to the command loop; reads the files when
// reread > 0, else plots the stored values.
Entry draw_graph(Program& p);

// Whether plot_series sets the points of a series or clears them to the background.
enum class Pen { erase, draw };

// Draws or erases the points of file f from series_values, as absolute values or signed. A
// point off the scale marks the file's label row and has the frame drawn again.
void plot_series(Console& con, GraphState& g, const SeriesStore& s, const Settings& set, int f, Pen pen,
                 bool absolute);
// The same with the sign setting in force.
void plot_series(Console& con, GraphState& g, const SeriesStore& s, const Settings& set, int f, Pen pen);
// The N / Offset / Scale ... line on row status_row.
void show_status_line(Console& con, const Settings& set, const GraphState& g);
// Sets block_length and block_text from the sample block and the transforms.
void build_block_text(GraphState& g, int32_t plot_offset);
// The sample block line of a results screen at row block_header_row (0 means 1); sets
// block_length.
void show_block_header(Console& con, const Settings& set, GraphState& g, const SeriesStore& s);

// The block text of the points a result was computed over: build_block_text's, with that count
// and the last of those points when a file held fewer than the block.
std::string block_text_for(const GraphState& g, int32_t plot_offset, int points);
// The pixel column of point i (1-based) on the graph.
int point_column(const GraphState& g, int i);

}  // namespace tv
