#pragma once
// The graph screen's four value prompts (offset, scale, highlight bound, number of points), each
// typed into a field in a frame over the graph; the area behind the frame is put back after.
namespace tv {

struct Program;

// Each returns whether a new value was taken (Enter on an empty field keeps the old one).
bool ask_offset(Program& p);
bool ask_scale(Program& p);
bool ask_bound(Program& p);
bool ask_points(Program& p);

}  // namespace tv
