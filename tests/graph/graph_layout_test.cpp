/*
 * Checks the graph screen's row layout as computed from a file count and a display mode, then as
 * copied into the program's state. The first two tests call graph_layout directly and compare its
 * per-file rows and its frame values with fixed numbers. The last passes a layout through
 * store_graph_layout, which splits it between the series store (rows per file) and the graph state
 * (frame).
 */
#include "program/graph_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "program/program.hpp"

namespace tv {
namespace {

struct LayoutCase {
  int files, display_mode;
  // One entry per file, file 1 first, so each vector's length must equal files.
  std::vector<int> header_row, label_row, baseline_y;
  // In the table these follow the display mode alone: mode 3 gives 12, 462, 30 and 236 for one,
  // three or six files.
  int graphics_screen, frame_bottom_y, status_row, overlay_baseline_y;
};

TEST(GraphLayout, RowsFollowFileCountAndDisplayMode) {
  const LayoutCase cases[] = {
      {1, 0, {11}, {13}, {99}, 2, 190, 25, 99},
      {1, 1, {11}, {13}, {99}, 8, 190, 25, 99},
      {1, 3, {11}, {15}, {238}, 12, 462, 30, 236},
      {2, 2, {9, 15}, {9, 17}, {118, 238}, 9, 335, 25, 178},
      {3, 3, {7, 12, 17}, {8, 16, 24}, {128, 248, 368}, 12, 462, 30, 236},
      {4, 0, {5, 10, 15, 20}, {5, 10, 15, 20}, {39, 79, 119, 159}, 2, 190, 25, 99},
      {5, 2, {4, 8, 12, 16, 20}, {5, 9, 13, 17, 21}, {58, 118, 178, 238, 298}, 9, 335, 25, 178},
      {6, 0, {5, 8, 11, 14, 17, 20}, {5, 8, 12, 15, 19, 22}, {29, 59, 89, 119, 149, 179}, 2, 190, 25, 99},
      {6, 3, {5, 8, 11, 14, 17, 20}, {6, 10, 14, 18, 22, 26}, {68, 138, 208, 278, 348, 416}, 12, 462, 30, 236},
  };
  for (const LayoutCase& c : cases) {
    const GraphLayout l = graph_layout(c.files, c.display_mode);
    // Slot 0 is skipped because files count from 1; two files give slots 1 and 2.
    const auto rows = [&](const std::array<int, 11>& a) { return std::vector<int>(a.begin() + 1, a.begin() + 1 + l.files); };
    const std::string what = std::to_string(c.files) + " files, mode " + std::to_string(c.display_mode);
    // Stops the test on a wrong count, since rows() takes its length from l.files and more than 10
    // would read past the array.
    ASSERT_EQ(l.files, c.files) << what;
    EXPECT_EQ(rows(l.header_row), c.header_row) << what;
    EXPECT_EQ(rows(l.label_row), c.label_row) << what;
    EXPECT_EQ(rows(l.baseline_y), c.baseline_y) << what;
    EXPECT_EQ(l.frame.graphics_screen, c.graphics_screen) << what;
    EXPECT_EQ(l.frame.frame_bottom_y, c.frame_bottom_y) << what;
    EXPECT_EQ(l.frame.plot_max_y, c.frame_bottom_y - 1) << what;
    EXPECT_EQ(l.frame.status_row, c.status_row) << what;
    EXPECT_EQ(l.frame.overlay_baseline_y, c.overlay_baseline_y) << what;
  }
}

TEST(GraphLayout, TickRowsOfEachModeGroup) {
  struct Ticks {
    int mode, first_row, last_row;
  };
  for (const Ticks t : {Ticks{0, 9, 179}, Ticks{2, 8, 328}, Ticks{3, 8, 458}}) {
    const GraphLayout l = graph_layout(1, t.mode);
    // Only the sum is pinned, not its split: a base of -1 with first tick 1 gives row 9.
    EXPECT_EQ(10 * static_cast<int>(l.frame.tick_first) + l.frame.tick_base, t.first_row) << t.mode;
    EXPECT_EQ(10 * l.frame.tick_last + l.frame.tick_base, t.last_row) << t.mode;
  }
}

// The graph start keeps the rows of the files chosen and the frame values; slots past the
// file count keep what they held.
TEST(GraphLayout, StoringFillsTheChosenFilesSlotsAndTheFrame) {
  SeriesStore s;
  for (Array1<int>* a : {&s.header_row, &s.label_row, &s.baseline_y}) {
    // Slot 3 is the first past the two files stored below, so its -1 shows whether the copy goes
    // too far.
    a->dim(0, 10);
    (*a)(3) = -1;
  }
  GraphState g;
  store_graph_layout(graph_layout(2, 3), s, g);
  EXPECT_EQ((std::vector<int>{s.header_row(1), s.header_row(2), s.header_row(3)}), (std::vector<int>{9, 15, -1}));
  EXPECT_EQ((std::vector<int>{s.label_row(1), s.label_row(2), s.label_row(3)}), (std::vector<int>{10, 20, -1}));
  EXPECT_EQ((std::vector<int>{s.baseline_y(1), s.baseline_y(2), s.baseline_y(3)}), (std::vector<int>{158, 318, -1}));
  EXPECT_EQ(g.graphics_screen, 12);
  EXPECT_EQ(g.frame_bottom_y, 462);
  EXPECT_EQ(g.plot_max_y, 461);
  EXPECT_EQ(g.status_row, 30);
  EXPECT_EQ(g.overlay_baseline_y, 236);
  EXPECT_EQ(10 * static_cast<int>(g.tick_first) + g.tick_base, 8);
  EXPECT_EQ(10 * g.tick_last + g.tick_base, 458);
}

}  // namespace
}  // namespace tv
