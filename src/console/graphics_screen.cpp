// The graphics screens: pixels, lines, areas, text cells and the palette they are shown with.
#include "console/graphics_screen.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "console/font.hpp"

namespace tv {

const std::array<uint32_t, 16> standard_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

constexpr int text_cols = 80;

struct ModeShape {
  int height, cell_height, text_rows;
};
constexpr std::array<ModeShape, 4> mode_shapes = {{{200, 8, 25}, {200, 8, 25}, {350, 14, 25}, {480, 16, 30}}};

using Bitmap = std::array<uint8_t, 16>;  // one byte per glyph row, unused rows 0

// Glyph bitmap -> code for one font. Codes from 32 up are entered first, so where glyphs
// coincide (the blanks 0, 32 and 255) the printable, lowest code is the one read back.
std::map<Bitmap, int> build_glyph_index(int cell_height) {
  std::map<Bitmap, int> index;
  auto enter = [&](int code) {
    Bitmap b{};
    const uint8_t* g = glyph(cell_height, static_cast<uint8_t>(code));
    std::copy(g, g + cell_height, b.begin());
    index.try_emplace(b, code);
  };
  for (int code = 32; code < 256; ++code) enter(code);
  for (int code = 0; code < 32; ++code) enter(code);
  return index;
}

const std::map<Bitmap, int>& glyph_index(int cell_height) {
  if (cell_height == 8) {
    static const auto index = build_glyph_index(8);
    return index;
  }
  if (cell_height == 14) {
    static const auto index = build_glyph_index(14);
    return index;
  }
  static const auto index = build_glyph_index(16);
  return index;
}

}  // namespace

namespace {

constexpr int grid_rows = 30;  // the most text rows of any mode
constexpr size_t minimum_compaction = 4096;

// Exclusive-or shapes cancel only their own twin; a plain one is replaced by whatever plain shape
// is drawn over it in its place.
struct ShapeKey {
  DrawnShape::Kind kind;
  int x1, y1, x2, y2;
  bool exclusive;
  int colour, style;
  explicit ShapeKey(const DrawnShape& s)
      : kind(s.kind), x1(s.x1), y1(s.y1), x2(s.x2), y2(s.y2), exclusive(s.exclusive),
        colour(s.exclusive ? s.colour : 0), style(s.exclusive ? s.style : 0) {}
  bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
  size_t operator()(const ShapeKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.kind) * 0x9E3779B97F4A7C15ULL;
    for (int v : {k.x1, k.y1, k.x2, k.y2, k.exclusive ? 1 : 0, k.colour, k.style})
      h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ULL;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

PixelRect extent_of(const DrawnShape& s) {
  const PixelRect box{std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
  return box.intersected(s.clip);
}

PixelRect extent_of(const DrawnCell& c, int cell_height) {
  const int x = (c.col - 1) * 8, y = (c.row - 1) * cell_height;
  return {x, y, x + 7, y + cell_height - 1};
}

bool inside(const PixelRect& what, const PixelRect& r) {
  return !what.empty() && what.intersected(r) == what;
}

size_t grid_index(int row, int col) {
  if (row < 1 || row > grid_rows || col < 1 || col > 80) return SIZE_MAX;
  return static_cast<size_t>((row - 1) * 80 + col - 1);
}

}  // namespace

DrawingRecord::DrawingRecord() : grid_(static_cast<size_t>(grid_rows * 80)) { clear(); }

size_t DrawingRecord::band_of(int y) {
  constexpr int last = 480 / band_rows - 1;
  return static_cast<size_t>(std::clamp(y / band_rows, 0, last));
}

void DrawingRecord::append(const DrawnShape& shape) {
  Band& band = bands_[band_of(extent_of(shape).y1)];
  band.log.push_back(shape);
  if (band.log.size() >= band.compact_at) {
    band.log = compacted(std::move(band.log));
    band.compact_at = std::max(minimum_compaction, 4 * band.log.size());
  }
}

void DrawingRecord::clear() {
  bands_.assign(480 / band_rows, Band{{}, minimum_compaction});
  std::fill(grid_.begin(), grid_.end(), DrawnCell{});
}

std::vector<DrawnShape> DrawingRecord::compacted(std::vector<DrawnShape> log) {
  const auto earlier = [](const DrawnShape& a, const DrawnShape& b) { return a.order < b.order; };
  if (!std::is_sorted(log.begin(), log.end(), earlier)) std::stable_sort(log.begin(), log.end(), earlier);  // put back
  std::unordered_map<ShapeKey, int, ShapeKeyHash> drawn;
  drawn.reserve(log.size());
  for (const DrawnShape& s : log) ++drawn[ShapeKey(s)];
  // From the latest back: the last of each plain shape stays, an exclusive-or one only when it
  // was drawn an odd number of times.
  std::vector<DrawnShape> kept;
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    auto found = drawn.find(ShapeKey(*it));
    if (found->second == 0) continue;
    const bool shown = !it->exclusive || found->second % 2 == 1;
    found->second = 0;
    if (shown) kept.push_back(*it);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

void DrawingRecord::add(DrawnShape shape) {
  shape.order = next_order_++;
  append(shape);
}

void DrawingRecord::add_cell(int row, int col, uint8_t ch, uint8_t colour) {
  const size_t at = grid_index(row, col);
  if (at != SIZE_MAX) grid_[at] = DrawnCell{row, col, ch, colour, next_order_};
  ++next_order_;
}

void DrawingRecord::erase_inside(const PixelRect& r, uint64_t since, int cell_height) {
  if (r.empty()) return;
  // A shape wholly inside r has the top of what it shows in one of r's bands.
  for (size_t b = band_of(r.y1); b <= band_of(r.y2); ++b)
    std::erase_if(bands_[b].log, [&](const DrawnShape& s) { return s.order >= since && inside(extent_of(s), r); });
  // Only the text rows r reaches.
  const size_t first = static_cast<size_t>(std::clamp(r.y1 / cell_height, 0, grid_rows)) * 80;
  const size_t end = static_cast<size_t>(std::clamp(r.y2 / cell_height + 1, 0, grid_rows)) * 80;
  for (size_t i = first; i < end; ++i) {
    DrawnCell& c = grid_[i];
    if (c.order != 0 && c.order >= since && inside(extent_of(c, cell_height), r)) c = DrawnCell{};
  }
}

void DrawingRecord::scroll_up(const PixelRect& r, int rows, int cell_height) {
  std::vector<DrawnShape> moved_shapes;
  for (Band& band : bands_) {
    std::erase_if(band.log, [&](const DrawnShape& s) {
      if (!inside(extent_of(s), r)) return false;
      DrawnShape m = s;
      m.y1 -= rows;
      m.y2 -= rows;
      m.clip = {s.clip.x1, s.clip.y1 - rows, s.clip.x2, s.clip.y2 - rows};
      if (std::min(m.y1, m.y2) >= r.y1) moved_shapes.push_back(m);
      return true;
    });
  }
  for (const DrawnShape& m : moved_shapes) append(m);
  std::vector<DrawnCell> grid(grid_.size());
  for (const DrawnCell& c : grid_) {
    if (c.order == 0) continue;
    DrawnCell moved = c;
    if (inside(extent_of(c, cell_height), r)) {
      if (rows % cell_height != 0) continue;  // no longer in a cell of its own
      moved.row -= rows / cell_height;
      if ((moved.row - 1) * cell_height < r.y1) continue;
    }
    const size_t at = grid_index(moved.row, moved.col);
    if (at != SIZE_MAX && moved.order > grid[at].order) grid[at] = moved;
  }
  grid_ = std::move(grid);
}

void DrawingRecord::copy_inside(const PixelRect& r, int cell_height, std::vector<DrawnShape>& shapes,
                                std::vector<DrawnCell>& cells) const {
  if (r.empty()) return;
  for (size_t b = band_of(r.y1); b <= band_of(r.y2); ++b)
    for (const DrawnShape& s : bands_[b].log)
      if (inside(extent_of(s), r)) shapes.push_back(s);
  for (const DrawnCell& c : grid_)
    if (c.order != 0 && inside(extent_of(c, cell_height), r)) cells.push_back(c);
}

void DrawingRecord::put_back(const std::vector<DrawnShape>& shapes, const std::vector<DrawnCell>& cells, int dx,
                             int dy, int cell_height) {
  std::unordered_set<uint64_t> held;
  if (dx == 0 && dy == 0)
    for (const Band& band : bands_)
      for (const DrawnShape& s : band.log) held.insert(s.order);
  for (DrawnShape s : shapes) {
    if (held.count(s.order)) continue;
    s.x1 += dx, s.x2 += dx, s.y1 += dy, s.y2 += dy;
    s.clip = {s.clip.x1 + dx, s.clip.y1 + dy, s.clip.x2 + dx, s.clip.y2 + dy};
    append(s);
  }
  if (dx % 8 != 0 || dy % cell_height != 0) return;  // no longer in cells of their own
  for (DrawnCell c : cells) {
    c.col += dx / 8, c.row += dy / cell_height;
    const size_t at = grid_index(c.row, c.col);
    if (at != SIZE_MAX) grid_[at] = c;
  }
}

std::vector<DrawnShape> DrawingRecord::shapes() const {
  std::vector<DrawnShape> all;
  for (const Band& band : bands_) {
    const std::vector<DrawnShape> kept = compacted(band.log);
    all.insert(all.end(), kept.begin(), kept.end());
  }
  std::sort(all.begin(), all.end(), [](const DrawnShape& a, const DrawnShape& b) { return a.order < b.order; });
  return all;
}

std::vector<DrawnCell> DrawingRecord::cells() const {
  std::vector<DrawnCell> out;
  for (const DrawnCell& c : grid_)
    if (c.order != 0) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const DrawnCell& a, const DrawnCell& b) { return a.order < b.order; });
  return out;
}

GraphicsScreen::GraphicsScreen() { set_mode(0); }

void GraphicsScreen::record_shape(DrawnShape::Kind kind, int x1, int y1, int x2, int y2, int colour,
                                  uint16_t style, bool exclusive) {
  DrawnShape s{kind, x1, y1, x2, y2, masked(colour), style, exclusive, clip_, 0};
  if (kind == DrawnShape::Kind::point ? clip_.contains(x1, y1) : !extent_of(s).empty()) record_.add(s);
}

void GraphicsScreen::set_mode(int display_mode) {
  mode_ = std::clamp(display_mode, 0, 3);
  height_ = mode_shapes[static_cast<size_t>(mode_)].height;
  pixels_.assign(static_cast<size_t>(screen_width * height_), 0);
  colour_select_ = 15;
  reset_palette();
  reset_clip_window();
  record_.clear();
  ++generation_;
}

int GraphicsScreen::cell_height() const { return mode_shapes[static_cast<size_t>(mode_)].cell_height; }

int GraphicsScreen::text_rows() const { return mode_shapes[static_cast<size_t>(mode_)].text_rows; }

void GraphicsScreen::set_pixel(int x, int y, int colour) {
  if (!clip_.contains(x, y)) return;
  pixels_[static_cast<size_t>(y * screen_width + x)] = masked(colour);
  record_shape(DrawnShape::Kind::point, x, y, x, y, colour, 0xFFFF, false);
  ++generation_;
}

void GraphicsScreen::xor_pixel(int x, int y, int colour) {
  if (!clip_.contains(x, y)) return;
  pixels_[static_cast<size_t>(y * screen_width + x)] ^= masked(colour);
  record_shape(DrawnShape::Kind::point, x, y, x, y, colour, 0xFFFF, true);
  ++generation_;
}

int GraphicsScreen::get_pixel(int x, int y) const {
  if (x < 0 || x >= screen_width || y < 0 || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y * screen_width + x)];
}

// Position i of n along the major axis has minor offset round(i * minor / n), halves up; only
// the positions whose major coordinate lies in the clip window are visited, so a line reaching
// far off the screen costs no more than one across it. The style is counted from (x1, y1) at
// every position, seen or clipped, so clipping does not shift the pattern.
template <typename Plot>
void GraphicsScreen::walk_line(int x1, int y1, int x2, int y2, uint16_t style, Plot plot) {
  if (clip_.empty() || style == 0) return;
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor_len = x_major ? std::llabs(dy) : std::llabs(dx);
  const int64_t major0 = x_major ? x1 : y1, minor0 = x_major ? y1 : x1;
  const int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int64_t lo = x_major ? clip_.x1 : clip_.y1, hi = x_major ? clip_.x2 : clip_.y2;

  // Positions i in 0..n with lo <= major0 + major_step * i <= hi.
  int64_t i_first = major_step > 0 ? lo - major0 : major0 - hi;
  int64_t i_last = major_step > 0 ? hi - major0 : major0 - lo;
  i_first = std::max<int64_t>(i_first, 0);
  i_last = std::min(i_last, n);
  if (i_first > i_last) return;

  // Minor offset at i_first as quotient and remainder of (2 * i * minor_len + n) / (2 * n).
  int64_t q = 0, r = n;
  const int64_t den = 2 * n;
  if (i_first > 0) {  // only a line that starts before the window needs the wide product
    __extension__ using Wide = __int128;
    const Wide num = Wide{2} * i_first * minor_len + n;
    q = static_cast<int64_t>(num / den);
    r = static_cast<int64_t>(num % den);
  }
  bool changed = false;
  for (int64_t i = i_first; i <= i_last; ++i) {
    if (style & (0x8000 >> (i & 15))) {
      const int64_t major = major0 + major_step * i, minor = minor0 + minor_step * q;
      const int64_t x = x_major ? major : minor, y = x_major ? minor : major;
      if (clip_.contains(static_cast<int>(x), static_cast<int>(y))) {
        plot(pixels_[static_cast<size_t>(y * screen_width + x)]);
        changed = true;
      }
    }
    r += 2 * minor_len;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
  if (changed) ++generation_;
}

void GraphicsScreen::draw_line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  const uint8_t c = masked(colour);
  walk_line(x1, y1, x2, y2, style, [c](uint8_t& p) { p = c; });
  if (style != 0) record_shape(DrawnShape::Kind::line, x1, y1, x2, y2, colour, style, false);
}

void GraphicsScreen::xor_line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  const uint8_t c = masked(colour);
  walk_line(x1, y1, x2, y2, style, [c](uint8_t& p) { p ^= c; });
  if (style != 0) record_shape(DrawnShape::Kind::line, x1, y1, x2, y2, colour, style, true);
}

SavedArea GraphicsScreen::save_area(int x1, int y1, int x2, int y2) const {
  const PixelRect r = PixelRect::normalised(x1, y1, x2, y2, screen_width, height_);
  SavedArea area;
  if (r.empty()) return area;
  area.width = r.width();
  area.height = r.height();
  area.x = r.x1;
  area.y = r.y1;
  area.drawn_before = record_.count();
  record_.copy_inside(r, cell_height(), area.shapes, area.cells);
  area.pixels.reserve(static_cast<size_t>(area.width * area.height));
  for (int y = r.y1; y <= r.y2; ++y) {
    const auto row = pixels_.begin() + y * screen_width;
    area.pixels.insert(area.pixels.end(), row + r.x1, row + r.x2 + 1);
  }
  return area;
}

// Put back where it came from (or anywhere) regardless of the clip window, so an area saved from
// under a prompt comes back whole whatever window the screen set meanwhile. Pixels off the
// screen are dropped.
void GraphicsScreen::restore_area(int x, int y, const SavedArea& area) {
  if (area.width <= 0 || area.height <= 0 ||
      area.pixels.size() != static_cast<size_t>(area.width) * static_cast<size_t>(area.height))
    return;
  const int64_t ax = x, ay = y;
  const int64_t sx0 = std::max<int64_t>(0, -ax), sx1 = std::min<int64_t>(area.width, screen_width - ax);
  const int64_t sy0 = std::max<int64_t>(0, -ay), sy1 = std::min<int64_t>(area.height, height_ - ay);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  const uint8_t mask = static_cast<uint8_t>(colour_count() - 1);
  for (int64_t sy = sy0; sy < sy1; ++sy) {
    const uint8_t* src = area.pixels.data() + sy * area.width;
    uint8_t* dst = pixels_.data() + (ay + sy) * screen_width + ax;
    for (int64_t sx = sx0; sx < sx1; ++sx) dst[sx] = src[sx] & mask;
  }
  // What was drawn over the area since it was saved is gone again.
  // Put back where it came from, what was drawn over it since goes; anywhere else, all it covers.
  const bool in_place = x == area.x && y == area.y;
  record_.erase_inside({x, y, x + area.width - 1, y + area.height - 1}, in_place ? area.drawn_before : 0,
                       cell_height());
  record_.put_back(area.shapes, area.cells, x - area.x, y - area.y, cell_height());
  ++generation_;
}

// A window wholly off the screen is empty: nothing is drawn until it is reset.
void GraphicsScreen::set_clip_window(int x1, int y1, int x2, int y2) {
  clip_ = PixelRect::normalised(x1, y1, x2, y2, screen_width, height_);
}

void GraphicsScreen::reset_clip_window() { clip_ = whole_screen(); }

void GraphicsScreen::fill_rows(const PixelRect& r, uint8_t colour) {
  if (r.empty()) return;
  for (int y = r.y1; y <= r.y2; ++y) {
    const auto row = pixels_.begin() + y * screen_width;
    std::fill(row + r.x1, row + r.x2 + 1, colour);
  }
  ++generation_;
}

void GraphicsScreen::clear() {
  fill_rows(clip_, 0);
  if (clip_ == whole_screen()) {
    record_.clear();
  } else {
    record_.erase_inside(clip_, 0, cell_height());
  }
}

void GraphicsScreen::scroll_up(int y1, int y2, int rows) {
  const PixelRect r = PixelRect::normalised(0, y1, screen_width - 1, y2, screen_width, height_).intersected(clip_);
  if (r.empty() || rows <= 0) return;
  const int moved_last = r.y2 - rows;  // the last row that receives pixels from below
  for (int y = r.y1; y <= moved_last; ++y) {
    const auto src = pixels_.begin() + (y + rows) * screen_width;
    std::copy(src + r.x1, src + r.x2 + 1, pixels_.begin() + y * screen_width + r.x1);
  }
  record_.scroll_up(r, rows, cell_height());
  fill_rows({r.x1, std::max(r.y1, moved_last + 1), r.x2, r.y2}, 0);
}

// Text is not clipped: the labels and the status line lie outside the plotting area while it is
// the clip window.
void GraphicsScreen::draw_char(int row, int col, uint8_t ch, int fg) {
  if (row < 1 || row > text_rows() || col < 1 || col > text_cols) return;
  const int h = cell_height();
  const uint8_t* g = glyph(h, ch);
  const uint8_t c = static_cast<uint8_t>(fg & (colour_count() - 1));
  uint8_t* cell = pixels_.data() + (row - 1) * h * screen_width + (col - 1) * 8;
  for (int gy = 0; gy < h; ++gy, cell += screen_width)
    for (int gx = 0; gx < 8; ++gx) cell[gx] = (g[gy] & (0x80 >> gx)) ? c : 0;
  record_.add_cell(row, col, ch, c);
  ++generation_;
}

void GraphicsScreen::reset_palette() {
  for (int i = 0; i < 16; ++i) palette_[static_cast<size_t>(i)] = i;
  ++generation_;
}

// An entry outside 0-15 leaves that palette entry as it was.
void GraphicsScreen::set_palette(const std::array<int, 16>& table) {
  for (size_t i = 0; i < 16; ++i)
    if (table[i] >= 0 && table[i] <= 15) palette_[i] = table[i];
  ++generation_;
}

void GraphicsScreen::set_colour_select(int v) {
  colour_select_ = v & 15;
  ++generation_;
}

std::array<uint32_t, 16> GraphicsScreen::rgb_palette() const {
  std::array<uint32_t, 16> rgb{};
  if (mode_ == 0) {
    rgb[1] = standard_colours[static_cast<size_t>(colour_select_)];
    return rgb;
  }
  for (size_t i = 0; i < 16; ++i) rgb[i] = standard_colours[static_cast<size_t>(palette_[i])];
  return rgb;
}

CellReading GraphicsScreen::read_cell(int row, int col) const {
  if (row < 1 || row > text_rows() || col < 1 || col > text_cols) return {};
  const int h = cell_height();
  const uint8_t* cell = pixels_.data() + (row - 1) * h * screen_width + (col - 1) * 8;
  Bitmap bits{};
  int colour = 0;
  for (int gy = 0; gy < h; ++gy, cell += screen_width) {
    for (int gx = 0; gx < 8; ++gx) {
      const int p = cell[gx];
      if (p == 0) continue;
      if (colour != 0 && p != colour) return {};
      colour = p;
      bits[static_cast<size_t>(gy)] |= static_cast<uint8_t>(0x80 >> gx);
    }
  }
  if (colour == 0) return {32, 0};
  const auto& index = glyph_index(h);
  const auto found = index.find(bits);
  if (found == index.end()) return {};
  return {found->second, colour};
}

}  // namespace tv
