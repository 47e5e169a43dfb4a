#include "program/graph_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_machine.hpp"

namespace tv {
namespace {

using test::TestMachine;

struct LayoutCase {
  int files, display_mode;
  std::vector<int> header_row, label_row, baseline_y;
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
    TestMachine m;
    Program& p = *m.p;
    p.store.file_count = c.files;
    p.settings.display_mode = c.display_mode;
    for (Array1<int>* a : {&p.store.header_row, &p.store.label_row, &p.store.baseline_y}) a->dim(0, 10);
    set_graph_layout(p);
    std::vector<int> header, label, base;
    for (int f = 1; f <= c.files; ++f) {
      header.push_back(p.store.header_row(f));
      label.push_back(p.store.label_row(f));
      base.push_back(p.store.baseline_y(f));
    }
    const std::string what = std::to_string(c.files) + " files, mode " + std::to_string(c.display_mode);
    EXPECT_EQ(header, c.header_row) << what;
    EXPECT_EQ(label, c.label_row) << what;
    EXPECT_EQ(base, c.baseline_y) << what;
    EXPECT_EQ(p.graph.graphics_screen, c.graphics_screen) << what;
    EXPECT_EQ(p.graph.frame_bottom_y, c.frame_bottom_y) << what;
    EXPECT_EQ(p.graph.plot_max_y, c.frame_bottom_y - 1) << what;
    EXPECT_EQ(p.graph.status_row, c.status_row) << what;
    EXPECT_EQ(p.graph.overlay_baseline_y, c.overlay_baseline_y) << what;
  }
}

TEST(GraphLayout, TickRowsOfEachModeGroup) {
  struct Ticks {
    int mode, first_row, last_row;
  };
  for (const Ticks t : {Ticks{0, 9, 179}, Ticks{2, 8, 328}, Ticks{3, 8, 458}}) {
    TestMachine m;
    Program& p = *m.p;
    p.store.file_count = 1;
    p.settings.display_mode = t.mode;
    for (Array1<int>* a : {&p.store.header_row, &p.store.label_row, &p.store.baseline_y}) a->dim(0, 10);
    set_graph_layout(p);
    EXPECT_EQ(10 * static_cast<int>(p.graph.tick_first) + p.graph.tick_base, t.first_row) << t.mode;
    EXPECT_EQ(10 * p.graph.tick_last + p.graph.tick_base, t.last_row) << t.mode;
  }
}

}  // namespace
}  // namespace tv
