// The vertical cursor's colour: white on a colour screen (the two-colour screen's is its one
// colour, checked with the cursor's movements).
#include <gtest/gtest.h>

#include <set>

#include "graph/graph_screen_fixture.hpp"

namespace tv {
namespace {

TEST(CursorColour, WhiteOnAColourScreen) {
  test::GraphScreen s("{Right}", 3);
  s.graph(512, {test::points(512, [](int) { return 0; })});
  s.keys();
  std::set<int> colours;
  for (int y = 0; y < s.p.graph.plot_max_y; ++y)
    if (y != test::one_file_mode_3.baseline_y && s.pixel(105, y) != 0) colours.insert(s.pixel(105, y));
  EXPECT_EQ(colours, std::set<int>{15});
}

}  // namespace
}  // namespace tv
