#include "printing/screen_copy.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "printing/printer_header.hpp"
#include "printing/screen_printing.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr char esc = '\x1B', form_feed = '\x0C';
constexpr int message_col = 64;

// What a copy of each display mode's screen looks like on paper.
struct ModeCopy {
  int last_row;
  int copies;      // the 200-line screens print every row twice, to fill the paper's dots
  int margin_col;  // where each bit-image band starts
  std::string_view name;
  std::string_view laser_place;  // the LaserJet cursor for the picture's corner
  std::string_view laser_row;    // one raster row's command
};

constexpr std::array<ModeCopy, 4> mode_copies{{
    {199, 2, 8, "CGA Graphics (200 X 640)", "*p400x375Y", "*b50W"},
    {199, 2, 8, "EGA Graphics (200 X 640)", "*p400x375Y", "*b50W"},
    {349, 1, 12, "EGA Graphics (350 X 640)", "*p510x375Y", "*b44W"},
    {479, 1, 1, "VGA Graphics (480 X 640)", "*p240x375Y", "*b60W"},
}};

std::string escape(std::string_view command) { return std::string(1, esc) + std::string(command); }

void status_text(Console& con, int status_row, std::string_view text) {
  con.locate(status_row, message_col);
  con.print_text({text}, End::semicolon);
}

// The copy polls instead of waiting, so a key typed ahead never stops it; any other key polled
// is dropped.
bool esc_pressed(Console& con) { return con.read_key() == std::string(1, esc); }

bool black(const Console& con, int x, int y) { return y >= 0 && con.get_pixel(x, y) > 0; }

void print_copy_header(Console& con, const ModeCopy& m) {
  TextSink& out = con.printer_sink();
  // The header's columns count from the line's start; a form feed leaves the channel's column
  // where the previous copy ended.
  if (out.column() != 1) out.newline();
  print_header_lines(con, "Screen Copy: " + std::string(m.name));
}

// One band of 8 screen columns per printer line, bottom row first; the band is sent as one
// line, and on Esc what was made of it so far goes out as the bytes already sent.
bool copy_bit_image(Console& con, const ModeCopy& m, bool ibm) {
  const int columns = (m.last_row + 1) * m.copies;
  const std::string spacing_tail = ibm ? escape("2") : "";
  const std::string narrow = escape("A\x08") + spacing_tail, wide = escape("A\x0C") + spacing_tail;
  const std::string image = escape("K") + static_cast<char>(columns & 0xFF) + static_cast<char>(columns >> 8);

  con.printer_write(narrow);
  con.printer_sink().newline();
  std::string band;
  band.reserve(static_cast<size_t>(m.margin_col - 1) + image.size() + static_cast<size_t>(columns));
  for (int x0 = 0; x0 < GraphicsScreen::screen_width; x0 += 8) {
    band.assign(static_cast<size_t>(m.margin_col - 1), ' ');
    band += image;
    for (int y = m.last_row; y >= 0; --y) {
      uint8_t byte = 0;
      for (int i = 0; i < 8; ++i)
        if (black(con, x0 + i, y)) byte |= static_cast<uint8_t>(0x80 >> i);
      for (int c = 0; c < m.copies; ++c) {
        if (esc_pressed(con)) {
          con.printer_write(band);
          return false;
        }
        band += static_cast<char>(byte);
      }
    }
    con.printer_write(band);
    con.printer_sink().newline();
  }
  con.printer_write(wide + form_feed);
  return true;
}

// Bits of pixels (x, y) .. (x, y - count + 1), each `width` bits wide, from bit 7 down.
uint8_t raster_bits(const Console& con, int x, int y, int count, int width) {
  uint8_t byte = 0;
  for (int i = 0; i < count; ++i)
    if (black(con, x, y - i)) byte |= static_cast<uint8_t>(((1 << width) - 1) << (8 - width * (i + 1)));
  return byte;
}

// One raster row per screen column, bottom pixel first.
bool copy_raster(Console& con, const ModeCopy& m) {
  con.printer_write(escape(m.laser_place) + escape("*t75R") + escape("*r1A"));
  con.printer_sink().newline();
  const std::string command = escape(m.laser_row);
  std::string row;
  for (int x = 0; x < GraphicsScreen::screen_width; ++x) {
    if (esc_pressed(con)) return false;
    row = command;
    for (int y = m.last_row; y >= 0; y -= 8) {
      if (m.copies == 2) {
        row += static_cast<char>(raster_bits(con, x, y, 4, 2));
        row += static_cast<char>(raster_bits(con, x, y - 4, 4, 2));
      } else {
        row += static_cast<char>(raster_bits(con, x, y, 8, 1));
      }
    }
    con.printer_write(row);
  }
  con.printer_write(escape("*rB") + escape("E"));
  con.printer_sink().newline();
  return true;
}

// Sends the picture; false when Esc stopped it.
bool send_copy(Console& con, std::string_view type, const ModeCopy& m) {
  if (type == "EPS" || type == "IBM") return copy_bit_image(con, m, type == "IBM");
  if (type == "HPL") return copy_raster(con, m);
  con.printer_write(std::string(1, form_feed));
  return true;
}

enum class CopyEnd { printed, aborted, failed };

CopyEnd print_copy(Console& con, std::string_view printer_type, int status_row, const ModeCopy& m) {
  status_text(con, status_row, "* PRINT *  ");
  con.delay(2);
  bool sent = false;
  const bool took = printer_took([&] {
    print_copy_header(con, m);
    con.printer_width(255);
    sent = send_copy(con, printer_type, m);
  });
  if (!took) return CopyEnd::failed;
  return sent ? CopyEnd::printed : CopyEnd::aborted;
}

// Whatever way the copy ends, even by a printer error, the channel is left at 80 columns.
struct PrinterWidthReset {
  Console& con;
  ~PrinterWidthReset() { con.printer_width(80); }
};

}  // namespace

void screen_copy(Console& con, const Settings& s, int& status_row) {
  const int mode = std::clamp(s.display_mode, 0, 3);
  const ModeCopy& m = mode_copies[static_cast<size_t>(mode)];
  status_row = mode == 3 ? 30 : 25;
  const PrinterWidthReset width_reset{con};
  if (s.display_mode != 0) con.set_colour(12);  // the two-colour screen keeps its one
  con.sound(500, 1);
  status_text(con, status_row, "PRT (Y/N)?");
  if (wait_key_from(con, "YN") == "Y") {
    switch (printer_ready(con) ? print_copy(con, s.printer_type, status_row, m) : CopyEnd::failed) {
      case CopyEnd::printed:
        con.sound(1000, 1);
        break;
      case CopyEnd::aborted:
        alert_tone(con);
        status_text(con, status_row, "*ABORTED* ");
        con.delay(1);
        con.sound(1000, 1);
        break;
      case CopyEnd::failed:
        status_text(con, status_row, "*FIX PTR* ");
        alert_tone(con);
        con.delay(2);
        break;
    }
  }
  status_text(con, status_row, std::string(10, ' '));
}

}  // namespace tv
