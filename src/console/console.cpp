#include "console/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/basic_error.hpp"
#include "console/civil_time.hpp"
#include "console/cp437.hpp"
#include "console/font.hpp"
#include "console/number_text.hpp"
#include "console/host.hpp"

namespace tv {

namespace {
int attribute_of(int fg, int bg) { return (fg & 15) + 16 * (bg & 7) + (fg >= 16 && fg <= 31 ? 128 : 0); }

}  // namespace

// ----- the screen as a print target
class Console::ScreenSink : public TextSink {
 public:
  explicit ScreenSink(Console& c) : c_(c) {}
  void put(std::string_view bytes) override {
    for (char ch : bytes) c_.put_char(static_cast<uint8_t>(ch));
  }
  void newline() override {
    c_.cursor_col_ = 1;
    const int last = c_.screen_rows();
    if (c_.cursor_row_ >= last) return;  // the bottom row does not scroll
    if (c_.cursor_row_ == last - 1) {
      c_.scroll_up();
    } else {
      ++c_.cursor_row_;
    }
  }
  int column() const override { return c_.cursor_col_; }
  int width() const override { return text_cols; }

 private:
  Console& c_;
};

class Console::PrinterSink : public TextSink {
 public:
  explicit PrinterSink(Console& c) : c_(c) {}
  // Bytes go to the host in runs up to the next line end the printer width calls for, not one
  // by one: a graphics copy sends a band at a time.
  void put(std::string_view bytes) override {
    while (!bytes.empty()) {
      const bool wraps = c_.printer_width_ != 255;
      if (wraps && c_.printer_column_ > c_.printer_width_) newline();
      size_t run = bytes.size();
      if (wraps) run = std::min(run, static_cast<size_t>(c_.printer_width_ - c_.printer_column_ + 1));
      send(bytes.substr(0, run));
      c_.printer_column_ += static_cast<int>(run);
      bytes.remove_prefix(run);
    }
  }
  void newline() override {
    send("\r\n");
    c_.printer_column_ = 1;
  }
  int column() const override { return c_.printer_column_; }
  int width() const override { return c_.printer_width_; }

 private:
  // A byte the printer does not take is the printer's error, raised where it was sent.
  void send(std::string_view bytes) {
    switch (c_.host_.printer_write(bytes)) {
      case PrinterResult::printed: return;
      case PrinterResult::out_of_paper: throw BasicError(err::out_of_paper);
      case PrinterResult::device_fault: throw BasicError(err::device_fault);
    }
  }
  Console& c_;
};

Console::Console(Host& host)
    : host_(host), screen_sink_(std::make_unique<ScreenSink>(*this)), printer_sink_(std::make_unique<PrinterSink>(*this)) {
  markers_ = host_.read_markers();
}

Console::~Console() = default;

// ----- text screen

void Console::set_text_mode() {
  graphics_mode_ = false;
  clear_screen();
}

void Console::clear_screen() {
  if (graphics_mode_) {
    gfx_.clear();
  } else {
    const Cell blank{' ', static_cast<uint8_t>(attribute_of(fg_ & 15, bg_))};
    pages_[0].fill(blank);
  }
  cursor_row_ = cursor_col_ = 1;
  ++generation_;
}

void Console::locate(int row, int col) {
  row = std::clamp(row, 1, screen_rows());
  col = std::clamp(col, 1, text_cols);
  if (row == cursor_row_ && col == cursor_col_) return;
  cursor_row_ = row;
  cursor_col_ = col;
  if (cursor_visible_) ++generation_;
}

void Console::locate(int row, int col, int cursor_on) {
  locate(row, col);
  show_cursor(cursor_on != 0);
}

void Console::set_colour(int fg) {
  fg_ = fg;
}

void Console::set_colour(int fg, int bg) {
  fg_ = fg;
  bg_ = bg;
}

void Console::put_char(uint8_t c) {
  if (cursor_col_ > text_cols) screen_sink_->newline();
  if (graphics_mode_) {
    const int colour = gfx_.display_mode() == 0 ? 1 : (fg_ & 15);
    gfx_.draw_char(cursor_row_, cursor_col_, c, colour);
  } else {
    set_cell(static_cast<size_t>((cursor_row_ - 1) * text_cols + cursor_col_ - 1),
             Cell{c, static_cast<uint8_t>(attribute_of(fg_, bg_))});
  }
  ++cursor_col_;
  if (cursor_visible_) ++generation_;
}

void Console::scroll_up() {
  const int last = screen_rows() - 1;  // the scrolling rows; the bottom row stays
  if (graphics_mode_) {
    // Under a clip window only the window scrolls: the labels and the frame beside it stay.
    const int h = gfx_.cell_height();
    gfx_.scroll_up(0, last * h - 1, h);
  } else {
    scroll_area(1, 1, last, text_cols, 1);
  }
}

void Console::print_text(std::initializer_list<Item> items, End end) { print_items(*screen_sink_, items, end); }

void Console::print_using(std::string_view picture, std::initializer_list<double> values, End end) {
  print_using_items(*screen_sink_, picture, values, end);
}

TextSink& Console::screen_sink() { return *screen_sink_; }

void Console::print_at(int row, int col, int attr, std::string_view text) {
  if (row < 1 || col < 1) return;
  size_t i = static_cast<size_t>((row - 1) * text_cols + col - 1);
  for (char ch : text) {
    if (i >= pages_[0].size()) break;
    set_cell(i++, Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)});
  }
}

// Only a real change counts, so a screen rewritten with what it holds (the menu clock between
// seconds) is not drawn again.
void Console::set_cell(size_t index, Cell c) {
  Cell& old = pages_[0][index];
  if (old.ch == c.ch && old.attr == c.attr) return;
  old = c;
  ++generation_;
}

void Console::print_using_at(int row, int col, int attr, std::string_view picture, std::string_view number) {
  char field[picture_field_room];
  print_at(row, col, attr, std::string_view(field, picture_field_to(field, picture, number)));
}

void Console::draw_box(int top, int left, int bottom, int right, int style, int frame_attr, int fill_attr) {
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  static const char* const styles[4] = {"\xDA\xBF\xC0\xD9\xC4\xB3", "\xC9\xBB\xC8\xBC\xCD\xBA",
                                        "\xD5\xB8\xD4\xBE\xCD\xB3", "\xD6\xB7\xD3\xBD\xC4\xBA"};
  std::string f(6, static_cast<char>(style));
  if (style >= 1 && style <= 4) f = styles[style - 1];
  const size_t inner = static_cast<size_t>(std::max(0, right - left - 1));
  print_at(top, left, frame_attr, std::string(1, f[0]) + std::string(inner, f[4]) + f[1]);
  if (top == bottom) return;
  for (int r = top + 1; r < bottom; ++r) {
    print_at(r, left, frame_attr, std::string(1, f[5]));
    print_at(r, left + 1, fill_attr, std::string(inner, ' '));
    print_at(r, right, frame_attr, std::string(1, f[5]));
  }
  print_at(bottom, left, frame_attr, std::string(1, f[2]) + std::string(inner, f[4]) + f[3]);
}

void Console::clear_to_end_of_line(uint8_t ch, int attr) {
  print_at(cursor_row_, cursor_col_, attr, std::string(static_cast<size_t>(text_cols - cursor_col_ + 1), static_cast<char>(ch)));
}

std::string Console::read_screen(int row, int col, int length) const {
  std::string s;
  if (row < 1 || col < 1) return s;
  for (size_t i = static_cast<size_t>((row - 1) * text_cols + col - 1); length > 0 && i < pages_[0].size(); --length, ++i)
    s += static_cast<char>(pages_[0][i].ch);
  return s;
}

int Console::cell_attribute(int row, int col) const { return cell(row, col).attr; }

Cell Console::cell(int row, int col, int page) const {
  if (row < 1 || row > text_rows || col < 1 || col > text_cols || page < 0 || page >= text_pages) return {};
  return pages_[static_cast<size_t>(page)][static_cast<size_t>((row - 1) * text_cols + col - 1)];
}

void Console::scroll_area(int top, int left, int bottom, int right, int direction) {
  top = std::max(top, 1), left = std::max(left, 1), bottom = std::min(bottom, text_rows), right = std::min(right, text_cols);
  if (top > bottom || left > right || direction == 0) return;
  auto& pg = pages_[0];
  auto at = [&](int r, int c) -> Cell& { return pg[static_cast<size_t>((r - 1) * text_cols + c - 1)]; };
  const Cell blank{' ', static_cast<uint8_t>(attribute_of(fg_ & 15, bg_))};
  if (direction > 0) {
    for (int r = top; r < bottom; ++r)
      for (int c = left; c <= right; ++c) at(r, c) = at(r + 1, c);
    for (int c = left; c <= right; ++c) at(bottom, c) = blank;
  } else {
    for (int r = bottom; r > top; --r)
      for (int c = left; c <= right; ++c) at(r, c) = at(r - 1, c);
    for (int c = left; c <= right; ++c) at(top, c) = blank;
  }
  ++generation_;
}

// ----- keyboard

void Console::set_caps_lock(bool on) {
  set_keyboard_flags(static_cast<uint8_t>(on ? keyboard_.flags | caps_lock_bit : keyboard_.flags & ~caps_lock_bit));
}

void Console::set_num_lock(bool on) {
  set_keyboard_flags(static_cast<uint8_t>(on ? keyboard_.flags | num_lock_bit : keyboard_.flags & ~num_lock_bit));
}

std::string Console::read_key() {
  host_.poll(*this);
  return keyboard_.pop();
}

std::string Console::wait_key() {
  while (keyboard_.empty()) host_.wait(*this, 0);
  return keyboard_.pop();
}

std::string Console::idle_key() {
  if (keyboard_.empty()) host_.wait_until(*this, std::floor(absolute_seconds(host_.now())) + 1);
  return keyboard_.pop();
}

std::string Console::idle_key(uint32_t max_ticks) {
  if (keyboard_.empty()) host_.wait(*this, max_ticks);
  return keyboard_.pop();
}

void Console::flush_keys() {
  keyboard_.clear();
  host_.flushed(*this);
}

void Console::set_soft_key(int n, std::string text) {
  if (n >= 1 && n <= 10) keyboard_.soft_keys[static_cast<size_t>(n - 1)] = std::move(text);
}

void Console::clear_soft_keys() { keyboard_.soft_keys.fill(std::string()); }

// ----- time

uint32_t Console::tick_count() {
  const HostTime t = host_.now();
  return static_cast<uint32_t>(t.seconds * ticks_per_second) % ticks_per_day;
}

void Console::wait_ticks(double ticks) {
  if (ticks <= 0) return;
  const double start = absolute_seconds(host_.now());
  for (;;) {
    const double done = (absolute_seconds(host_.now()) - start) * ticks_per_second;
    if (done >= ticks - 1e-9 || done < 0) return;
    host_.sleep(*this, ticks - done);
  }
}

void Console::delay(int seconds) { wait_ticks(18 * seconds + seconds / 5); }

std::string Console::date_text() {
  const HostTime t = host_.now();
  char b[16];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return b;
}

std::string Console::time_text() {
  const int s = static_cast<int>(host_.now().seconds) % 86400;
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return b;
}

int Console::time_seconds() { return static_cast<int>(host_.now().seconds) % 60; }

// ----- speaker

void Console::speaker_on() {
  speaker_on_ = true;
  host_.speaker(*this, 1193180.0 / std::max<int>(divisor_, 1));
}

void Console::speaker_off() {
  speaker_on_ = false;
  host_.speaker(*this, 0);
}

void Console::set_timer_divisor(uint16_t divisor) {
  divisor_ = divisor;
  if (speaker_on_) host_.speaker(*this, 1193180.0 / std::max<int>(divisor_, 1));
}

void Console::sound(double freq_hz, double duration_ticks) {
  host_.speaker(*this, freq_hz);
  wait_ticks(duration_ticks);
  host_.speaker(*this, 0);
  speaker_on_ = false;
}

// ----- random numbers: a 24-bit linear congruential generator

void Console::randomize(double seed) {
  const auto s = static_cast<uint32_t>(static_cast<int64_t>(std::floor(seed)) & 0xFFFF);
  rnd_state_ = (0x50000u ^ (s << 8) ^ s) & 0xFFFFFF;
}

float Console::rnd() {
  rnd_state_ = (rnd_state_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(rnd_state_) / 16777216.0f;
}

// ----- printer port

bool Console::printer_ready() { return host_.printer_ready(); }

void Console::printer_write(std::string_view bytes) { printer_sink_->put(bytes); }

void Console::printer_width(int n) { printer_width_ = n; }

TextSink& Console::printer_sink() { return *printer_sink_; }

// ----- resident markers

uint8_t Console::marker(int index) const { return index >= 0 && index < 3 ? markers_[static_cast<size_t>(index)] : 0; }

void Console::set_marker(int index, uint8_t value) {
  if (index < 0 || index > 2) return;
  markers_[static_cast<size_t>(index)] = value;
  host_.write_markers(markers_);
}

int Console::detect_display_adapter() { return host_.adapter_code(); }

// ----- graphics screen

void Console::set_graphics_mode(int display_mode) {
  graphics_mode_ = true;
  gfx_.set_mode(std::clamp(display_mode, 0, 3));
  cursor_row_ = cursor_col_ = 1;
  ++generation_;
}

void Console::draw_line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  gfx_.draw_line(x1, y1, x2, y2, colour < 0 ? (gfx_.display_mode() == 0 ? 1 : fg_ & 15) : colour, style);
}

void Console::set_pixel(int x, int y, int colour) {
  gfx_.set_pixel(x, y, colour < 0 ? (gfx_.display_mode() == 0 ? 1 : fg_ & 15) : colour);
}

int Console::screen_rows() const { return graphics_mode_ ? gfx_.text_rows() : text_rows; }

// ----- what the hosts show

void Console::render(std::vector<uint8_t>& out, int& width, int& height, bool blink_on, bool cursor_on) const {
  if (graphics_mode_) {
    width = gfx_.width();
    height = gfx_.height();
    out = gfx_.pixels();
    if (cursor_visible_ && cursor_on) {
      const int h = gfx_.cell_height();
      const int y = cursor_row_ * h - 2, x0 = (cursor_col_ - 1) * 8;
      const uint8_t colour = static_cast<uint8_t>(gfx_.display_mode() == 0 ? 1 : (fg_ & 15));
      for (int yy = cursor_shape_ == CursorShape::block ? (cursor_row_ - 1) * h : y; yy < cursor_row_ * h; ++yy)
        for (int x = x0; x < x0 + 8 && yy >= 0 && yy < height; ++x) out[static_cast<size_t>(yy * width + x)] = colour;
    }
    return;
  }
  width = 640;
  height = 400;
  out.resize(static_cast<size_t>(width * height));
  render_text_rows(out, 1, text_rows, blink_on, cursor_on);
}

void Console::render_text_rows(std::vector<uint8_t>& out, int first, int last, bool blink_on, bool cursor_on) const {
  constexpr int width = 640;
  // A glyph line's eight pixels at once.
  static const std::array<uint64_t, 256> line_masks = [] {
    std::array<uint64_t, 256> m{};
    for (int bits = 0; bits < 256; ++bits) {
      uint8_t px[8];
      for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? 0xFF : 0;
      std::memcpy(&m[static_cast<size_t>(bits)], px, 8);
    }
    return m;
  }();
  constexpr uint64_t every_byte = 0x0101010101010101u;
  for (int r = std::max(first, 1) - 1; r < std::min(last, text_rows); ++r) {
    for (int c = 0; c < text_cols; ++c) {
      const Cell cl = pages_[0][static_cast<size_t>(r * text_cols + c)];
      const uint8_t bg = (cl.attr >> 4) & 7;
      uint8_t fg = cl.attr & 15;
      if ((cl.attr & 128) && !blink_on) fg = bg;
      const uint8_t* g = glyph(16, cl.ch);
      const bool cursor_here = cursor_visible_ && cursor_on && r + 1 == cursor_row_ && c + 1 == cursor_col_;
      const uint64_t bg_line = bg * every_byte;
      for (int y = 0; y < 16; ++y) {
        uint8_t bits = g[y];
        uint64_t fg_line = fg * every_byte;
        if (cursor_here) {
          fg_line = (cl.attr & 15) * every_byte;
          if (cursor_shape_ == CursorShape::block || y >= 14) bits = 0xFF;
        }
        const uint64_t mask = line_masks[bits];
        const uint64_t line = (mask & fg_line) | (~mask & bg_line);
        std::memcpy(&out[static_cast<size_t>((r * 16 + y) * width + c * 8)], &line, 8);
      }
    }
  }
}

std::array<uint32_t, 16> Console::rgb_palette() const { return graphics_mode_ ? gfx_.rgb_palette() : standard_colours; }

std::string Console::dump_text() const {
  std::string s;
  const int rows = screen_rows();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= text_cols; ++c) {
      if (graphics_mode_) {
        const CellReading cr = gfx_.read_cell(r, c);
        append_utf8(s, cr.ch < 0 ? char32_t{0xFFFD} : cp437_to_unicode(static_cast<uint8_t>(cr.ch)));
      } else {
        append_utf8(s, cp437_to_unicode(cell(r, c).ch));
      }
    }
    s += '\n';
  }
  return s;
}

std::string Console::dump_attributes() const {
  std::string s;
  const int rows = screen_rows();
  char b[4];
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= text_cols; ++c) {
      int a = graphics_mode_ ? gfx_.read_cell(r, c).colour : cell(r, c).attr;
      if (a < 0) {
        s += "--";
      } else {
        std::snprintf(b, sizeof b, "%02X", a & 0xFF);
        s += b;
      }
    }
    s += '\n';
  }
  return s;
}

}  // namespace tv
