// A file's sample block as the transforms and analyses get it: never beyond the points held,
// and empty (not a fault) when there is nothing to give.
#include <gtest/gtest.h>

#include <ostream>

#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "support/named_case.hpp"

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
  ProgramState p;
  p.settings.points_n = 512;
  p.store.file_count = 1;
  p.store.series_values.dim(1, 1, 1, c.held);
  p.store.points_read.dim(1, 1);
  p.store.points_read(1) = c.held;
  p.graph.last_read_max = p.graph.last_read_min = c.held;
  p.graph.window_start = c.window_start;
  p.graph.window_end = c.window_end;
  const std::span<float> block = sample_block(p.graph, p.store, 1);
  ASSERT_EQ(block.size(), c.length);
  if (c.length > 0) {
    EXPECT_EQ(block.data(), &p.store.series_values(1, c.first));
  }
}

// The analyses read the block many times over; only the steps that change the window move it.
TEST(SampleBlock, ReadingItChangesNothing) {
  ProgramState p;
  p.settings.points_n = 512;
  p.store.file_count = 2;
  p.store.series_values.dim(1, 2, 1, 256);
  p.graph.window_start = 0;
  p.graph.window_end = 640;
  p.graph.block_length = 7;
  EXPECT_EQ(sample_block(p.graph, p.store, 1).size(), 256u);
  EXPECT_EQ(shared_block(p.graph, p.store, 1, 2).second.size(), 256u);
  EXPECT_EQ(p.graph.window_start, 0);
  EXPECT_EQ(p.graph.window_end, 640);
  EXPECT_EQ(p.graph.block_length, 7);
  clamp_sample_block(p.graph, p.settings);
  EXPECT_EQ(p.graph.window_start, 1);
  EXPECT_EQ(p.graph.window_end, 512);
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
