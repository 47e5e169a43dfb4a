#pragma once
// What a printer makes of the bytes this program sends it: the Epson / IBM Graphics bit-image
// and line-spacing commands and the LaserJet raster commands, turned into pages of dots.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tv {

// One sheet of paper; a dot is black or white. Dot-matrix pages have the bit image's own dots
// (60 per inch across, 72 down), LaserJet pages the raster's (75 per inch, or what *t set).
struct PrintedPage {
  int width = 0, height = 0;
  int dots_per_inch_x = 60, dots_per_inch_y = 72;
  std::vector<uint8_t> dots;  // row by row, 1 = black
  bool black(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  }
};

struct PrintDecodeOptions {
  bool text = true;  // print text characters (8x8 glyphs in 10-per-inch cells); false: only move the head
};

// The pages the bytes fill, in order; a page ends at a form feed or a LaserJet reset, and one
// with nothing on it is not counted. Any bytes decode: unknown commands are skipped, and what
// falls beyond twice a sheet's size is lost.
std::vector<PrintedPage> decode_print(std::string_view bytes, const PrintDecodeOptions& options = {});

}  // namespace tv
