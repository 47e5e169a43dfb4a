#pragma once
// The sample block: the window of points the transforms, the analyses and the results work on,
// and what of it each file holds. Reading it changes nothing; the window is kept within the
// points shown by clamp_sample_block, where the window changes.
#include <span>

namespace tv {

struct GraphState;
struct SeriesStore;
struct Settings;

// N as the whole number of points the graph shows.
int points_shown(const Settings& set);
// The sample block kept within the points shown (1 .. N).
void clamp_sample_block(GraphState& g, const Settings& set);
// The sample block's length from its bounds (0 when it ends before it starts); a count below it
// is of a file shorter than it.
int sample_block_points(const GraphState& g);
// The last point file f holds on this page (0 when it holds none).
int last_held_point(const GraphState& g, const SeriesStore& s, int f);
// The points of the sample block file f holds: a file shorter than the block holds it only up
// to its last point read, and one that ended before the block holds none.
int held_points(const GraphState& g, const SeriesStore& s, int f);
// File f's points of the sample block that it holds; empty when it holds none.
std::span<float> sample_block(const GraphState& g, SeriesStore& s, int f);
std::span<const float> sample_block(const GraphState& g, const SeriesStore& s, int f);
// The points of the sample block both files hold, from each: what a cross analysis pairs.
struct SharedBlock {
  std::span<float> first, second;
};
SharedBlock shared_block(const GraphState& g, SeriesStore& s, int f, int h);
// Said in place of the results of a file that holds none of the sample block.
inline constexpr const char* no_points_notice = "* No Data Points in the Sample Block *";

}  // namespace tv
