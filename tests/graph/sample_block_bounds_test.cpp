// A file's sample block as the transforms and analyses get it: never beyond the points held,
// and empty (not a fault) when there is nothing to give.
#include <gtest/gtest.h>

#include <ostream>

#include "graph/graph_drawing.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv {
namespace {

struct BlockCase {
  const char* name;
  int held;  // points series_values holds (and the file read)
  int window_start, window_end;
  int first;  // the span's first point
  size_t length;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class SampleBlockBounds : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SampleBlockBounds, KeepsWithinThePointsHeld) {
  const BlockCase& c = GetParam();
  test::TestMachine m;
  Program& p = *m.p;
  p.settings.points_n = 512;
  p.store.file_count = 1;
  p.store.series_values.dim(1, 1, 1, c.held);
  p.store.points_read.dim(1, 1);
  p.store.points_read(1) = c.held;
  p.graph.last_read_max = p.graph.last_read_min = c.held;
  p.graph.window_start = c.window_start;
  p.graph.window_end = c.window_end;
  const std::span<float> block = sample_block(p, 1);
  ASSERT_EQ(block.size(), c.length);
  if (c.length > 0) {
    EXPECT_EQ(block.data(), &p.store.series_values(1, c.first));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleBlockBounds,
                         ::testing::Values(BlockCase{"within", 512, 10, 20, 10, 11},
                                           BlockCase{"past_the_points_held", 256, 1, 512, 1, 256},
                                           BlockCase{"past_n", 512, 100, 640, 100, 413},
                                           BlockCase{"start_after_end", 512, 300, 200, 0, 0},
                                           BlockCase{"nothing_held", 0, 1, 512, 0, 0}),
                         test::CaseName{});

}  // namespace
}  // namespace tv
