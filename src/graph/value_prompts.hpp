#pragma once
// The graph screen's four value prompts (offset, scale, highlight bound, number of points), each
// typed into a field in a frame over the graph; the area behind the frame is put back after.
namespace tv {

class Console;
struct GraphState;
struct SeriesStore;
struct Settings;

// Each returns whether a new value was taken (Enter on an empty field keeps the old one).
bool ask_offset(Console& con, Settings& set, const GraphState& g);
bool ask_scale(Console& con, Settings& set, const GraphState& g);
bool ask_bound(Console& con, Settings& set, const GraphState& g);
// A new N also makes the value matrix anew for it.
bool ask_points(Console& con, Settings& set, const GraphState& g, SeriesStore& s);

}  // namespace tv
