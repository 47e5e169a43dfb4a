// Scaling only what changed: the rows a change of a few screen lines reaches, computed as the whole
// frame would be, and nothing else touched.
#include "platform/shown_frame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sharp_scale.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

struct BandCase {
  const char* name;
  int dst_w, dst_h;
  int changed_first, changed_end;  // source rows of 400
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class ScaleRows : public testing::TestWithParam<BandCase> {};

std::vector<uint32_t> pattern(int w, int h, uint32_t salt) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = ((i * 2654435761u + salt) >> 7) % 3 == 0 ? 0xFFFF55 : 0x0000AA;
  return px;
}

TEST_P(ScaleRows, MatchTheWholeFrameAndLeaveTheRestAlone) {
  const BandCase& c = GetParam();
  const std::vector<uint32_t> before = pattern(640, 400, 1);
  std::vector<uint32_t> after = before;
  const std::vector<uint32_t> changed = pattern(640, 400, 2);
  for (int y = c.changed_first; y < c.changed_end; ++y)
    for (int x = 0; x < 640; ++x) after[static_cast<size_t>(y * 640 + x)] = changed[static_cast<size_t>(y * 640 + x)];
  const std::vector<uint32_t> want = sharp_scale(after, 640, 400, c.dst_w, c.dst_h);
  std::vector<uint32_t> got = sharp_scale(before, 640, 400, c.dst_w, c.dst_h);
  std::vector<uint32_t> marked = got;
  int first = -1, end = -1;
  sharp_scale_rows(after.data(), 640, 400, got.data(), c.dst_w, c.dst_h, c.changed_first, c.changed_end, first, end);
  EXPECT_EQ(got, want);
  // Every row that differs is in the band, and the band is no wider than the change's reach.
  const double scale = static_cast<double>(c.dst_h) / 400;
  EXPECT_LE(first, static_cast<int>(c.changed_first * scale));
  EXPECT_GE(end, static_cast<int>(c.changed_end * scale));
  EXPECT_LE(end - first, static_cast<int>((c.changed_end - c.changed_first + 2) * scale) + 2);
  std::vector<uint32_t> outside = got;
  for (int y = first; y < end; ++y)
    for (int x = 0; x < c.dst_w; ++x) {
      const auto i = static_cast<size_t>(y) * static_cast<size_t>(c.dst_w) + static_cast<size_t>(x);
      outside[i] = marked[i];
    }
  EXPECT_EQ(outside, marked) << "rows outside " << first << " .. " << end << " were written";
}

const BandCase band_cases[] = {
    {"clock_row_at_1312x984", 1312, 984, 320, 336},
    {"whole_factor_1280x800", 1280, 800, 320, 336},
    {"below_whole_factor_800x600", 800, 600, 208, 224},
    {"first_row", 960, 720, 0, 1},
    {"last_row", 960, 720, 399, 400},
};
INSTANTIATE_TEST_SUITE_P(SharpScale, ScaleRows, testing::ValuesIn(band_cases), CaseName());

TEST(ShownFrame, ScaleChangesGivesTheRowsOfAChangedCellAsTheWholeFrameWould) {
  TestMachine m;
  m.con->set_colour(7, 1);
  m.con->clear_screen();
  ShownFrame shown;
  ASSERT_TRUE(shown.update(*m.con, true, false, false));
  const ShownFrame::Rows all = shown.scale_changes(1312, 984);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.end, 984);
  m.con->print_at(21, 72, 10, "10:00:01");
  ASSERT_TRUE(shown.update(*m.con, true, false, false));
  const ShownFrame::Rows clock = shown.scale_changes(1312, 984);
  // Text row 21 is screen lines 320 .. 335: window lines 787 .. 826 at 2.46 lines a line.
  EXPECT_LE(clock.first, 787);
  EXPECT_GE(clock.end, 826);
  EXPECT_LT(clock.end - clock.first, 50);
  const std::vector<uint32_t> band = shown.scaled_pixels();
  EXPECT_EQ(band, shown.scaled(1312, 984));
  // Nothing changed: no rows; a new size: all of them.
  EXPECT_FALSE(shown.update(*m.con, true, false, false));
  EXPECT_EQ(shown.scale_changes(1312, 984).end, 0);
  EXPECT_EQ(shown.scale_changes(1280, 960).end, 960);
}

}  // namespace
}  // namespace tv::test
