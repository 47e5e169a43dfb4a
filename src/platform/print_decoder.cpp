#include "platform/print_decoder.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "console/font.hpp"

namespace tv {

namespace {

// Head positions are kept in 1/1800 inch, which every resolution here divides: 60 and 75
// dots, 72 pins and 300 LaserJet units per inch.
constexpr int64_t inch = 1800;
constexpr int64_t char_width = inch / 10, default_line = inch / 6, pin_height = inch / 72;
constexpr int64_t laser_unit = inch / 300;
constexpr int64_t sheet_width = inch * 17 / 2, sheet_height = inch * 11;
constexpr int64_t largest_page = 2;  // sheets: beyond this a page's dots are lost
constexpr char esc = '\x1B';

struct TextMark {
  int64_t x, y;
  uint8_t ch;
};
struct PinColumn {
  int64_t x, y, width;
  uint8_t pins;  // bit 7 the top pin
};
struct RasterRow {
  int64_t x, y, dot;
  size_t offset, count;  // into the page's raster bytes
};

struct PageMarks {
  std::vector<TextMark> text;
  std::vector<PinColumn> pins;
  std::vector<RasterRow> rows;
  std::string raster_bytes;
  bool empty() const { return text.empty() && pins.empty() && rows.empty(); }
};

// Lays the marks of one page onto its dots.
class PageRaster {
 public:
  explicit PageRaster(const PageMarks& marks) {
    if (!marks.rows.empty()) {
      unit_x_ = unit_y_ = inch / 75;
      for (const RasterRow& r : marks.rows) unit_x_ = unit_y_ = std::min(unit_x_, r.dot);
    }
    int64_t right = sheet_width, bottom = sheet_height;
    const auto reach = [&](int64_t x, int64_t y) {
      right = std::max(right, std::min(x, sheet_width * largest_page));
      bottom = std::max(bottom, std::min(y, sheet_height * largest_page));
    };
    for (const TextMark& t : marks.text) reach(t.x + char_width, t.y + 8 * pin_height);
    for (const PinColumn& c : marks.pins) reach(c.x + c.width, c.y + 8 * pin_height);
    for (const RasterRow& r : marks.rows) reach(r.x + 8 * static_cast<int64_t>(r.count) * r.dot, r.y + r.dot);
    page_.dots_per_inch_x = static_cast<int>(inch / unit_x_);
    page_.dots_per_inch_y = static_cast<int>(inch / unit_y_);
    page_.width = static_cast<int>((right + unit_x_ - 1) / unit_x_);
    page_.height = static_cast<int>((bottom + unit_y_ - 1) / unit_y_);
    page_.dots.assign(static_cast<size_t>(page_.width) * static_cast<size_t>(page_.height), 0);
  }

  // The dots nearest the rectangle [x0, x1) x [y0, y1), at least one each way.
  void fill(int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
    const int64_t a = nearest(x0, unit_x_), b = std::max(a + 1, nearest(x1, unit_x_));
    const int64_t c = nearest(y0, unit_y_), d = std::max(c + 1, nearest(y1, unit_y_));
    for (int64_t y = c; y < std::min<int64_t>(d, page_.height); ++y)
      for (int64_t x = a; x < std::min<int64_t>(b, page_.width); ++x)
        page_.dots[static_cast<size_t>(y * page_.width + x)] = 1;
  }

  PrintedPage take() { return std::move(page_); }

 private:
  static int64_t nearest(int64_t u, int64_t unit) { return (u + unit / 2) / unit; }
  int64_t unit_x_ = inch / 60, unit_y_ = inch / 72;
  PrintedPage page_;
};

PrintedPage lay_out(const PageMarks& marks) {
  PageRaster r(marks);
  for (const TextMark& t : marks.text) {
    const uint8_t* rows = glyph(8, t.ch);
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if (rows[gy] & (0x80 >> gx))
          r.fill(t.x + gx * char_width / 8, t.x + (gx + 1) * char_width / 8, t.y + gy * pin_height,
                 t.y + (gy + 1) * pin_height);
  }
  for (const PinColumn& c : marks.pins)
    for (int i = 0; i < 8; ++i)
      if (c.pins & (0x80 >> i)) r.fill(c.x, c.x + c.width, c.y + i * pin_height, c.y + (i + 1) * pin_height);
  for (const RasterRow& row : marks.rows)
    for (size_t b = 0; b < row.count; ++b) {
      const auto byte = static_cast<uint8_t>(marks.raster_bytes[row.offset + b]);
      for (int i = 0; i < 8; ++i)
        if (byte & (0x80 >> i)) {
          const int64_t x = row.x + (static_cast<int64_t>(b) * 8 + i) * row.dot;
          r.fill(x, x + row.dot, row.y, row.y + row.dot);
        }
    }
  return r.take();
}

// A PCL parameter: its value and whether it was signed (a relative move).
struct PclValue {
  double value = 0;
  bool relative = false;
};

class Decoder {
 public:
  Decoder(std::string_view in, const PrintDecodeOptions& options) : in_(in), options_(options) {}

  std::vector<PrintedPage> run() {
    while (more()) {
      const auto b = next();
      if (b == static_cast<uint8_t>(esc)) {
        escape();
      } else if (b < 32 || b == 127) {
        control(b);
      } else {
        if (options_.text) marks_.text.push_back({x_, y_, b});
        x_ += char_width;
      }
    }
    end_page();
    return std::move(pages_);
  }

 private:
  bool more() const { return at_ < in_.size(); }
  uint8_t next() { return static_cast<uint8_t>(in_[at_++]); }
  uint8_t peek() const { return static_cast<uint8_t>(in_[at_]); }
  std::string_view take(size_t n) {
    n = std::min(n, in_.size() - at_);
    const std::string_view s = in_.substr(at_, n);
    at_ += n;
    return s;
  }
  size_t two_byte_count() {
    const size_t lo = more() ? next() : 0, hi = more() ? next() : 0;
    return lo + 256 * hi;
  }

  void control(uint8_t b) {
    switch (b) {
      case '\r': x_ = 0; break;
      case '\n': y_ += line_; break;
      case '\f': end_page(); break;
      case '\b': x_ = std::max<int64_t>(0, x_ - char_width); break;
      default: break;
    }
  }

  void end_page() {
    // Columns or raster rows of blank bytes put nothing on paper: such a page is blank too.
    if (!marks_.empty()) {
      PrintedPage page = lay_out(marks_);
      if (std::find(page.dots.begin(), page.dots.end(), 1) != page.dots.end()) pages_.push_back(std::move(page));
    }
    marks_ = PageMarks{};
    x_ = y_ = 0;
    raster_on_ = false;
  }

  void reset() {
    end_page();
    line_ = chosen_line_ = default_line;
    raster_dot_ = inch / 75;
  }

  // n1 n2 then the columns; a density not drawn only moves past its bytes.
  void bit_image(int64_t column_width, size_t bytes_per_column = 1, bool drawn = true) {
    const size_t n = two_byte_count();
    const std::string_view data = take(n * bytes_per_column);
    if (drawn)
      for (char c : data) {
        marks_.pins.push_back({x_, y_, column_width, static_cast<uint8_t>(c)});
        x_ += column_width;
      }
  }

  void escape() {
    if (!more()) return;
    const uint8_t c = next();
    if (c == '*' && more() && !std::islower(peek())) return epson_graphics();
    if (c >= 0x21 && c <= 0x2F) return pcl(c);
    const auto arg = [&]() -> int64_t { return more() ? next() : 0; };
    switch (c) {
      case 'K': return bit_image(inch / 60);
      case 'L': case 'Y': return bit_image(inch / 120);
      case 'Z': return bit_image(inch / 240);
      case 'A': line_ = chosen_line_ = arg() * pin_height; return;
      // IBM Graphics: ESC 2 puts the spacing of the last ESC A in force.
      case '2': line_ = chosen_line_; return;
      case '0': line_ = inch / 8; return;
      case '1': line_ = 7 * pin_height; return;
      case '3': line_ = arg() * inch / 216; return;
      case 'J': y_ += arg() * inch / 216; return;
      case '@': line_ = chosen_line_ = default_line; return;
      case 'E':  // a LaserJet's reset; on a dot-matrix printer emphasised type
        if (laser_) reset();
        return;
      default: return;
    }
  }

  // ESC * m n1 n2: a bit image of density m (only the 60-dot one is drawn).
  void epson_graphics() {
    const uint8_t m = next();
    if (m == 0) return bit_image(inch / 60);
    bit_image(inch / 60, m >= 32 ? 3 : 1, false);
  }

  // ESC, a group character, then values each ended by a parameter letter: lower case goes on
  // to the next value, upper case ends the command.
  void pcl(uint8_t family) {
    if (!more() || !std::islower(peek())) return;
    const uint8_t group = next();
    laser_ = true;
    for (;;) {
      const size_t start = at_;
      PclValue v;
      if (more() && (peek() == '+' || peek() == '-')) v.relative = true;
      while (more() && (std::isdigit(peek()) || peek() == '+' || peek() == '-' || peek() == '.')) ++at_;
      v.value = std::atof(std::string(in_.substr(start, at_ - start)).c_str());
      if (!more()) return;
      const uint8_t p = peek();
      if (!std::isalpha(p) && p != '@' && p != '[' && p != '\\' && p != ']' && p != '^') return;
      ++at_;
      pcl_command(family, group, static_cast<uint8_t>(std::toupper(p)), v);
      if (!std::islower(p)) return;
    }
  }

  void pcl_command(uint8_t family, uint8_t group, uint8_t parameter, const PclValue& v) {
    const auto units = static_cast<int64_t>(v.value);
    if (parameter == 'W') {
      const std::string_view data = take(static_cast<size_t>(std::max<int64_t>(0, units)));
      if (family == '*' && group == 'b') raster_row(data);
      return;
    }
    if (family != '*') return;
    if (group == 'p' && (parameter == 'X' || parameter == 'Y')) {
      int64_t& at = parameter == 'X' ? x_ : y_;
      at = std::max<int64_t>(0, (v.relative ? at : 0) + units * laser_unit);
    } else if (group == 't' && parameter == 'R' && units > 0 && units <= 300) {
      raster_dot_ = inch / units;
    } else if (group == 'r' && parameter == 'A') {
      start_raster(units == 1 ? x_ : 0);
    } else if (group == 'r' && (parameter == 'B' || parameter == 'C')) {
      if (raster_on_) y_ = raster_y_;
      raster_on_ = false;
    }
  }

  void start_raster(int64_t left) {
    raster_on_ = true;
    raster_x_ = left;
    raster_y_ = y_;
  }

  // Each row lies below the last, from the raster's left edge, whatever the text cursor did.
  void raster_row(std::string_view data) {
    if (!raster_on_) start_raster(0);
    marks_.rows.push_back({raster_x_, raster_y_, raster_dot_, marks_.raster_bytes.size(), data.size()});
    marks_.raster_bytes += data;
    raster_y_ += raster_dot_;
  }

  std::string_view in_;
  PrintDecodeOptions options_;
  size_t at_ = 0;
  int64_t x_ = 0, y_ = 0;
  int64_t line_ = default_line, chosen_line_ = default_line;
  bool laser_ = false, raster_on_ = false;
  int64_t raster_x_ = 0, raster_y_ = 0, raster_dot_ = inch / 75;
  PageMarks marks_;
  std::vector<PrintedPage> pages_;
};

}  // namespace

std::vector<PrintedPage> decode_print(std::string_view bytes, const PrintDecodeOptions& options) {
  return Decoder(bytes, options).run();
}

}  // namespace tv
