// The graphics screen: modes, lines and styles, clipping, areas, text cells and the palette.
#include "console/graphics_screen.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "console/font.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

// Pixels x1..x2 of row y as digits, so a pattern reads at a glance.
std::string row_of(const GraphicsScreen& gs, int y, int x1, int x2) {
  // One character for each pixel, which is a digit only for colours 0 to 9.
  std::string s;
  for (int x = x1; x <= x2; ++x) s += static_cast<char>('0' + gs.get_pixel(x, y));
  return s;
}

int count_colour(const GraphicsScreen& gs, int colour) {
  int n = 0;
  for (uint8_t p : gs.pixels()) n += p == colour;
  return n;
}

// Draws with draw_line, which keeps to the clip window, so it covers the whole screen only while
// no smaller window is set.
void fill(GraphicsScreen& gs, int colour) {
  for (int y = 0; y < gs.height(); ++y) gs.draw_line(0, y, 639, y, colour);
}

TEST(GraphicsScreen, ModesHaveTheirSizesAndTextRows) {
  struct Case {
    int mode, height, cell_height, text_rows, colours;
  };
  for (const Case& c : {Case{0, 200, 8, 25, 2}, Case{1, 200, 8, 25, 16}, Case{2, 350, 14, 25, 16},
                        Case{3, 480, 16, 30, 16}}) {
    GraphicsScreen gs;
    gs.set_mode(c.mode);
    EXPECT_EQ(gs.display_mode(), c.mode);
    EXPECT_EQ(gs.width(), 640);
    EXPECT_EQ(gs.height(), c.height);
    EXPECT_EQ(gs.cell_height(), c.cell_height);
    EXPECT_EQ(gs.text_rows(), c.text_rows);
    EXPECT_EQ(gs.colour_count(), c.colours);
    // One byte for each pixel, whatever the number of colours.
    EXPECT_EQ(gs.pixels().size(), 640u * static_cast<size_t>(c.height));
    // The text rows fill the height exactly, for example 25 rows of 14 lines make 350.
    EXPECT_EQ(c.text_rows * c.cell_height, c.height);
  }
}

TEST(GraphicsScreen, SetModeClearsAndResetsClipAndPalette) {
  GraphicsScreen gs;
  gs.set_mode(2);
  fill(gs, 9);
  // A small window and a reversed palette are set so that the next set_mode has something to undo.
  gs.set_clip_window(100, 100, 110, 110);
  std::array<int, 16> shifted{};
  for (int i = 0; i < 16; ++i) shifted[static_cast<size_t>(i)] = 15 - i;
  gs.set_palette(shifted);
  gs.set_mode(3);
  EXPECT_EQ(count_colour(gs, 0), 640 * 480);
  // Both corners lie outside the window set before, so they can be written only if set_mode opened
  // it to the whole screen.
  gs.set_pixel(0, 0, 4);
  gs.set_pixel(639, 479, 4);
  EXPECT_EQ(gs.get_pixel(0, 0), 4);
  EXPECT_EQ(gs.get_pixel(639, 479), 4);
  EXPECT_EQ(gs.rgb_palette(), standard_colours);
}

TEST(GraphicsScreen, PixelsOutsideTheScreenAreIgnoredAndReadAsZero) {
  GraphicsScreen gs;
  gs.set_mode(1);
  // The generation rises when the picture changes, so it must stand still for the three writes
  // that miss the screen.
  const uint64_t g = gs.generation();
  gs.set_pixel(-1, 0, 5);
  gs.set_pixel(640, 0, 5);
  gs.set_pixel(0, 200, 5);
  EXPECT_EQ(gs.generation(), g);
  EXPECT_EQ(count_colour(gs, 0), 640 * 200);
  EXPECT_EQ(gs.get_pixel(-1, -1), 0);
  EXPECT_EQ(gs.get_pixel(640, 10), 0);
  gs.set_pixel(3, 4, 5);
  EXPECT_GT(gs.generation(), g);
  EXPECT_EQ(gs.get_pixel(3, 4), 5);
}

TEST(GraphicsScreen, LinesRunFromEndToEndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case& c : {Case{0, 0, 639, 0}, Case{5, 199, 5, 0}, Case{0, 0, 199, 199}, Case{10, 20, 50, 31},
                        Case{50, 31, 10, 20}, Case{300, 10, 297, 190}, Case{7, 7, 7, 7}}) {
    GraphicsScreen gs;
    gs.set_mode(1);
    gs.draw_line(c.x1, c.y1, c.x2, c.y2, 12);
    EXPECT_EQ(gs.get_pixel(c.x1, c.y1), 12);
    EXPECT_EQ(gs.get_pixel(c.x2, c.y2), 12);
    const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    const int n = std::max(std::abs(dx), std::abs(dy));
    // The longer direction decides the count: from 10,20 to 50,31 it is 40 steps and so 41 pixels.
    EXPECT_EQ(count_colour(gs, 12), n + 1) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    // Every pixel lies within half a pixel of the ideal line, one per major-axis step.
    const bool x_major = std::abs(dx) >= std::abs(dy);
    for (int i = 0; i <= n; ++i) {
      const int major = x_major ? c.x1 + (dx < 0 ? -i : i) : c.y1 + (dy < 0 ? -i : i);
      // A line of a single point has no steps, and dividing by n would fail.
      const double t = n == 0 ? 0 : double(i) / n;
      const double ideal = x_major ? c.y1 + dy * t : c.x1 + dx * t;
      int hits = 0;
      // Looks at the nearest pixel and its two neighbours across the line, so a doubled or
      // misplaced pixel is found too.
      for (int m = -1; m <= 1; ++m) {
        const int minor = static_cast<int>(std::lround(ideal)) + m;
        const int x = x_major ? major : minor, y = x_major ? minor : major;
        if (gs.get_pixel(x, y) == 12) {
          ++hits;
          // Exactly half is allowed because a tie may go either way. The line from 300,10 to
          // 297,190 is at 299.5 after 30 steps.
          EXPECT_LE(std::abs(minor - ideal), 0.5);
        }
      }
      EXPECT_EQ(hits, 1) << "step " << i;
    }
  }
}

TEST(GraphicsScreen, LineStyleTakesOneBitPerPixelFromBit15AndLeavesZeroBitsAlone) {
  GraphicsScreen gs;
  gs.set_mode(1);
  gs.draw_line(0, 0, 39, 0, 2);
  // 0xAAAA begins with a set bit, so even columns turn to 7 and odd ones keep the 2 drawn before.
  gs.draw_line(0, 0, 39, 0, 7, 0xAAAA);
  EXPECT_EQ(row_of(gs, 0, 0, 39), "7272727272727272727272727272727272727272");
  // Eight pixels on and eight off, starting again after 16, so columns 0 to 7, 16 to 23 and 32 to
  // 39 are lit.
  gs.draw_line(0, 1, 39, 1, 7, 0xFF00);
  EXPECT_EQ(row_of(gs, 1, 0, 39), "7777777700000000777777770000000077777777");
  // The pattern starts at the first point given.
  gs.draw_line(20, 2, 0, 2, 7, 0x8000);
  EXPECT_EQ(row_of(gs, 2, 0, 20), "000070000000000000007");
  // Along a steep line the bits follow its rows.
  gs.draw_line(100, 10, 100, 17, 3, 0xC000);
  EXPECT_EQ(gs.get_pixel(100, 10), 3);
  EXPECT_EQ(gs.get_pixel(100, 11), 3);
  EXPECT_EQ(gs.get_pixel(100, 12), 0);
  EXPECT_EQ(gs.get_pixel(100, 17), 0);
}

TEST(GraphicsScreen, LinesAreClippedToTheClipWindowKeepingTheirPattern) {
  GraphicsScreen gs;
  gs.set_mode(1);
  gs.set_clip_window(20, 10, 10, 20);  // corners in either order
  gs.draw_line(0, 15, 639, 15, 9);
  EXPECT_EQ(row_of(gs, 15, 8, 22), "009999999999900");
  // The window includes both of its edges, so columns 10 to 20 make 11 pixels.
  EXPECT_EQ(count_colour(gs, 9), 11);
  // A dotted line keeps the phase it has at its start point.
  gs.draw_line(1, 16, 639, 16, 4, 0xAAAA);
  EXPECT_EQ(row_of(gs, 16, 9, 21), "0040404040400");
  // Ends far off the screen cost nothing and still land on the right pixels.
  gs.draw_line(-2000000000, 12, 2000000000, 12, 5);
  EXPECT_EQ(row_of(gs, 12, 9, 21), "0555555555550");
  gs.draw_line(-1000000, -1000000, 1000000, 1000000, 6);
  for (int v = 10; v <= 20; ++v) EXPECT_EQ(gs.get_pixel(v, v), 6) << v;
  EXPECT_EQ(gs.get_pixel(9, 9), 0);
  const uint64_t g = gs.generation();
  gs.draw_line(0, 0, 639, 0, 5);  // wholly outside the window
  EXPECT_EQ(row_of(gs, 0, 0, 30), std::string(31, '0'));
  // A line that sets no pixel must not count as a change of the picture.
  EXPECT_EQ(gs.generation(), g);
}

TEST(GraphicsScreen, ClearEmptiesOnlyTheClipWindow) {
  GraphicsScreen gs;
  gs.set_mode(2);
  fill(gs, 7);
  gs.set_clip_window(88, 1, 635, 334);
  gs.clear();
  EXPECT_EQ(row_of(gs, 100, 86, 90), "77000");
  EXPECT_EQ(row_of(gs, 100, 633, 637), "00077");
  EXPECT_EQ(gs.get_pixel(100, 0), 7);
  EXPECT_EQ(gs.get_pixel(100, 335), 7);
  // Columns 88 to 635 and rows 1 to 334, both ends included, are 548 by 334 pixels.
  EXPECT_EQ(count_colour(gs, 0), 548 * 334);
  gs.reset_clip_window();
  gs.clear();
  EXPECT_EQ(count_colour(gs, 0), 640 * 350);
}

TEST(GraphicsScreen, SavedAreaRestoresPixelForPixel) {
  GraphicsScreen gs;
  gs.set_mode(3);
  // The lines lie within columns 100 to 160 and rows 91 to 139, wholly inside the area saved
  // below. Otherwise the restored picture could not equal the first one.
  for (int i = 0; i < 40; ++i) gs.draw_line(100, 100 + i, 160, 130 - i, i % 16);
  const std::vector<uint8_t> before = gs.pixels();
  const SavedArea a = gs.save_area(170, 150, 90, 80);  // reversed corners
  EXPECT_EQ(a.width, 81);
  EXPECT_EQ(a.height, 71);
  // Clearing comes before the small window is set, because clear() empties only the window.
  gs.clear();
  gs.set_clip_window(0, 0, 10, 10);  // restoring ignores the clip window
  gs.restore_area(90, 80, a);
  EXPECT_EQ(gs.pixels(), before);
}

TEST(GraphicsScreen, AreasAreCutToTheScreen) {
  GraphicsScreen gs;
  gs.set_mode(1);
  gs.set_pixel(0, 0, 3);
  gs.set_pixel(9, 9, 4);
  // The part off the screen is dropped, not stored as zeros, so the saved area begins at pixel
  // 0,0.
  const SavedArea a = gs.save_area(-5, -5, 9, 9);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.height, 10);
  EXPECT_EQ(gs.save_area(700, 0, 800, 10).pixels.size(), 0u);
  gs.restore_area(635, 195, a);  // only the part on the screen lands
  EXPECT_EQ(gs.get_pixel(635, 195), 3);
  // Moved by -9 both ways, the area's last pixel, the 4 at 9,9, is the one that lands on the
  // corner.
  gs.restore_area(-9, -9, a);
  EXPECT_EQ(gs.get_pixel(0, 0), 4);
  // The area claims 25 pixels but holds three; restoring it must leave the screen alone.
  SavedArea bad{5, 5, std::vector<uint8_t>(3, 1)};
  gs.restore_area(0, 0, bad);
  EXPECT_EQ(gs.get_pixel(1, 1), 0);
}

// The expected rectangle includes both of its corners, and an empty one stands for input wholly
// off the screen.
struct RectCase {
  const char* name;
  int x1, y1, x2, y2;
  PixelRect expected;
};
// GoogleTest finds this function by the type of its argument and uses it to describe the parameter
// when a test fails.
void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name << ": (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class Rectangles : public ::testing::TestWithParam<RectCase> {};

// On the 640 x 200 screen.
TEST_P(Rectangles, CornersAreOrderedAndCutToTheScreen) {
  const RectCase& c = GetParam();
  // 640 and 200 are the size of mode 1, so the result can be compared with what the screen itself
  // does below.
  const PixelRect r = PixelRect::normalised(c.x1, c.y1, c.x2, c.y2, 640, 200);
  EXPECT_EQ(r, c.expected);

  // The areas saved and the windows set take the same rectangle.
  GraphicsScreen gs;
  gs.set_mode(1);
  const SavedArea a = gs.save_area(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(a.width, r.width());
  EXPECT_EQ(a.height, r.height());
  gs.set_clip_window(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(gs.clip_window(), r);
  // Setting the mode clears the picture and also opens the window, so the window has to be set
  // again after it.
  gs.set_mode(1);
  gs.set_clip_window(c.x1, c.y1, c.x2, c.y2);
  for (int y = 0; y < 200; ++y) gs.draw_line(0, y, 639, y, 4);
  // Lines over every row can fill only the window, so the count gives its area, and 0 for an empty
  // rectangle.
  EXPECT_EQ(count_colour(gs, 4), r.width() * r.height());
}

// The cases off the screen miss it by a single pixel: column -1, column 640, row -1 and row 200.
// BeyondEverySide uses the ends of the int range, where adding to or subtracting from a corner
// before cutting it could overflow.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, Rectangles,
    ::testing::Values(RectCase{"Inside", 10, 20, 30, 40, {10, 20, 30, 40}},
                      RectCase{"ReversedCorners", 30, 40, 10, 20, {10, 20, 30, 40}},
                      RectCase{"ReversedOneWayOnly", 10, 40, 30, 20, {10, 20, 30, 40}},
                      RectCase{"OnePixel", 639, 199, 639, 199, {639, 199, 639, 199}},
                      RectCase{"OverTheTopLeft", -5, -7, 9, 9, {0, 0, 9, 9}},
                      RectCase{"OverTheBottomRight", 700, 250, 630, 190, {630, 190, 639, 199}},
                      RectCase{"BeyondEverySide", INT_MIN, INT_MAX, INT_MAX, INT_MIN, {0, 0, 639, 199}},
                      RectCase{"WhollyLeft", -20, 5, -1, 10, {}},
                      RectCase{"WhollyRight", 640, 5, 900, 10, {}},
                      RectCase{"WhollyAbove", 0, -9, 10, -1, {}},
                      RectCase{"WhollyBelow", 0, 300, 10, 200, {}}),
    tv::test::CaseName{});

TEST(GraphicsScreen, ClipWindowOffTheScreenDrawsAndClearsNothing) {
  GraphicsScreen gs;
  gs.set_mode(1);
  fill(gs, 6);
  // A window with no pixel on the screen becomes empty; it must not fall back to the whole screen.
  // The picture is filled before this, while drawing still works.
  gs.set_clip_window(700, 0, 800, 10);
  EXPECT_TRUE(gs.clip_window().empty());
  gs.clear();
  gs.set_pixel(0, 0, 2);
  gs.xor_pixel(1, 0, 2);
  gs.xor_line(0, 5, 639, 5, 2);
  gs.scroll_up(0, 199, 8);
  EXPECT_EQ(count_colour(gs, 6), 640 * 200);
  gs.reset_clip_window();
  EXPECT_EQ(gs.clip_window(), (PixelRect{0, 0, 639, 199}));
}

// Pixels y1..y2 of column x as digits of y % 10 when filled as below.
std::string column_of(const GraphicsScreen& gs, int x, int y1, int y2) {
  std::string s;
  for (int y = y1; y <= y2; ++y) s += static_cast<char>('0' + gs.get_pixel(x, y));
  return s;
}

TEST(GraphicsScreen, ScrollingMovesOnlyThePartInsideTheClipWindow) {
  GraphicsScreen gs;
  gs.set_mode(1);
  // Each row gets its number's last digit as its colour, so a column read downwards shows where
  // each row came from.
  for (int y = 0; y < 200; ++y) gs.draw_line(0, y, 639, y, y % 10);
  gs.set_clip_window(10, 2, 20, 9);
  // The band 0 to 15 is cut to the window's rows 2 to 9. Rows 5 to 9 move up to 2 to 6, and rows 7
  // to 9 are emptied.
  gs.scroll_up(0, 15, 3);
  EXPECT_EQ(column_of(gs, 15, 0, 12), "0156789000012");
  EXPECT_EQ(column_of(gs, 9, 0, 12), "0123456789012");
  EXPECT_EQ(column_of(gs, 21, 0, 12), "0123456789012");
  EXPECT_EQ(column_of(gs, 10, 0, 12), column_of(gs, 20, 0, 12));
  // Rows below the band stay, however far the window reaches.
  gs.set_clip_window(0, 0, 639, 199);
  // Moving by more rows than the band has empties rows 100 to 104, and row 105 keeps its 5.
  gs.scroll_up(100, 104, 10);
  EXPECT_EQ(column_of(gs, 300, 98, 106), "890000056");
}

// One line with its dot pattern and the window it is drawn in.
struct XorCase {
  const char* name;
  int x1, y1, x2, y2;
  uint16_t style;
  PixelRect clip;
};
void PrintTo(const XorCase& c, std::ostream* os) { *os << c.name; }

class XorLines : public ::testing::TestWithParam<XorCase> {};

// Over a busy picture: the line changes exactly the pixels draw_line would set, each by the
// colour, and drawing it again leaves the picture as it was.
TEST_P(XorLines, ChangeTheLinesPixelsAndDrawnTwiceRestore) {
  const XorCase& c = GetParam();
  // plain gets the line alone on black and so serves as a mask of the pixels to expect; busy gets
  // the same line by XOR over stripes.
  GraphicsScreen plain, busy;
  for (GraphicsScreen* gs : {&plain, &busy}) {
    gs->set_mode(2);
    gs->set_clip_window(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2);
  }
  // The stripes must reach the whole screen, also outside the window, so that a change there would
  // be seen. The window is put back after them.
  busy.reset_clip_window();
  for (int y = 0; y < 350; ++y) busy.draw_line(0, y, 639, y, y % 16);
  busy.set_clip_window(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2);
  const std::vector<uint8_t> before = busy.pixels();
  plain.draw_line(c.x1, c.y1, c.x2, c.y2, 15, c.style);
  busy.xor_line(c.x1, c.y1, c.x2, c.y2, 16 + 9, c.style);  // masked to 9
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // A pixel in the mask must differ by exactly 9 and every other pixel must be as before.
    const uint8_t want = plain.pixels()[i] ? before[i] ^ 9 : before[i];
    ASSERT_EQ(busy.pixels()[i], want) << "pixel " << i % 640 << "," << i / 640;
    changed += plain.pixels()[i] != 0;
  }
  // Without this, a case whose line was clipped away entirely would pass with nothing compared.
  EXPECT_GT(changed, 0u);
  // Here the colour is already 9, while the first call passed 25; both must act alike for the
  // picture to come back.
  busy.xor_line(c.x1, c.y1, c.x2, c.y2, 9, c.style);
  EXPECT_EQ(busy.pixels(), before);
}

// DottedAndClipped starts at column -50, so its dots are right only if the pattern is counted from
// there and not from the window's edge.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, XorLines,
    ::testing::Values(XorCase{"Level", 0, 10, 639, 10, 0xFFFF, {0, 0, 639, 349}},
                      XorCase{"SteepBackwards", 300, 340, 290, 2, 0xFFFF, {0, 0, 639, 349}},
                      XorCase{"ShallowDotted", 5, 5, 600, 80, 0xF0F0, {0, 0, 639, 349}},
                      XorCase{"DottedAndClipped", -50, 100, 700, 130, 0xAAAA, {88, 1, 635, 334}},
                      XorCase{"OnePoint", 200, 200, 200, 200, 0xFFFF, {0, 0, 639, 349}}),
    tv::test::CaseName{});

TEST(GraphicsScreen, XorLineTakesTheDotPatternFromItsStartPoint) {
  GraphicsScreen gs;
  gs.set_mode(1);
  gs.draw_line(0, 0, 39, 0, 2);
  gs.xor_line(0, 0, 39, 0, 7, 0xAAAA);  // 2 ^ 7 = 5 on the dots, the gaps left alone
  EXPECT_EQ(row_of(gs, 0, 0, 39), "5252525252525252525252525252525252525252");
  // The set bit comes round every 16 steps, at column 20 and again at column 4.
  gs.xor_line(20, 1, 0, 1, 3, 0x8000);
  EXPECT_EQ(row_of(gs, 1, 0, 20), "000030000000000000003");
  gs.set_clip_window(10, 0, 20, 10);
  gs.xor_line(1, 2, 639, 2, 4, 0xAAAA);  // clipping keeps the phase
  EXPECT_EQ(row_of(gs, 2, 8, 22), "000404040404000");
  const uint64_t g = gs.generation();
  // A style with no bits set touches no pixel, so the generation stays as it was.
  gs.xor_line(0, 5, 639, 5, 4, 0);
  EXPECT_EQ(gs.generation(), g);
}

TEST(GraphicsScreen, XorPixelIsClippedAndMaskedAndTwiceRestores) {
  GraphicsScreen gs;
  gs.set_mode(0);
  gs.set_pixel(3, 3, 1);
  // 3 is cut to 1, so the lit pixel goes dark. The next call lights column 4, and the 2 after it
  // is cut to 0 and changes nothing.
  gs.xor_pixel(3, 3, 3);  // the two-colour screen takes bit 0 only
  gs.xor_pixel(4, 3, 3);
  gs.xor_pixel(5, 3, 2);
  EXPECT_EQ(row_of(gs, 3, 2, 6), "00100");
  gs.xor_pixel(3, 3, 1);
  gs.xor_pixel(4, 3, 1);
  EXPECT_EQ(row_of(gs, 3, 2, 6), "01000");
  gs.set_clip_window(100, 100, 110, 110);
  gs.xor_pixel(3, 3, 1);
  gs.xor_pixel(-1, 500, 1);
  EXPECT_EQ(row_of(gs, 3, 2, 6), "01000");
  // Column 100 and row 110 are on the window's edges, which belong to it.
  gs.xor_pixel(100, 110, 1);
  EXPECT_EQ(gs.get_pixel(100, 110), 1);
}

// The code a cell holding glyph c reads back as: the lowest printable code with the same
// pixels, else the lowest control code with them.
int expected_code(int h, int c) {
  // Different codes can have the same picture, so a cell cannot always give back the code that was
  // drawn; the tests compare with this one.
  const uint8_t* g = glyph(h, static_cast<uint8_t>(c));
  // The first pass tries codes 32 to 255 and the second 0 to 31, so a printable code wins over a
  // control code with a lower number.
  for (int pass = 0; pass < 2; ++pass)
    for (int k = pass == 0 ? 32 : 0; k < (pass == 0 ? 256 : 32); ++k)
      if (std::memcmp(glyph(h, static_cast<uint8_t>(k)), g, static_cast<size_t>(h)) == 0) return k;
  return c;
}

// A glyph is one byte for each of its h rows, so it is blank when all of them are zero.
bool blank(int h, int c) {
  const uint8_t* g = glyph(h, static_cast<uint8_t>(c));
  for (int r = 0; r < h; ++r)
    if (g[r]) return false;
  return true;
}

TEST(GraphicsScreen, EveryGlyphReadsBackWithItsColourInEveryMode) {
  for (int mode = 0; mode <= 3; ++mode) {
    GraphicsScreen gs;
    gs.set_mode(mode);
    const int h = gs.cell_height();
    // The two-colour screen keeps only the lowest bit of a colour, and 14 would become 0, the
    // background.
    const int fg = mode == 0 ? 1 : 14;
    for (int c = 0; c < 256; ++c) {
      // The 256 codes take rows 1 to 4 with 80 in each, so no cell is used twice and row 10 stays
      // untouched for the check after the loop.
      const int row = 1 + c / 80, col = 1 + c % 80;
      gs.draw_char(row, col, static_cast<uint8_t>(c), fg);
      const CellReading r = gs.read_cell(row, col);
      // A blank glyph lights no pixel, so neither its code nor its colour can be recovered; it
      // reads as a space in colour 0.
      if (blank(h, c)) {
        EXPECT_EQ(r.ch, 32) << "mode " << mode << " code " << c;
        EXPECT_EQ(r.colour, 0);
      } else {
        EXPECT_EQ(r.ch, expected_code(h, c)) << "mode " << mode << " code " << c;
        EXPECT_EQ(r.colour, fg);
      }
    }
    EXPECT_EQ(gs.read_cell(10, 10).ch, 32);  // never written
    EXPECT_EQ(gs.read_cell(10, 10).colour, 0);
  }
}

TEST(GraphicsScreen, TextCellsAreOpaqueUnclippedAndStopAtTheLastRow) {
  GraphicsScreen gs;
  gs.set_mode(3);
  fill(gs, 5);
  gs.set_clip_window(88, 1, 635, 461);
  gs.draw_char(30, 80, 'A', 12);  // the bottom-right cell, outside the clip window
  // The cell was full of colour 5 before. It can be recognised only if drawing the character also
  // cleared the pixels around the strokes.
  EXPECT_EQ(gs.read_cell(30, 80).ch, expected_code(16, 'A'));
  EXPECT_EQ(gs.read_cell(30, 80).colour, 12);
  const std::vector<uint8_t> before = gs.pixels();
  // Row 31, column 81 and row 0 are just outside the 30 by 80 cells, which are counted from 1.
  gs.draw_char(31, 1, 'A', 12);
  gs.draw_char(1, 81, 'A', 12);
  gs.draw_char(0, 1, 'A', 12);
  EXPECT_EQ(gs.pixels(), before);
  EXPECT_EQ(gs.read_cell(31, 1).ch, -1);
  EXPECT_EQ(gs.read_cell(31, 1).colour, -1);
}

TEST(GraphicsScreen, ACellInTwoColoursOrWithNoGlyphReadsAsNone) {
  GraphicsScreen gs;
  gs.set_mode(2);
  gs.draw_char(5, 5, 'B', 14);
  int gx = 0, gy = 0;  // a lit pixel of the glyph
  // Goes through the glyph row by row from the left, where 0x80 is the leftmost pixel. It ends
  // because the B has at least one lit pixel.
  while (!(glyph(14, 'B')[gy] & (0x80 >> gx)))
    if (++gx == 8) gx = 0, ++gy;
  // Cell 5,5 begins at pixel 32,56, which is four cells of 8 by 14 in from the corner. One pixel
  // of its glyph gets a second colour.
  gs.set_pixel(32 + gx, 56 + gy, 12);
  EXPECT_EQ(gs.read_cell(5, 5).ch, -1);
  EXPECT_EQ(gs.read_cell(5, 5).colour, -1);

  // Two opposite corners lit: no glyph of the font looks like that.
  for (int c = 0; c < 256; ++c) {
    const uint8_t* g = glyph(14, static_cast<uint8_t>(c));
    // The font is checked first, so that the reading of -1 below can only come from a shape that
    // matches no glyph.
    bool same = g[0] == 0x80 && g[13] == 0x01;
    for (int r = 1; r < 13; ++r) same = same && g[r] == 0;
    ASSERT_FALSE(same);
  }
  // These are the first and last pixels of cell 6,11. Both have the same colour, so the colour is
  // not what makes the reading fail.
  gs.set_pixel(80, 70, 9);
  gs.set_pixel(87, 83, 9);
  EXPECT_EQ(gs.read_cell(6, 11).ch, -1);
  EXPECT_EQ(gs.read_cell(6, 11).colour, -1);
}

TEST(GraphicsScreen, TwoColourScreenMasksColoursAndShowsTheColourSelect) {
  GraphicsScreen gs;
  gs.set_mode(0);
  // Only the lowest bit counts: 3 and 15 become 1, and 2 becomes 0.
  gs.set_pixel(0, 0, 3);
  gs.set_pixel(1, 0, 2);
  gs.draw_line(2, 0, 3, 0, 15);
  gs.draw_char(2, 1, 'A', 7);
  EXPECT_EQ(row_of(gs, 0, 0, 4), "10110");
  for (uint8_t p : gs.pixels()) ASSERT_LE(p, 1);
  EXPECT_EQ(gs.read_cell(2, 1).colour, 1);

  // Only entry 1 has a colour on this screen; all the others are black, and the colour select
  // changes that one entry.
  std::array<uint32_t, 16> expected{};
  expected[1] = 0xFFFFFF;
  EXPECT_EQ(gs.rgb_palette(), expected);
  gs.set_colour_select(2);
  expected[1] = 0x00AA00;
  EXPECT_EQ(gs.rgb_palette(), expected);
  // 28 is cut to its low four bits, which leaves 12.
  gs.set_colour_select(16 + 12);
  EXPECT_EQ(gs.colour_select(), 12);
  EXPECT_EQ(gs.rgb_palette()[1], 0xFF5555u);
  // Setting the mode also undoes the colour select, so colour 1 is white again.
  gs.set_mode(0);
  EXPECT_EQ(gs.rgb_palette()[1], 0xFFFFFFu);
}

TEST(GraphicsScreen, SixteenColourScreensMaskColoursAndUseThePalette) {
  GraphicsScreen gs;
  gs.set_mode(1);
  gs.set_pixel(0, 0, 16 + 5);
  EXPECT_EQ(gs.get_pixel(0, 0), 5);
  EXPECT_EQ(gs.rgb_palette(), standard_colours);
  std::array<int, 16> table{};
  // Entries 0 to 7 stay as they are and the upper ones move on by one: 8 gives 9, and 15 wraps
  // round to 1.
  for (int i = 0; i < 16; ++i) table[static_cast<size_t>(i)] = i < 8 ? i : (i % 15) + 1;
  table[3] = -1;  // leaves its entry alone
  gs.set_palette(table);
  EXPECT_EQ(gs.rgb_palette()[8], standard_colours[9]);
  EXPECT_EQ(gs.rgb_palette()[15], standard_colours[1]);
  EXPECT_EQ(gs.rgb_palette()[3], standard_colours[3]);
  gs.reset_palette();
  EXPECT_EQ(gs.rgb_palette(), standard_colours);
}

}  // namespace
}  // namespace tv
