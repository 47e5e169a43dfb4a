/*
 * Writes the graphics screen as SVG text from its record of drawn shapes and cells. svg_picture()
 * merges the two lists by their order numbers and hands each shape, or run of neighbouring cells,
 * to an SvgWriter, which appends elements to one string. Later elements cover earlier ones, so the
 * order of these calls is the order of painting. Clip rectangles are gathered on the way and
 * defined at the end by finish().
 */
#include "platform/svg_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "console/cp437.hpp"
#include "console/graphics_screen.hpp"

namespace tv {

namespace {

// The mask keeps the number to six digits, so it fits the buffer with the # and the ending zero:
// 0xAA gives #0000AA.
std::string colour_text(uint32_t rgb) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return s;
}

std::string number(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", v);
  return s;
}

// These three characters are markup in XML text. Quotes can stay, since the result goes between
// tags and not into an attribute.
void append_escaped(std::string& out, char32_t cp) {
  switch (cp) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    default: append_utf8(out, cp); break;
  }
}

// The runs of a 16-bit dot pattern, on first: "3,1,..." in steps along the major axis.
std::vector<int> pattern_runs(uint16_t style) {
  // Over the pattern's shortest period: 0xF0F0 is four on and four off.
  int period = 1;
  while (period < 16 && static_cast<uint16_t>((style << period) | (style >> (16 - period))) != style) period *= 2;
  std::vector<int> runs;
  // The list must begin with an on run, so a pattern that starts with a clear bit gets a first run
  // of 0: 0x0F0F gives 0,4,4 and then a closing 0.
  bool on = true;
  int run = 0;
  for (int bit = 15; bit > 15 - period; --bit) {
    const bool set = (style >> bit) & 1;
    if (set != on) {
      runs.push_back(run);
      on = set;
      run = 0;
    }
    ++run;
  }
  runs.push_back(run);
  if (runs.size() % 2 == 1) runs.push_back(0);  // an odd list would repeat with on and off swapped
  return runs;
}

// Keeps a reference to the screen, which must outlive the writer. The constructor opens the
// document and finish() closes it, so finish() is called once, after the last shape or text.
class SvgWriter {
 public:
  SvgWriter(const GraphicsScreen& screen, int scale) : screen_(screen), palette_(screen.rgb_palette()) {
    const int w = screen.width(), h = screen.height();
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Only width and height are scaled; the viewBox keeps screen pixels. A 320 x 200 screen at
    // scale 2 is 640 x 400 with coordinates up to 320 and 200.
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(w * scale) +
            "\" height=\"" + std::to_string(h * scale) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
            std::to_string(h) + "\" font-family=\"'DejaVu Sans Mono', monospace\">\n";
    out_ += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
            "\" fill=\"" + colour(0) + "\"/>\n";
  }

  void shape(const DrawnShape& s) {
    // A line of no length is drawn as a point too: it has no direction, and steps below would be 0
    // and a divisor.
    const bool single = s.kind == DrawnShape::Kind::point || (s.x1 == s.x2 && s.y1 == s.y2);
    if (single) {
      out_ += "<rect x=\"" + std::to_string(s.x1) + "\" y=\"" + std::to_string(s.y1) +
              "\" width=\"1\" height=\"1\" fill=\"" + colour(s.colour) + "\"/>\n";
      return;
    }
    // From pixel centre to pixel centre, half a step longer at each end, so butt ends cover the
    // end pixels and each step of the dot pattern is one length unit.
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double steps = std::max(std::abs(dx), std::abs(dy));
    // Half a step along the line: from (0,0) to (4,2) there are 4 steps, so ux is 0.5 and uy 0.25,
    // and the line runs from (0,0.25) to (5,2.75).
    const double ux = dx / steps / 2, uy = dy / steps / 2;
    out_ += "<line x1=\"" + number(s.x1 + 0.5 - ux) + "\" y1=\"" + number(s.y1 + 0.5 - uy) + "\" x2=\"" +
            number(s.x2 + 0.5 + ux) + "\" y2=\"" + number(s.y2 + 0.5 + uy) + "\" stroke=\"" + colour(s.colour) + "\"";
    if (s.style != 0xFFFF) {
      // Dashes are measured along the line, while the pattern counts steps on the longer axis. For
      // (0,0) to (4,2) a step is about 1.118 long, so a run of 4 becomes 4.47214.
      const double unit = std::hypot(dx, dy) / steps;
      out_ += " stroke-dasharray=\"";
      bool first = true;
      for (int run : pattern_runs(s.style)) {
        if (!first) out_ += ",";
        out_ += number(run * unit);
        first = false;
      }
      out_ += "\"";
    }
    // The corners are sorted because a line may run in either direction; a clip is named only when
    // it would cut this box.
    const PixelRect box{std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
    if (box.intersected(s.clip) != box) out_ += " clip-path=\"url(#" + clip_id(s.clip) + ")\"";
    out_ += "/>\n";
  }

  // Cells next to each other on a row, drawn one after another in one colour.
  void text(const std::vector<DrawnCell>& run) {
    const int h = screen_.cell_height();
    const DrawnCell& first = run.front();
    // Rows and columns count from 1 and cells are 8 wide, so column 3 starts at x = 16.
    const int x = (first.col - 1) * 8, y = (first.row - 1) * h, w = 8 * static_cast<int>(run.size());
    // Text is drawn opaque: its cells' background hides what was under them.
    out_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
            "\" height=\"" + std::to_string(h) + "\" fill=\"" + colour(0) + "\"/>\n";
    std::string chars;
    bool blank = true;
    for (const DrawnCell& c : run) {
      const char32_t cp = cp437_to_unicode(c.ch);
      if (cp != U' ' && cp != 0 && cp != 0xA0) blank = false;
      // XML cannot hold character 0, so it is written as a space, which keeps the later characters
      // in their columns.
      append_escaped(chars, cp == 0 ? U' ' : cp);
    }
    // The background above is already written, so blank cells still erase what was under them.
    if (blank) return;
    // The baseline lies at 0.8 of the cell height, 12.8 for a first row 16 high. textLength fits
    // the run to its cells whatever width the viewer's font has.
    out_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + number(y + h * 0.8) + "\" font-size=\"" +
            std::to_string(h) + "\" textLength=\"" + std::to_string(w) +
            "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\" fill=\"" + colour(first.colour) + "\">" +
            chars + "</text>\n";
  }

  std::string finish() {
    if (!clips_.empty()) {
      out_ += "<defs>\n";
      for (const auto& [corners, id] : clips_) {
        const auto [x1, y1, x2, y2] = corners;
        const PixelRect r{x1, y1, x2, y2};
        out_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(r.x1) + "\" y=\"" + std::to_string(r.y1) +
                "\" width=\"" + std::to_string(r.width()) + "\" height=\"" + std::to_string(r.height()) +
                "\"/></clipPath>\n";
      }
      out_ += "</defs>\n";
    }
    out_ += "</svg>\n";
    // A member is not moved on return by itself; the move saves copying the whole document and
    // leaves the writer spent.
    return std::move(out_);
  }

 private:
  std::string colour(int index) const { return colour_text(palette_[static_cast<size_t>(index & 15)]); }

  // Equal rectangles share one id. The number is taken before the insertion, so the first is
  // clip1.
  std::string clip_id(const PixelRect& r) {
    const auto key = std::make_tuple(r.x1, r.y1, r.x2, r.y2);
    auto it = clips_.find(key);
    if (it == clips_.end()) it = clips_.emplace(key, "clip" + std::to_string(clips_.size() + 1)).first;
    return it->second;
  }

  const GraphicsScreen& screen_;
  std::array<uint32_t, 16> palette_;
  std::map<std::tuple<int, int, int, int>, std::string> clips_;
  std::string out_;
};

}  // namespace

std::string svg_picture(const GraphicsScreen& screen, int scale) {
  SvgWriter svg(screen, scale);
  const std::vector<DrawnShape> shapes = screen.record().shapes();
  const std::vector<DrawnCell> cells = screen.record().cells();
  // Shapes and text in the order drawn, since text covers what lies under its cells.
  size_t s = 0, c = 0;
  while (s < shapes.size() || c < cells.size()) {
    // Takes the shape when no cells are left or when it was drawn before the next cell.
    if (c == cells.size() || (s < shapes.size() && shapes[s].order < cells[c].order)) {
      svg.shape(shapes[s++]);
      continue;
    }
    std::vector<DrawnCell> run{cells[c++]};
    // A run ends at a gap, a new row or colour, or a break in the order numbers, so one text
    // element never spans something drawn in between.
    while (c < cells.size() && cells[c].row == run.back().row && cells[c].col == run.back().col + 1 &&
           cells[c].colour == run.back().colour && cells[c].order == run.back().order + 1 &&
           (s == shapes.size() || shapes[s].order > cells[c].order))
      run.push_back(cells[c++]);
    svg.text(run);
  }
  return svg.finish();
}

}  // namespace tv
