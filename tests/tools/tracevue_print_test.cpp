#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/print_decoder.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv {
namespace {

const std::string esc = "\x1B";

// Bytes that may hold NUL.
std::string raw(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// The black dots of a page, as (x, y).
std::vector<std::pair<int, int>> black_dots(const PrintedPage& page) {
  std::vector<std::pair<int, int>> dots;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.black(x, y)) dots.emplace_back(x, y);
  return dots;
}

PrintedPage only_page(const std::string& bytes, bool text = true) {
  PrintDecodeOptions o;
  o.text = text;
  std::vector<PrintedPage> pages = decode_print(bytes, o);
  EXPECT_EQ(pages.size(), 1u);
  return pages.empty() ? PrintedPage{} : pages[0];
}

// Where a one-column bit image lands after the bytes before it.
struct PlaceCase {
  std::string name;
  std::string before;
  int x, y;  // its top pin's dot
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PrintDecoderPlacing : public testing::TestWithParam<PlaceCase> {};

TEST_P(PrintDecoderPlacing, BitImageColumnLandsWhereTheHeadIs) {
  const PlaceCase& c = GetParam();
  const PrintedPage page = only_page(c.before + esc + raw({'K', 1, 0, 0x81}), false);
  EXPECT_EQ(black_dots(page), (std::vector<std::pair<int, int>>{{c.x, c.y}, {c.x, c.y + 7}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDecoderPlacing,
    testing::Values(PlaceCase{"top_left", "", 0, 0},
                    PlaceCase{"after_seven_blanks_at_60_dots_per_inch", "       ", 42, 0},
                    PlaceCase{"default_line_is_a_sixth_inch", "\r\n", 0, 12},
                    PlaceCase{"esc_A_8_is_eight_pins", esc + "A\x08\r\n\r\n", 0, 16},
                    PlaceCase{"ibm_esc_2_keeps_the_esc_A_spacing", esc + "A\x08" + esc + "2\r\n", 0, 8},
                    PlaceCase{"carriage_return_alone_goes_back_to_the_left", "abc\r", 0, 0},
                    PlaceCase{"after_a_bit_image", esc + raw({'K', 3, 0, 0, 0, 0}), 3, 0},
                    PlaceCase{"reset_restores_the_sixth_inch", esc + "A\x08" + esc + "@\r\n", 0, 12}),
    test::CaseName{});

TEST(PrintDecoder, DotMatrixPageIsASheetOf60By72DotsPerInch) {
  const PrintedPage page = only_page(esc + raw({'K', 2, 0, 0x80, 0x01}));
  EXPECT_EQ(page.width, 510);
  EXPECT_EQ(page.height, 792);
  EXPECT_EQ(page.dots_per_inch_x, 60);
  EXPECT_EQ(page.dots_per_inch_y, 72);
  EXPECT_EQ(black_dots(page), (std::vector<std::pair<int, int>>{{0, 0}, {1, 7}}));
}

TEST(PrintDecoder, TextIsDrawnInTenPerInchCellsOrOnlyMovesTheHead) {
  const PrintedPage page = only_page("  I");
  const auto dots = black_dots(page);
  ASSERT_FALSE(dots.empty());
  for (auto [x, y] : dots) {
    EXPECT_GE(x, 12);  // two cells of 6 dots
    EXPECT_LT(x, 18);
    EXPECT_LT(y, 8);
  }
  PrintDecodeOptions no_text;
  no_text.text = false;
  EXPECT_TRUE(decode_print("Header\r\n", no_text).empty());
}

TEST(PrintDecoder, FormFeedsEndPagesAndBlankPagesAreNotCounted) {
  const std::vector<PrintedPage> pages = decode_print("A\x0C\x0C" "B\r\n\x0C\r\n");
  ASSERT_EQ(pages.size(), 2u);
  // The second page starts at the top again.
  EXPECT_LT(black_dots(pages[1]).front().second, 8);
}

TEST(PrintDecoder, BlankBitImageColumnsAndRasterRowsMakeNoPage) {
  EXPECT_TRUE(decode_print(esc + "L" + std::string(3, '\0') + "\x0C").empty());
  EXPECT_TRUE(decode_print(esc + "*r0A" + esc + "*b2W" + std::string(2, '\0') + esc + "*rB\x0C").empty());
}

TEST(PrintDecoder, LaserJetRasterStartsAtTheCursorAt75DotsPerInch) {
  const std::string bytes = esc + "*p400x375Y" + esc + "*t75R" + esc + "*r1A\r\n" + esc + "*b2W" + raw({0x81, 0}) + esc +
                            "*b1W\x40" + esc + "*rB" + esc + "E\r\n";
  const std::vector<PrintedPage> pages = decode_print(bytes);
  ASSERT_EQ(pages.size(), 1u);  // the reset ejects; the line end after it prints nothing
  const PrintedPage& page = pages[0];
  EXPECT_EQ(page.dots_per_inch_x, 75);
  EXPECT_EQ(page.width, 638);
  EXPECT_EQ(page.height, 825);
  // 400 and 375 LaserJet units of 1/300 inch: dot 100 across, and 93.75 rounded down the page.
  EXPECT_EQ(black_dots(page), (std::vector<std::pair<int, int>>{{100, 94}, {107, 94}, {101, 95}}));
}

TEST(PrintDecoder, EscEIsEmphasisNotAPageEndOnADotMatrixPrinter) {
  EXPECT_EQ(decode_print("A" + esc + "EB").size(), 1u);
}

// Bytes no printer stream of this program holds still decode, into pages of bounded size.
struct GarbageCase {
  std::string name;
  std::string bytes;
};

void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class PrintDecoderGarbage : public testing::TestWithParam<GarbageCase> {};

TEST_P(PrintDecoderGarbage, DecodesWithoutFaultIntoBoundedPages) {
  for (const PrintedPage& page : decode_print(GetParam().bytes)) {
    EXPECT_LE(page.width, 17 * page.dots_per_inch_x);  // two sheets of 8.5 by 11 inches
    EXPECT_LE(page.height, 22 * page.dots_per_inch_y);
    EXPECT_EQ(page.dots.size(), static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
  }
}

std::string random_bytes(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() % 256);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDecoderGarbage,
    testing::Values(GarbageCase{"bit_image_longer_than_the_file", esc + "K\xFF\xFF\xFF"},
                    GarbageCase{"raster_row_longer_than_the_file", esc + "*b99999999W\xFF"},
                    GarbageCase{"cursor_moved_off_the_page", esc + "*p-50x+99999999Y" + esc + "*b1W\xFF"},
                    GarbageCase{"escape_at_the_end", "A" + esc},
                    GarbageCase{"line_feeds_past_the_sheet", std::string(500, '\n') + "A"},
                    GarbageCase{"a_long_line_of_text", std::string(5000, 'W')},
                    GarbageCase{"fine_raster_far_right", esc + "*t300R" + esc + "*p2500X" + esc + "*b200W" + std::string(200, '\xFF')},
                    GarbageCase{"random_bytes", random_bytes(200000)}),
    test::CaseName{});

// ----- the tool, run as a user runs it

int run_tool(const std::filesystem::path& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.string() + "' && '" TRACEVUE_PRINT_BINARY "' " + args + " >stdout.txt 2>stderr.txt";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A PNG read back as 8-bit grey values.
bool read_grey_png(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& grey) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  grey.resize(PNG_IMAGE_SIZE(image));
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) != 0;
}

TEST(TracevuePrint, WritesEachPageAsABlackOnWhitePng) {
  test::TempDir dir;
  dir.write("TRACEVUE.PRN", esc + raw({'K', 1, 0, 0x80, 0x0C}) + esc + "*b1W\x80" + esc + "E");
  ASSERT_EQ(run_tool(dir.path(), "TRACEVUE.PRN out.png"), 0) << dir.read("stderr.txt");
  EXPECT_EQ(dir.read("stdout.txt"), "out.png: page 1, 510 x 792 dots\nout-2.png: page 2, 638 x 825 dots\n");
  int w = 0, h = 0;
  std::vector<uint8_t> grey;
  ASSERT_TRUE(read_grey_png(dir.path() / "out.png", w, h, grey));
  ASSERT_EQ(w, 510);
  ASSERT_EQ(h, 792);
  EXPECT_EQ(grey[0], 0);                  // the top pin
  EXPECT_EQ(grey[1], 255);
  EXPECT_EQ(grey[static_cast<size_t>(w)], 255);
  ASSERT_TRUE(read_grey_png(dir.path() / "out-2.png", w, h, grey));
  EXPECT_EQ(grey[0], 0);
}

struct ToolCase {
  std::string name;
  std::string args;
  int status;
  std::string says;  // on stdout or stderr
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class TracevuePrintArgs : public testing::TestWithParam<ToolCase> {};

TEST_P(TracevuePrintArgs, AnswersWithAStatusAndAMessage) {
  const ToolCase& c = GetParam();
  test::TempDir dir;
  dir.write("EMPTY.PRN", "");
  dir.write("A.PRN", "A");
  EXPECT_EQ(run_tool(dir.path(), c.args), c.status);
  EXPECT_NE((dir.read("stdout.txt") + dir.read("stderr.txt")).find(c.says), std::string::npos)
      << dir.read("stdout.txt") << dir.read("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TracevuePrintArgs,
    testing::Values(ToolCase{"help", "--help", 0, "--no-text"},
                    ToolCase{"no_files", "", 2, "usage: tracevue-print"},
                    ToolCase{"unknown_option", "--colour A.PRN a.png", 2, "unknown option --colour"},
                    ToolCase{"missing_file", "NONE.PRN out.png", 1, "cannot read NONE.PRN"},
                    ToolCase{"nothing_printed", "EMPTY.PRN out.png", 1, "nothing printed in EMPTY.PRN"},
                    ToolCase{"unwritable_png", "A.PRN no/such/out.png", 1, "cannot write no/such/out.png"}),
    test::CaseName{});

}  // namespace
}  // namespace tv
