// What the window draws again: only the lines a change reaches, and still the whole picture.
#include "platform/shown_frame.hpp"

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/host.hpp"
#include "platform/sharp_scale.hpp"

namespace tv::test {
namespace {

constexpr int out_w = 640, out_h = 480;

// The console's screen now, sharply scaled as a whole.
std::vector<uint32_t> whole_picture(const Console& con, bool blink, bool cursor = false) {
  std::vector<uint8_t> indices;
  int w = 0, h = 0;
  con.render(indices, w, h, blink, cursor);
  const auto palette = con.rgb_palette();
  std::vector<uint32_t> rgb(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) rgb[i] = palette[indices[i] & 15];
  return sharp_scale(rgb, w, h, out_w, out_h);
}

struct ShownFrameTest : testing::Test {
  NullHost host;
  Console con{host};
  ShownFrame frame;
  void SetUp() override {
    con.print_at(1, 1, 14, "Program TRACEVUE");
    con.print_at(14, 51, 30 + 128, "H");  // blinks
    ASSERT_TRUE(frame.update(con, true, false, false));
    frame.scaled(out_w, out_h);
    EXPECT_EQ(frame.scaled_lines().top, 0);
    EXPECT_EQ(frame.scaled_lines().bottom, out_h);
  }
  // The window lines screen row `row` (1-25, 16 screen lines each) covers, give or take a blend.
  static bool within_row(LineSpan s, int row) {
    return s.top < s.bottom && s.top >= (row - 1) * 16 * out_h / 400 - 1 && s.bottom <= row * 16 * out_h / 400 + 1;
  }
};

TEST_F(ShownFrameTest, TheClockRowIsDrawnAloneAndTheWholePictureIsRight) {
  con.print_at(21, 72, 10, "10:00:01");
  ASSERT_TRUE(frame.update(con, true, false, false));
  EXPECT_EQ(frame.scaled(out_w, out_h), whole_picture(con, true));
  EXPECT_TRUE(within_row(frame.scaled_lines(), 21));
}

TEST_F(ShownFrameTest, ABlinkEdgeDrawsTheBlinkingCellsRowAlone) {
  ASSERT_TRUE(frame.update(con, false, false, false));
  EXPECT_EQ(frame.scaled(out_w, out_h), whole_picture(con, false));
  EXPECT_TRUE(within_row(frame.scaled_lines(), 14));
}

TEST_F(ShownFrameTest, ChangesBetweenTwoDrawingsAreAllDrawn) {
  con.print_at(2, 1, 14, "x");
  ASSERT_TRUE(frame.update(con, true, false, false));
  con.print_at(24, 1, 14, "y");
  ASSERT_TRUE(frame.update(con, true, false, false));
  EXPECT_EQ(frame.scaled(out_w, out_h), whole_picture(con, true));
}

TEST_F(ShownFrameTest, NothingChangedDrawsNothingAndAForcedOrResizedFrameIsWhole) {
  con.print_at(1, 1, 14, "P");  // what the cell held
  EXPECT_FALSE(frame.update(con, true, false, false));
  ASSERT_TRUE(frame.update(con, true, false, true));
  frame.scaled(out_w, out_h);
  EXPECT_EQ(frame.scaled_lines().bottom - frame.scaled_lines().top, out_h);
  con.print_at(21, 72, 10, "10:00:02");
  ASSERT_TRUE(frame.update(con, true, false, false));
  frame.scaled(800, 600);
  EXPECT_EQ(frame.scaled_lines().bottom - frame.scaled_lines().top, 600);
}

// The text rows drawn again are the rows the cursor leaves and reaches, whatever changes it.
struct CursorChange {
  const char* name;
  void (*change)(Console&);
  bool cursor_phase;
};
const CursorChange cursor_changes[] = {
    {"shown", [](Console& c) { c.show_cursor(true); }, true},
    {"moved_down", [](Console& c) { c.show_cursor(true), c.locate(9, 4); }, true},
    {"moved_along_its_row", [](Console& c) { c.show_cursor(true), c.locate(5, 30); }, true},
    {"phase_off", [](Console& c) { c.show_cursor(true); }, false},
    {"block_shape", [](Console& c) { c.show_cursor(true), c.set_cursor_shape(CursorShape::block); }, true},
    {"hidden_again", [](Console& c) { c.show_cursor(false); }, true},
};

TEST_F(ShownFrameTest, EachCursorChangeLeavesTheWholePictureRight) {
  con.locate(5, 10);
  for (const CursorChange& c : cursor_changes) {
    c.change(con);
    frame.update(con, true, c.cursor_phase, false);
    EXPECT_EQ(frame.scaled(out_w, out_h), whole_picture(con, true, c.cursor_phase)) << c.name;
  }
}

TEST_F(ShownFrameTest, TheTextScreenAfterTheGraphicsScreenIsWholeAgain) {
  con.set_graphics_mode(3);
  ASSERT_TRUE(frame.update(con, true, false, false));
  con.set_text_mode();
  con.print_at(3, 3, 14, "back");
  ASSERT_TRUE(frame.update(con, true, false, false));
  EXPECT_EQ(frame.scaled(out_w, out_h), whole_picture(con, true));
}

}  // namespace
}  // namespace tv::test
