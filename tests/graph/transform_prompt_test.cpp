// The prompt of a block transform is drawn over the graph and the picture behind it is put back
// where it was once the transform is chosen.
#include <gtest/gtest.h>

#include <ostream>

#include "graph/graph_screen_fixture.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

struct PromptCase {
  const char* name;
  const char* keys;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class TransformPrompt : public ::testing::TestWithParam<PromptCase> {};

// A block of zeros: mean detrending and tapering leave its values, and so its picture, as they
// were, so every pixel of the plotting area must be as before.
TEST_P(TransformPrompt, PutsThePictureBehindItBack) {
  test::GraphScreen s(GetParam().keys);
  s.graph(512, {test::points(512, [](int) { return 0; })});
  s.p.con.gfx().draw_line(100, 60, 620, 140, 3);  // something under the prompt that a shift would show
  const auto before = s.pixels();
  s.keys();
  const auto after = s.pixels();
  for (int y = 8; y < s.p.graph.plot_max_y; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(after[static_cast<size_t>(y * 640 + x)], before[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformPrompt,
                         ::testing::Values(PromptCase{"detrend", "{Alt+D}M"}, PromptCase{"taper", "{Alt+T}5"}),
                         test::CaseName{});

}  // namespace
}  // namespace tv
