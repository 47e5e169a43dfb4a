#pragma once
// The graphics screens of display modes 0-3: 640 x 200/200/350/480 palette indices.
#include <array>
#include <cstdint>
#include <vector>

#include "console/pixel_rect.hpp"

namespace tv {

// The 16 standard CGA/EGA colours as 0xRRGGBB.
extern const std::array<uint32_t, 16> standard_colours;

// A line or a single point as the program drew it, before it became pixels.
struct DrawnShape {
  enum class Kind : uint8_t { line, point };
  Kind kind = Kind::line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a point is (x1, y1)
  uint8_t colour = 0;
  uint16_t style = 0xFFFF;
  bool exclusive = false;  // drawn by exclusive-or
  PixelRect clip;          // the clip window it was drawn under
  uint64_t order = 0;      // when, among everything recorded
};

// A character cell of graphics text.
struct DrawnCell {
  int row = 0, col = 0;
  uint8_t ch = ' ';
  uint8_t colour = 0;
  uint64_t order = 0;
};

struct SavedArea {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int x = 0, y = 0;  // where it was saved from
  // The drawing record's count when the area was saved, and what it held wholly inside the area.
  uint64_t drawn_before = 0;
  std::vector<DrawnShape> shapes;
  std::vector<DrawnCell> cells;
};

// The drawing calls that made what the screen shows, so that a picture of it can be drawn again
// at any size. It follows the pixels: what a clear, a restored area or a scroll takes off the
// screen leaves the record too; a shape drawn again in the same place takes the old one's place
// (so erasing by drawing in colour 0 does not make it grow), and an exclusive-or shape drawn
// twice is gone, as its pixels are.
class DrawingRecord {
 public:
  DrawingRecord();
  void clear();
  void add(DrawnShape shape);
  void add_cell(int row, int col, uint8_t ch, uint8_t colour);
  // Drops what was recorded from `since` on and lies wholly inside r (cells of cell_height).
  void erase_inside(const PixelRect& r, uint64_t since, int cell_height);
  // What lies wholly inside r moves up by `rows` pixels (cells by whole cells); what would leave
  // r at its top goes.
  void scroll_up(const PixelRect& r, int rows, int cell_height);
  // What lies wholly inside r, for an area saved from under a prompt.
  void copy_inside(const PixelRect& r, int cell_height, std::vector<DrawnShape>& shapes,
                   std::vector<DrawnCell>& cells) const;
  // Puts back what copy_inside took and the record no longer holds, moved by (dx, dy) pixels
  // (whole cells for the cells), as it was drawn then.
  void put_back(const std::vector<DrawnShape>& shapes, const std::vector<DrawnCell>& cells, int dx, int dy,
                int cell_height);
  uint64_t count() const { return next_order_; }
  // In the order drawn.
  std::vector<DrawnShape> shapes() const;
  std::vector<DrawnCell> cells() const;

 private:
  // Drawing only appends, so that recording costs next to nothing; the log is compacted (a shape
  // drawn over in its place, an exclusive-or pair) band by band when it has grown fourfold.
  // Each shape is kept in the band of 16 pixel rows the top of what it shows lies in, so that clearing a few rows
  // (a read-out line) looks at those rows' shapes only; a shape and its twin share a band.
  struct Band {
    std::vector<DrawnShape> log;
    size_t compact_at = 0;
  };
  static constexpr int band_rows = 16;
  static std::vector<DrawnShape> compacted(std::vector<DrawnShape> log);
  static size_t band_of(int y);
  void append(const DrawnShape& shape);
  std::vector<Band> bands_;
  std::vector<DrawnCell> grid_;  // a cell per text cell; order 0 where nothing was drawn
  uint64_t next_order_ = 1;
};

struct CellReading {
  int ch = -1;      // the CP437 glyph the cell holds, -1 when none matches
  int colour = -1;  // its colour, -1 when none
};

class GraphicsScreen {
 public:
  GraphicsScreen();

  // Switches to the screen of a display mode (0-3) and clears it; palette and clip reset.
  void set_mode(int display_mode);
  int display_mode() const { return mode_; }
  static constexpr int screen_width = 640;
  int width() const { return screen_width; }
  int height() const { return height_; }
  int cell_height() const;  // 8, 14 or 16
  int text_rows() const;    // 25, or 30 on the 480-line screen
  int colour_count() const { return mode_ == 0 ? 2 : 16; }

  // Drawing is clipped to the clip window; colours are masked to the screen's colour count.
  void set_pixel(int x, int y, int colour);
  int get_pixel(int x, int y) const;  // 0 outside the screen
  // A line with a 16-bit dot pattern repeated along it (0xFFFF = solid).
  void draw_line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  // Exclusive-or drawing for cursors and marks: drawn twice, the screen is as it was. The same
  // pixels, clipping and dot pattern as set_pixel and draw_line.
  void xor_pixel(int x, int y, int colour);
  void xor_line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  SavedArea save_area(int x1, int y1, int x2, int y2) const;
  void restore_area(int x, int y, const SavedArea& area);
  void set_clip_window(int x1, int y1, int x2, int y2);
  void reset_clip_window();
  PixelRect clip_window() const { return clip_; }
  // Clears the clip window to colour 0.
  void clear();
  // Text scrolling: the part of pixel rows y1..y2 inside the clip window moves up by `rows`,
  // and what it uncovers there becomes colour 0; nothing outside the window changes.
  void scroll_up(int y1, int y2, int rows);
  // Text in character cells (1-based row and column), opaque: fg on colour 0.
  void draw_char(int row, int col, uint8_t ch, int fg);

  void reset_palette();
  // Each entry is one of the 16 standard colours.
  void set_palette(const std::array<int, 16>& table);
  // Display mode 0: the colour (0-15) the two-colour screen shows for its foreground.
  void set_colour_select(int v);
  int colour_select() const { return colour_select_; }
  // The colour each palette index shows now, as 0xRRGGBB.
  std::array<uint32_t, 16> rgb_palette() const;

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The glyph a text cell holds in one colour on colour 0 (for screen dumps).
  CellReading read_cell(int row, int col) const;
  // Bumped on every change, so a host redraws only what changed.
  uint64_t generation() const { return generation_; }
  // How the screen now shown was drawn.
  const DrawingRecord& record() const { return record_; }

 private:
  uint8_t masked(int colour) const { return static_cast<uint8_t>(colour & (colour_count() - 1)); }
  PixelRect whole_screen() const { return {0, 0, screen_width - 1, height_ - 1}; }
  void fill_rows(const PixelRect& r, uint8_t colour);
  // Visits the pixels draw_line would set, handing each to plot as a reference.
  template <typename Plot>
  void walk_line(int x1, int y1, int x2, int y2, uint16_t style, Plot plot);

  int mode_ = 0, height_ = 200;
  std::vector<uint8_t> pixels_;
  std::array<int, 16> palette_{};
  int colour_select_ = 15;
  PixelRect clip_{0, 0, 639, 199};
  uint64_t generation_ = 0;
  DrawingRecord record_;
  void record_shape(DrawnShape::Kind kind, int x1, int y1, int x2, int y2, int colour, uint16_t style, bool exclusive);
};

}  // namespace tv
