// Pictures of the graph screen and a result graph through the whole binary: {Picture NAME} into the
// dump directory, and the picture key's numbered files in the data directory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/png_file.hpp"
#include "platform/svg_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint32_t, 16> palette{};
  int at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  std::string colour(int x, int y) const;
};

Image read_image(const std::filesystem::path& file) {
  Image image;
  EXPECT_TRUE(read_indexed_png(file.string(), image.width, image.height, image.pixels, image.palette)) << file;
  return image;
}

std::string colour_text(uint32_t rgb) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06X", static_cast<unsigned>(rgb));
  return s;
}

std::string Image::colour(int x, int y) const { return colour_text(palette[static_cast<size_t>(at(x, y))]); }

struct Pictures : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir);
    std::string level = "Level series, hourly\r\n";
    char line[32];
    for (int i = 0; i < 600; ++i) {
      std::snprintf(line, sizeof line, "%.4f\r\n", 10 * std::sin(i * M_PI / 16) + 0.01 * i);
      level += line;
    }
    dir.write("data/LEVEL.DAT", level);
  }
  int run(const std::string& script) {
    return run_tracevue(dir.path(), script, "--drive B=" + (dir.path() / "data").string());
  }
  std::filesystem::path dump(const std::string& file) const { return dir.path() / "dump" / file; }

  // The picture's pixels are the screen dump's, each twice on each axis, in the same palette.
  void expect_pixels_of_the_screen(const std::string& snap, const std::string& picture) {
    const Image screen = read_image(dump(snap + ".png"));
    const Image scaled = read_image(dump(picture + ".png"));
    ASSERT_EQ(scaled.width, 2 * screen.width);
    ASSERT_EQ(scaled.height, 2 * screen.height);
    EXPECT_EQ(scaled.palette, screen.palette);
    int differing = 0;
    for (int y = 0; y < scaled.height; ++y)
      for (int x = 0; x < scaled.width; ++x) differing += scaled.at(x, y) != screen.at(x / 2, y / 2);
    EXPECT_EQ(differing, 0);
  }

  // The SVG's solid lines and points, and how many of them end on pixels of their own colour on
  // the screen (all but where something was drawn over an end later): the drawing calls are the
  // ones that drew the screen.
  struct Agreement {
    int lines = 0, points = 0, matching = 0;
    int shapes() const { return lines + points; }
  };
  Agreement agreement(const SvgDocument& svg, const std::string& snap) {
    const Image screen = read_image(dump(snap + ".png"));
    Agreement a;
    for (const SvgElement& l : svg.all("line")) {
      if (l.attributes.count("stroke-dasharray") || l.attributes.count("clip-path")) continue;
      ++a.lines;
      const double x1 = l.number("x1"), y1 = l.number("y1"), x2 = l.number("x2"), y2 = l.number("y2");
      // Drawn half a step past the centres of its end pixels.
      const double steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) - 1;
      const double ux = (x2 - x1) / (steps + 1) / 2, uy = (y2 - y1) / (steps + 1) / 2;
      const int px = static_cast<int>(std::floor(x1 + ux)), py = static_cast<int>(std::floor(y1 + uy));
      const int qx = static_cast<int>(std::floor(x2 - ux)), qy = static_cast<int>(std::floor(y2 - uy));
      const std::string stroke = l.attributes.at("stroke");
      a.matching += screen.colour(px, py) == stroke && screen.colour(qx, qy) == stroke;
    }
    for (const SvgElement& r : svg.all("rect")) {
      if (r.attributes.at("width") != "1" || r.attributes.at("height") != "1") continue;
      ++a.points;
      a.matching += screen.colour(static_cast<int>(r.number("x")), static_cast<int>(r.number("y"))) ==
                    r.attributes.at("fill");
    }
    return a;
  }
};

TEST_F(Pictures, OfTheGraphScreenArePixelsAndDrawingCalls) {
  ASSERT_EQ(run("I{Enter}{Enter}Gx{Snap graph}{Picture graph_picture}"), 0) << dir.read("stderr.txt");
  expect_pixels_of_the_screen("graph", "graph_picture");

  const SvgDocument svg = read_svg(dir.read("dump/graph_picture.svg"));
  ASSERT_TRUE(svg.well_formed);
  EXPECT_EQ(svg.elements[0].attributes.at("width"), "1280");
  EXPECT_EQ(svg.elements[0].attributes.at("height"), "960");
  const Agreement a = agreement(svg, "graph");
  EXPECT_GT(a.points, 511);  // a point for each column of the series
  EXPECT_GT(a.lines, 90);    // the frame and its ticks
  EXPECT_GE(a.matching, a.shapes() * 99 / 100);
  const auto texts = svg.texts();
  for (const char* label : {"level", ".dat", "N:", " 512 ", "Offset:"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

TEST_F(Pictures, OfAResultGraphHoldItsBarsAndTitle) {
  ASSERT_EQ(run("I{Enter}{Enter}Gx{Alt+A}AG{Snap acf}{Picture acf_picture}"), 0) << dir.read("stderr.txt");
  ASSERT_NE(dump_line(dir.path(), "acf.txt", 3).find("Auto-Correlation"), std::string::npos);
  expect_pixels_of_the_screen("acf", "acf_picture");

  const SvgDocument svg = read_svg(dir.read("dump/acf_picture.svg"));
  ASSERT_TRUE(svg.well_formed);
  const Agreement a = agreement(svg, "acf");
  EXPECT_GT(a.lines, 256);  // a bar for each lag shown
  EXPECT_GE(a.matching, a.shapes() * 99 / 100);
  std::string all;
  for (const std::string& t : svg.texts()) all += t + "|";
  EXPECT_NE(all.find("Auto-Correlation"), std::string::npos) << all;
  EXPECT_NE(all.find("-1.0"), std::string::npos) << all;
}

TEST_F(Pictures, TheKeyNumbersItsFilesInTheDataDirectory) {
  dir.write("TRACEVUE-002.svg", "a picture kept from before");
  ASSERT_EQ(run("{Picture}I{Enter}{Enter}Gx{Picture}{Picture}"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "TRACEVUE-004.png"));
  for (const char* base : {"TRACEVUE-001", "TRACEVUE-003"}) {
    const Image image = read_image(dir.path() / (std::string(base) + ".png"));
    EXPECT_EQ(image.width, 1280) << base;
    EXPECT_TRUE(read_svg(dir.read(std::string(base) + ".svg")).well_formed) << base;
  }
  EXPECT_EQ(dir.read("TRACEVUE-002.svg"), "a picture kept from before");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "TRACEVUE-002.png"));
  // The one on the menu, a text screen, took nothing and said so.
  const std::string said = dir.read("stderr.txt");
  EXPECT_NE(said.find("tracevue: no picture: the screen shown is not a graphics screen\n"), std::string::npos) << said;
  EXPECT_NE(said.find("TRACEVUE-003.png and .svg"), std::string::npos) << said;
}

}  // namespace
}  // namespace tv::test
