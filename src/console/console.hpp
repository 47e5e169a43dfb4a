#pragma once
// The virtual PC the program is written against: text screen, graphics screen, keyboard, tick
// timer, speaker, printer port, resident markers and DOS-style files, with the system routines
// that write straight into screen cells.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.hpp"
#include "console/graphics_screen.hpp"
#include "console/keyboard.hpp"
#include "console/print_items.hpp"

namespace tv {

class Host;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  friend bool operator==(Cell, Cell) = default;
};
static_assert(sizeof(Cell) == 2, "a cell is the PC's character/attribute pair");

inline constexpr int text_rows = 25, text_cols = 80, text_pages = 4;
inline constexpr double ticks_per_second = 1193180.0 / 65536.0;  // 18.2
inline constexpr uint32_t ticks_per_day = 1573040;

enum class CursorShape { underline, block };

class Console {
 public:
  explicit Console(Host& host);
  Host& host() { return host_; }

  // ----- text screen
  void set_text_mode();
  bool graphics_mode() const { return graphics_mode_; }
  // Clears the text screen to the current background (or the graphics clip window); cursor home.
  void clear_screen();
  void locate(int row, int col);
  void locate(int row, int col, int cursor_on);
  void show_cursor(bool on) {
    if (on != cursor_visible_) ++generation_;
    cursor_visible_ = on;
  }
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_shape(CursorShape s) {
    if (s != cursor_shape_) ++generation_;
    cursor_shape_ = s;
  }
  CursorShape cursor_shape() const { return cursor_shape_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  // fg 16-31 blinks; on the graphics screen only fg matters.
  void set_colour(int fg);
  void set_colour(int fg, int bg);
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // print_text: items at the cursor, advancing it; past row 25 (or the graphics text rows) the
  // screen scrolls.
  void print_text(std::initializer_list<Item> items, End end = End::newline);
  void print_using(std::string_view picture, std::initializer_list<double> values, End end = End::newline);
  TextSink& screen_sink();

  // System routines writing straight into cells of page 0 (nothing for a page above 3).
  void print_at(int row, int col, int attr, std::string_view text);
  void print_using_at(int row, int col, int attr, std::string_view picture, std::string_view number_text);
  void draw_box(int top, int left, int bottom, int right, int style, int frame_attr, int fill_attr);
  void clear_to_end_of_line(uint8_t ch, int attr);
  std::string read_screen(int row, int col, int length) const;
  int cell_attribute(int row, int col) const;
  // direction > 0 moves the text up one row, < 0 down; the uncovered row is blanked.
  void scroll_area(int top, int left, int bottom, int right, int direction);
  Cell cell(int row, int col, int page = 0) const;
  const std::array<Cell, text_rows * text_cols>& page(int n = 0) const { return pages_[static_cast<size_t>(n)]; }

  // ----- keyboard
  Keyboard& keyboard() { return keyboard_; }
  uint8_t keyboard_flags() const { return keyboard_.flags; }
  void set_keyboard_flags(uint8_t f) { keyboard_.flags = f; ++generation_; }
  void set_caps_lock(bool on);
  void set_num_lock(bool on);
  // Poll: "" when no key is waiting, else the next key string. Never waits.
  std::string read_key();
  // Waits for the user until a key arrives.
  std::string wait_key();
  // Waits for the user until a key arrives or the clock's next second (a loop that shows the
  // time, such as the menu clock): "" when no key came.
  std::string idle_key();
  // Waits for the user at most max_ticks (a loop that does something between polls).
  std::string idle_key(uint32_t max_ticks);
  void flush_keys();
  void set_soft_key(int n, std::string text);  // F1 = 1; text typed by the key
  void clear_soft_keys();

  // ----- time
  uint32_t tick_count();            // ticks since midnight, 0 again at midnight
  void wait_ticks(double ticks);    // time passes; ends across midnight too
  void delay(int seconds);          // 18 x seconds + seconds / 5 ticks
  std::string date_text();          // MM-DD-YYYY
  std::string time_text();          // HH:MM:SS
  int time_seconds();               // 0-59

  // ----- speaker: the timer channel and the sound statement
  void speaker_on();
  void speaker_off();
  void set_timer_divisor(uint16_t divisor);  // 1193180 / divisor Hz while the speaker is on
  void sound(double freq_hz, double duration_ticks);

  // ----- random numbers in [0, 1)
  void randomize(double seed);
  float rnd();

  // ----- printer port
  bool printer_ready();
  void printer_write(std::string_view bytes);
  void printer_width(int n);
  TextSink& printer_sink();

  // ----- resident markers (three bytes that survive between runs)
  uint8_t marker(int index) const;  // 0, 1, 2
  void set_marker(int index, uint8_t value);

  int detect_display_adapter();

  // ----- graphics screen
  void set_graphics_mode(int display_mode);
  GraphicsScreen& gfx() { return gfx_; }
  const GraphicsScreen& gfx() const { return gfx_; }
  void draw_line(int x1, int y1, int x2, int y2, int colour = -1, uint16_t style = 0xFFFF);
  void set_pixel(int x, int y, int colour = -1);
  int get_pixel(int x, int y) const { return gfx_.get_pixel(x, y); }
  // Text rows of the screen now shown (25, or 30 on the 480-line screen).
  int screen_rows() const;

  // ----- files
  DosFiles& files() { return files_; }
  FreeSpace free_disk_space(int drive) const { return files_.free_disk_space(drive); }
  bool file_exists(std::string_view name) const { return files_.file_exists(name); }

  // ----- what the hosts show
  // The screen as palette indices (text: 640 x 400 with the 8x16 font; graphics: its own size).
  void render(std::vector<uint8_t>& indices, int& width, int& height, bool blink_on, bool cursor_on) const;
  // Text rows first .. last (1-based) of the text screen only, into a frame that a whole render
  // of the text screen sized, so a host redraws just the rows that changed.
  void render_text_rows(std::vector<uint8_t>& indices, int first, int last, bool blink_on, bool cursor_on) const;
  std::array<uint32_t, 16> rgb_palette() const;
  // Dumps: one line per row of exactly 80 characters in UTF-8, and 80 two-digit hex attributes.
  std::string dump_text() const;
  std::string dump_attributes() const;
  uint64_t generation() const { return generation_ + gfx_.generation(); }

 private:
  class ScreenSink;
  class PrinterSink;
  void put_char(uint8_t c);
  void set_cell(size_t index, Cell c);
  void scroll_up();

  Host& host_;
  std::array<std::array<Cell, text_rows * text_cols>, text_pages> pages_{};
  bool graphics_mode_ = false;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = false;
  CursorShape cursor_shape_ = CursorShape::underline;
  int fg_ = 7, bg_ = 0;
  Keyboard keyboard_;
  GraphicsScreen gfx_;
  DosFiles files_;
  bool speaker_on_ = false;
  uint16_t divisor_ = 1193;
  uint32_t rnd_state_ = 0x50000;
  int printer_width_ = 80, printer_column_ = 1;
  std::array<uint8_t, 3> markers_{};
  uint64_t generation_ = 0;
  std::unique_ptr<ScreenSink> screen_sink_;
  std::unique_ptr<PrinterSink> printer_sink_;

 public:
  ~Console();
};

}  // namespace tv
