// Pictures of the graphics screen: the record of its drawing calls follows the pixels, and the
// SVG and the scaled pixels drawn from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/console.hpp"
#include "platform/png_file.hpp"
#include "platform/screen_dump.hpp"
#include "platform/screen_picture.hpp"
#include "platform/svg_picture.hpp"
#include "platform/svg_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// The modes differ in size, which the coordinates below depend on: mode 3 is 640 by 480, mode 2 is
// 640 by 350, and mode 0 is 640 by 200.
GraphicsScreen screen_of_mode(int mode) {
  GraphicsScreen g;
  g.set_mode(mode);
  return g;
}

// Rows and columns count from 1. The cast keeps character codes above 127 from turning negative
// where char is signed.
void print(GraphicsScreen& g, int row, int col, std::string_view text, int colour) {
  for (char c : text) g.draw_char(row, col++, static_cast<uint8_t>(c), colour);
}

// The characters come in the order the record holds them, not by their place on the screen, and
// the tests below rely on that.
std::string cells_text(const GraphicsScreen& g) {
  std::string out;
  for (const DrawnCell& c : g.record().cells()) out += static_cast<char>(c.ch);
  return out;
}

TEST(DrawingRecord, AnExclusiveOrShapeDrawnTwiceIsGoneAsItsPixelsAre) {
  GraphicsScreen g = screen_of_mode(3);
  g.draw_line(0, 100, 639, 100, 7);
  g.xor_line(300, 0, 300, 479, 14);  // a cursor
  g.xor_pixel(5, 5, 2);
  EXPECT_EQ(g.record().shapes().size(), 3u);
  // The same call with the same arguments undoes the first one, in the pixels and in the record
  // alike. Only the ordinary line is left, which is why its exclusive flag is checked.
  g.xor_line(300, 0, 300, 479, 14);
  g.xor_pixel(5, 5, 2);
  ASSERT_EQ(g.record().shapes().size(), 1u);
  EXPECT_FALSE(g.record().shapes()[0].exclusive);
  g.xor_line(300, 0, 300, 479, 14);  // moved back: shown again
  EXPECT_EQ(g.record().shapes().size(), 2u);
}

TEST(DrawingRecord, KeepsToWhatIsShownOverLongRunsOfCursorMoves) {
  GraphicsScreen g = screen_of_mode(3);
  g.draw_line(0, 100, 639, 100, 7);
  // Each pass makes three drawing calls, about 15,000 in all, yet little stays visible. Both
  // cursor calls cancel, and i % 7 gives the other line only seven different end points, so later
  // passes replace earlier lines.
  for (int i = 0; i < 5001; ++i) {  // a cursor shown and taken away, pairs split across compactions
    g.xor_line(i % 640, 0, i % 640, 479, 14);
    g.xor_line(i % 640, 0, i % 640, 479, 14);
    g.draw_line(10, 20, 200, 20 + i % 7, i % 2 ? 0 : 10);  // drawn and erased in its place
  }
  // Column 17 was drawn an even number of times in the loop, so this single call shows the cursor
  // again and it must be the last shape.
  g.xor_line(17, 0, 17, 479, 14);
  const auto shapes = g.record().shapes();
  ASSERT_EQ(shapes.size(), 9u);  // the frame, the seven places of the line, the cursor
  EXPECT_TRUE(shapes.back().exclusive);
  EXPECT_EQ(shapes.back().x1, 17);
}

TEST(DrawingRecord, ErasingByDrawingInColourZeroTakesTheLinesPlace) {
  GraphicsScreen g = screen_of_mode(3);
  for (int pass = 0; pass < 50; ++pass) {
    g.draw_line(10, 20, 200, 80, 10);
    g.draw_line(10, 20, 200, 80, 0);
  }
  const auto shapes = g.record().shapes();
  ASSERT_EQ(shapes.size(), 1u);
  // The erased line stays in the record as a shape of colour 0 instead of vanishing, since drawing
  // in colour 0 also covers whatever lay beneath it. A hundred calls still leave one shape.
  EXPECT_EQ(shapes[0].colour, 0);
}

TEST(DrawingRecord, ClearingTakesWhatItClears) {
  GraphicsScreen g = screen_of_mode(3);
  g.draw_line(0, 0, 639, 0, 7);      // a frame outside the plot
  g.draw_line(100, 100, 200, 200, 10);  // inside it
  print(g, 1, 1, "Title", 7);
  g.set_clip_window(55, 50, 630, 400);
  g.draw_line(60, 60, 700, 60, 12);  // clipped, so wholly inside what the window shows
  // With a clip window set, clear empties only the window. The frame at y 0 and the title in the
  // top 16 lines lie above its upper edge at 50 and survive; the line running to x 700 goes,
  // because its visible part stops at 630.
  g.clear();
  g.reset_clip_window();
  const auto shapes = g.record().shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].y2, 0);
  EXPECT_EQ(cells_text(g), "Title");
  // Without a window the same call empties the whole record, and so does a change of mode further
  // down.
  g.clear();
  EXPECT_TRUE(g.record().shapes().empty());
  EXPECT_TRUE(g.record().cells().empty());
  g.draw_line(1, 1, 5, 5, 3);
  g.set_mode(2);
  EXPECT_TRUE(g.record().shapes().empty());
}

TEST(DrawingRecord, ARestoredAreaTakesWhatWasDrawnOverItSinceItWasSaved) {
  GraphicsScreen g = screen_of_mode(3);
  print(g, 10, 30, "Label", 7);  // under the prompt, there before it
  g.draw_line(0, 150, 639, 150, 10);  // across the prompt's area: not wholly inside it
  const SavedArea saved = g.save_area(200, 140, 420, 200);
  print(g, 10, 28, "Enter a value", 15);  // the prompt, over the label
  g.draw_line(250, 190, 300, 190, 15);
  g.draw_line(0, 300, 100, 300, 9);  // after the save but elsewhere
  g.restore_area(200, 140, saved);
  EXPECT_EQ(cells_text(g), "Label");  // the label's own cells came back with it
  // The two left are the line across the area, drawn before the save, and the one at y 300,
  // outside it. The line at y 190 went with the prompt.
  EXPECT_EQ(g.record().shapes().size(), 2u);
}

TEST(DrawingRecord, TextDrawnOverACellTakesItsPlaceAndScrollsWithIt) {
  GraphicsScreen g = screen_of_mode(3);  // 16-line cells
  print(g, 5, 1, "abc", 7);
  print(g, 5, 2, "X", 14);
  // The X replaces the b in column 2 but joins the record at its end, so the text reads "acX" and
  // not "aXc".
  EXPECT_EQ(cells_text(g), "acX");
  g.scroll_up(0, 28 * 16 - 1, 16);
  const auto cells = g.record().cells();
  ASSERT_EQ(cells.size(), 3u);
  for (const DrawnCell& c : cells) EXPECT_EQ(c.row, 4);
  print(g, 1, 1, "top", 7);
  g.scroll_up(0, 28 * 16 - 1, 16);
  EXPECT_EQ(cells_text(g), "acX");  // the top row scrolled off
}

TEST(SvgPicture, IsWellFormedSvgOfTheScreensShapesAndText) {
  GraphicsScreen g = screen_of_mode(3);
  // Colours must pass through the palette: a line drawn in 15 is expected as #AA0000, the red of
  // entry 4, and not as white.
  g.set_palette({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 4});  // 15 shows red
  g.draw_line(10, 20, 109, 20, 15);
  g.draw_line(0, 0, 40, 40, 10, 0xF0F0);
  g.set_pixel(3, 4, 14);
  g.set_clip_window(100, 100, 200, 200);
  // The line crosses both sides of the window, so the picture needs a clip path to cut it at 100
  // and 200.
  g.draw_line(50, 150, 250, 150, 12);
  g.reset_clip_window();
  print(g, 30, 1, "A&B <1>", 7);
  // Column 8 follows directly on the seven characters before it, so all eight are expected as one
  // text element, 8 * 8 = 64 units wide.
  g.draw_char(30, 8, 0xE3, 7);  // pi in code page 437

  // Reading the picture back also tests its escaping: the & and < of the text would break the
  // document if written as they are. The scale of 2 changes width and height, while the viewBox
  // stays in screen pixels.
  const SvgDocument svg = read_svg(svg_picture(g, 2));
  ASSERT_TRUE(svg.well_formed);
  EXPECT_EQ(svg.root_namespace, "http://www.w3.org/2000/svg");
  const SvgElement& root = svg.elements[0];
  EXPECT_EQ(root.attributes.at("width"), "1280");
  EXPECT_EQ(root.attributes.at("height"), "960");
  EXPECT_EQ(root.attributes.at("viewBox"), "0 0 640 480");

  const auto lines = svg.all("line");
  ASSERT_EQ(lines.size(), 3u);
  // Pixel centres 10.5 .. 109.5, reaching the outer edges of the end pixels.
  EXPECT_DOUBLE_EQ(lines[0].number("x1"), 10);
  EXPECT_DOUBLE_EQ(lines[0].number("x2"), 110);
  EXPECT_DOUBLE_EQ(lines[0].number("y1"), 20.5);
  EXPECT_EQ(lines[0].attributes.at("stroke"), "#AA0000");
  EXPECT_EQ(lines[0].attributes.count("stroke-dasharray"), 0u);
  // Four dots on, four off, each a diagonal step long.
  EXPECT_EQ(lines[1].attributes.at("stroke-dasharray"), "5.65685,5.65685");
  EXPECT_EQ(lines[1].attributes.at("stroke"), "#55FF55");
  const std::string clip = lines[2].attributes.at("clip-path");
  ASSERT_EQ(clip, "url(#clip1)");
  const auto clip_paths = svg.all("clipPath");
  ASSERT_EQ(clip_paths.size(), 1u);
  EXPECT_EQ(clip_paths[0].attributes.at("id"), "clip1");

  bool point = false;
  for (const SvgElement& r : svg.all("rect"))
    point |= r.attributes.at("x") == "3" && r.attributes.at("y") == "4" && r.attributes.at("fill") == "#FFFF55";
  EXPECT_TRUE(point);
  const auto texts = svg.all("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "A&B <1>\u03C0");
  EXPECT_EQ(texts[0].attributes.at("textLength"), "64");  // eight cells
  EXPECT_DOUBLE_EQ(texts[0].number("x"), 0);
}

TEST(SvgPicture, TheTwoColourScreenShowsItsColourSelect) {
  GraphicsScreen g = screen_of_mode(0);
  g.set_colour_select(14);
  // The line is drawn in colour 1, but on this screen the colour select decides what that shows,
  // so 14 gives yellow.
  g.draw_line(0, 199, 639, 199, 1);
  const SvgDocument svg = read_svg(svg_picture(g, 2));
  ASSERT_TRUE(svg.well_formed);
  EXPECT_EQ(svg.elements[0].attributes.at("height"), "400");
  ASSERT_EQ(svg.all("line").size(), 1u);
  EXPECT_EQ(svg.all("line")[0].attributes.at("stroke"), "#FFFF55");
}

TEST(PictureIndices, AreTheScreensPixelsEachTwiceOnEachAxis) {
  GraphicsScreen g = screen_of_mode(2);
  // The steps of 37 and 11 scatter the points over the screen, and i % 16 uses every colour.
  for (int i = 0; i < 300; ++i) g.set_pixel((i * 37) % 640, (i * 11) % 350, i % 16);
  g.draw_line(0, 0, 639, 349, 9);
  int w = 0, h = 0;
  const std::vector<uint8_t> px = picture_indices(g, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 700);
  // Differences are counted and checked once, so a fault gives one number instead of up to 896,000
  // failures.
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += px[static_cast<size_t>(y * w + x)] != g.get_pixel(x / 2, y / 2);
  EXPECT_EQ(differing, 0);
}

TEST(PictureNames, AreNumberedPastTheOnesTaken) {
  const std::set<std::string> taken = {"TRACEVUE-001", "TRACEVUE-002", "TRACEVUE-004"};
  auto is_taken = [&](const std::string& b) { return taken.count(b) > 0; };
  // The lowest free number is used, so the gap at 003 is filled although 004 is taken.
  EXPECT_EQ(numbered_picture_base("TRACEVUE", is_taken), "TRACEVUE-003");
  // Names compare as text here, so 001 to 998 count as taken and 999 is the last with three
  // digits. In the next case every three-digit name is taken, and the number grows to four digits
  // instead of starting again.
  EXPECT_EQ(numbered_picture_base("X", [](const std::string& b) { return b < "X-999"; }), "X-999");
  EXPECT_EQ(numbered_picture_base("X", [](const std::string& b) { return b.size() == 5; }), "X-1000");
}

TEST(ScreenPicture, IsBothFilesOnAGraphicsScreenAndNeitherOnText) {
  TempDir dir;
  NullHost host;
  Console con(host);
  // A value in the result means that the picture was refused; an empty result means that both
  // files were written.
  EXPECT_TRUE(write_screen_picture(con, dir.path(), "text").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "text.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "text.svg"));

  con.set_graphics_mode(1);
  con.draw_line(0, 0, 639, 199, 3);
  ASSERT_FALSE(write_screen_picture(con, dir.path(), "graph").has_value());
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::array<uint32_t, 16> palette{};
  ASSERT_TRUE(read_indexed_png((dir.path() / "graph.png").string(), w, h, px, palette));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 400);
  // The file's palette must be the console's own, since the pixels are only indices into it.
  EXPECT_EQ(palette, con.rgb_palette());
  EXPECT_TRUE(read_svg(dir.read("graph.svg")).well_formed);

  // A directory that cannot take the files leaves neither.
  EXPECT_TRUE(write_screen_picture(con, dir.path() / "missing", "graph").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace tv::test
