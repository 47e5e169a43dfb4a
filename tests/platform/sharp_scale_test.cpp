// The window's picture: its 4:3 area and the sharp scaling of every screen height into it.
#include "platform/sharp_scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/named_case.hpp"

namespace tv::test {
namespace {

struct LetterboxCase {
  const char* name;
  int out_w, out_h;
  ViewRect expected;
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, IsTheLargestCentred4To3Area) {
  const auto& c = GetParam();
  const ViewRect v = letterbox(c.out_w, c.out_h);
  EXPECT_EQ(v.x, c.expected.x);
  EXPECT_EQ(v.y, c.expected.y);
  EXPECT_EQ(v.w, c.expected.w);
  EXPECT_EQ(v.h, c.expected.h);
}

const LetterboxCase letterbox_cases[] = {
    {"exact_1280x960", 1280, 960, {0, 0, 1280, 960}},
    {"wide_full_hd", 1920, 1080, {240, 0, 1440, 1080}},
    {"tall_800x1000", 800, 1000, {0, 200, 800, 600}},
    {"odd_641x481", 641, 481, {0, 0, 641, 480}},
    {"nothing_to_show", 0, 0, {0, 0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(SharpScale, Letterbox, testing::ValuesIn(letterbox_cases), CaseName());

TEST(SharpScale, WholeFactorsRepeatThePixels) {
  const std::vector<uint32_t> src = {0x000000, 0xAA0000, 0x00AA00, 0xFFFFFF};  // 2 x 2
  const std::vector<uint32_t> dst = sharp_scale(src, 2, 2, 4, 6);
  ASSERT_EQ(dst.size(), 24u);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dst[static_cast<size_t>(y * 4 + x)], src[static_cast<size_t>((y / 3) * 2 + x / 2)]) << x << "," << y;
}

TEST(SharpScale, BetweenWholeFactorsNeighboursBlend) {
  // Black and white side by side, stretched to three: the middle pixel is half of each.
  EXPECT_EQ(sharp_scale({0x000000, 0xFFFFFF}, 2, 1, 3, 1), (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  // Each channel blends on its own; the unused top byte is dropped.
  EXPECT_EQ(sharp_scale({0xFF0000FF, 0xFF00FF00}, 2, 1, 3, 1), (std::vector<uint32_t>{0x0000FF, 0x008080, 0x00FF00}));
}

TEST(SharpScale, RefusesImagesItCannotScale) {
  EXPECT_TRUE(sharp_scale({1, 2, 3}, 2, 2, 4, 4).empty());
  EXPECT_TRUE(sharp_scale({1}, 1, 1, 0, 4).empty());
  // A window smaller than the screen still gets a picture of its size.
  EXPECT_EQ(sharp_scale(std::vector<uint32_t>(640 * 400, 0x5555FF), 640, 400, 320, 240),
            std::vector<uint32_t>(320 * 240, 0x5555FF));
}

// Each screen line, shown alone in white, as the window lines it lights: their sum in lines
// (an even scaling gives every line the same) and the brightest.
struct LineLight {
  double lines;
  uint32_t peak;
};
LineLight light_of(int screen_line, int screen_h, int window_h) {
  std::vector<uint32_t> src(static_cast<size_t>(screen_h), 0);
  src[static_cast<size_t>(screen_line)] = 0xFFFFFF;
  LineLight l{0, 0};
  for (uint32_t px : sharp_scale(src, 1, screen_h, 1, window_h)) {
    l.lines += (px & 255) / 255.0;
    l.peak = std::max(l.peak, px & 255);
  }
  return l;
}

struct HeightCase {
  std::string name;
  int screen_h, window_h;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class EveryScreenHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(EveryScreenHeight, LinesComeOutEvenAndSharp) {
  const auto& c = GetParam();
  const double ratio = static_cast<double>(c.window_h) / c.screen_h;
  for (int line = 0; line < c.screen_h; ++line) {
    const LineLight l = light_of(line, c.screen_h, c.window_h);
    // Repeating lines by a ratio that is not whole would give some lines one window line more
    // than others; here each differs from the ratio by a fraction of a line.
    EXPECT_NEAR(l.lines, ratio, 0.2) << "screen line " << line;
    // From twice the height on, every line still has a window line of its own full colour.
    if (ratio >= 2) {
      EXPECT_EQ(l.peak, 255u) << "screen line " << line;
    }
  }
}

std::vector<HeightCase> height_cases() {
  std::vector<HeightCase> cases;
  for (int screen_h : {200, 350, 400, 480})
    for (int window_h : {480, 768, 960, 1080})
      cases.push_back({"screen_" + std::to_string(screen_h) + "_window_" + std::to_string(window_h), screen_h, window_h});
  return cases;
}
INSTANTIATE_TEST_SUITE_P(SharpScale, EveryScreenHeight, testing::ValuesIn(height_cases()), CaseName());

TEST(SharpScale, ColumnsScaleLikeLines) {
  // The 640 columns into 1440: two each, then a blend; the picture is the same across.
  std::vector<uint32_t> src(640, 0);
  src[300] = 0xFFFFFF;
  const std::vector<uint32_t> row = sharp_scale(src, 640, 1, 1440, 1);
  double lit = 0;
  for (uint32_t px : row) lit += (px & 255) / 255.0;
  EXPECT_NEAR(lit, 1440.0 / 640, 0.2);
  EXPECT_EQ(*std::max_element(row.begin(), row.end()), 0xFFFFFFu);
}

// A few changed screen lines made anew (a blink, the clock) must give the very picture the whole
// scaling of the changed screen gives, by making only a few window lines.
struct LinesCase {
  const char* name;
  int src_w, src_h, dst_w, dst_h;
  int top, bottom;  // the screen lines that change
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class ChangedLines : public testing::TestWithParam<LinesCase> {};

std::vector<uint32_t> noise(size_t n, uint32_t seed) {
  std::vector<uint32_t> v(n);
  for (uint32_t& px : v) {
    seed = seed * 1664525u + 1013904223u;
    px = (seed >> 8) & 0xFFFFFFu;
  }
  return v;
}

TEST_P(ChangedLines, AreTheWholeScalingOfTheChangedScreen) {
  const LinesCase& c = GetParam();
  const size_t src_n = static_cast<size_t>(c.src_w) * static_cast<size_t>(c.src_h);
  std::vector<uint32_t> src = noise(src_n, 1);
  std::vector<uint32_t> dst = sharp_scale(src, c.src_w, c.src_h, c.dst_w, c.dst_h);
  const std::vector<uint32_t> changed = noise(src_n, 2);
  std::copy(changed.begin() + static_cast<std::ptrdiff_t>(c.top) * c.src_w,
            changed.begin() + static_cast<std::ptrdiff_t>(c.bottom) * c.src_w,
            src.begin() + static_cast<std::ptrdiff_t>(c.top) * c.src_w);
  const LineSpan made = sharp_scale_lines(src.data(), c.src_w, c.src_h, dst.data(), c.dst_w, c.dst_h, c.top, c.bottom);
  const std::vector<uint32_t> whole = sharp_scale(src, c.src_w, c.src_h, c.dst_w, c.dst_h);
  size_t differing = 0;
  for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] != dst[i];
  EXPECT_EQ(differing, 0u);
  // No more than the changed lines' share of the window, and one blended line either side.
  const double share = static_cast<double>(c.bottom - c.top) * c.dst_h / c.src_h;
  EXPECT_GE(made.top, 0);
  EXPECT_LE(made.bottom, c.dst_h);
  EXPECT_GE(made.bottom - made.top, static_cast<int>(share));
  EXPECT_LE(made.bottom - made.top, static_cast<int>(share) + 3);
}

const LinesCase lines_cases[] = {
    {"clock_row_640x480", 640, 400, 640, 480, 320, 336},
    {"clock_row_fullscreen_1066x800", 640, 400, 1066, 800, 320, 336},
    {"first_row_1280x960", 640, 400, 1280, 960, 0, 16},
    {"last_row_800x600", 640, 400, 800, 600, 384, 400},
    {"one_graphics_line_640x480", 640, 200, 640, 480, 100, 101},
};
INSTANTIATE_TEST_SUITE_P(SharpScale, ChangedLines, testing::ValuesIn(lines_cases), CaseName());

TEST(SharpScale, NoChangedLinesMakeNothing) {
  const std::vector<uint32_t> src = noise(640 * 400, 3);
  std::vector<uint32_t> dst(640 * 480, 7);
  const LineSpan made = sharp_scale_lines(src.data(), 640, 400, dst.data(), 640, 480, 200, 200);
  EXPECT_EQ(made.top, made.bottom);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 7u), 640 * 480);
}

}  // namespace
}  // namespace tv::test
