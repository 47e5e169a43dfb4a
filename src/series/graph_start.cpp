#include "series/graph_start.hpp"

#include <string>

#include "console/screen_text.hpp"
#include "program/graph_layout.hpp"
#include "series/series_readers.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr ScreenText title_lines_heading[] = {{1, 29, 14, " Title Lines in Files: "}};

constexpr const char* input_error_notice = " * File Input Error - Check File for Non-ASCII Characters * ";

// Where a title-line error arose, shown after "  Code #".
enum Location { at_open = 1, at_first_line = 2, at_second_line = 3 };

constexpr size_t title_width = 80;

// A header line may hold any character but NUL, shown as its glyph (a form feed before a title,
// an escape sequence); a NUL is found only in a binary file, whose "header" has no end.
std::string text_line(DosFiles& files) {
  std::string line = files.read_line(series_channel);
  if (line.find('\0') != std::string::npos) throw BasicError(err::input_past_end);
  return line;
}

// The file's path (its table's, for a column) and as many of its title lines as it has.
void show_file(Program& p, const SeriesFormat& format, int f, int lines) {
  Console& con = p.con;
  const SeriesStore& s = p.store;
  const int row = s.header_row(f);
  con.print_at(row, 1, f + 25, format.path);
  if (lines == 0) return;
  con.print_at(row + 1, 1, 31, s.title_line_1(f).substr(0, title_width));
  if (lines == 2) con.print_at(row + 2, 1, 31, s.title_line_2(f).substr(0, title_width));
}

std::string upper_case(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A table column's title lines: its name, and where it comes from with its counts.
void column_title_lines(SeriesStore& s, int f, const TableSeries& t) {
  s.title_line_1(f) = t.column_name;
  s.title_line_2(f) = column_source_text(t);
}

// The header lines series files have: none for random-access files.
int series_header_lines(const SeriesFormat& drawing) { return drawing.random_access ? 0 : drawing.header_lines; }

// The title-line error handler stands around each file's opening and header reading.
void read_title_lines(Program& p, const SeriesFormat& drawing, int f) {
  Console& con = p.con;
  SeriesStore& s = p.store;
  const SeriesFormat format = format_for(drawing, s, f);
  if (format.column) {
    column_title_lines(s, f, *format.column->series);
    show_file(p, format, f, 2);
    return;
  }
  const int lines = series_header_lines(format);
  if (lines == 0) {
    show_file(p, format, f, 0);
    return;
  }
  DosFiles& files = con.files();
  // A file that fails shows no header left over from an earlier file set.
  s.title_line_1(f).clear();
  s.title_line_2(f).clear();
  int location = at_open;
  try {
    files.open(format.path, FileMode::input, series_channel);
    location = at_first_line;
    s.title_line_1(f) = text_line(files);
    if (lines == 2) {
      location = at_second_line;
      s.title_line_2(f) = text_line(files);
    }
  } catch (const BasicError& e) {
    con.print_text({"Error #", static_cast<float>(e.number), "  Code #", static_cast<float>(location)});
    s.title_line_1(f) = input_error_notice;
  }
  show_file(p, format, f, lines);
  if (files.is_open(series_channel)) files.close(series_channel);
}

bool any_table_column(const SeriesStore& s) {
  for (int f = 1; f <= s.file_count; ++f)
    if (table_series_of(s, f)) return true;
  return false;
}

void show_title_lines(Program& p) {
  Console& con = p.con;
  const SeriesFormat format = series_format(p.settings, p.store.data_drive);
  con.clear_screen();
  con.draw_box(3, 1, 23, 80, 32, 16, 16);
  rule_line(con, 1);
  draw_screen_texts(con, title_lines_heading);
  con.print_at(3, 1, 20, std::string(80, '\xDF'));
  con.print_at(23, 1, 20, std::string(80, '\xDC'));
  con.set_colour(7, 0);
  p.errors.error_handler_in_force = Handler::title_line;

  for (int f = 1; f <= p.store.file_count; ++f) read_title_lines(p, format, f);

  p.store.header_row = {};
  wait_any_key(con);
  if (p.settings.auto_scale) {
    p.settings.ordinate_scale = 1;
    p.graph.autoscale_done = false;
  }
}

}  // namespace

std::string column_source_text(const TableSeries& t) {
  return upper_case(t.table_name) + " column " + std::to_string(t.column) + " of " + std::to_string(t.columns) + ", " +
         std::to_string(t.values.size()) + " values, " + std::to_string(t.missing) + " missing";
}

Entry graph_start(Program& p) {
  p.con.flush_keys();
  for (int i = 1; i <= 15; ++i) p.graph.palette_table(i) = i;
  p.store.header_row.dim(0, 10);
  store_graph_layout(graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);

  if (series_header_lines(series_format(p.settings, p.store.data_drive)) > 0 || any_table_column(p.store))
    show_title_lines(p);
  return Entry::restart_graph;
}

}  // namespace tv
