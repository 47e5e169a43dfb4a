/*
 * Shows a table's columns in a scrolling box, turns key presses into pointer moves, and turns a
 * chosen column into a series. The key loop holds the view and pointer in one struct: each move
 * picks a target among the choosable columns, then redraws either the two lines concerned or the
 * whole view. Indexes are 0-based inside the list and 1-based where a column is handed to the
 * callback or looked up for its series. The loop runs until Esc, and the callback decides whether
 * a choice is accepted.
 */
#include "series/table_column_list.hpp"

#include <algorithm>
#include <vector>

#include "console/console.hpp"
#include "console/fields.hpp"
#include "console/keyboard.hpp"
#include "console/prompts.hpp"
#include "console/screen_text.hpp"

namespace tv {

namespace {

constexpr int box_top = 4, box_left = 8, box_bottom = 23, box_right = 73;
constexpr int first_line = 7, view_lines = 14, line_col = 11;
constexpr int line_attr = 31, dim_attr = 24, pointer_attr = 206;
// From column 11 the name fills 28 cells and each count 10, so the counts end in columns 48 and
// 58, right under the last letters of "Values" and "Missing" in box_texts.
constexpr size_t name_width = 28, count_width = 10, line_width = 60;

constexpr ScreenText box_texts[] = {
    {5, 11, 30, "Column"},
    {5, 43, 30, "Values"},
    {5, 52, 30, "Missing"},
    {22, 11, 30, "Enter"},
    {22, 16, 31, " Chooses the Column,"},
    {22, 38, 28, "Esc"},
    {22, 41, 31, " Closes the List"},
};
constexpr const char* nothing_to_choose = "No column of this table holds numbers: nothing to choose.";

std::string right_aligned(int64_t n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Cuts as well as pads: a longer string loses its end, which keeps the fields after it in their
// columns.
std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

struct ColumnList {
  Console& con;
  const Table& table;
  std::vector<int> choosable;  // the indexes (0-based) the pointer may rest on
  int top = 0;                 // the first column in view
  int at = -1;                 // the column under the pointer, -1 when none can be chosen

  int columns() const { return static_cast<int>(table.columns.size()); }

  void draw_line(int c) const {
    const int row = first_line + c - top;
    if (row < first_line || row >= first_line + view_lines) return;
    const TableColumn& col = table.columns[static_cast<size_t>(c)];
    const int attr = c == at ? pointer_attr : col.choosable() ? line_attr : dim_attr;
    con.print_at(row, line_col, attr, column_line(col));
  }

  // Blanks all 14 rows first, since a shorter table has no column lines to cover the rest.
  void draw_view() const {
    for (int row = first_line; row < first_line + view_lines; ++row)
      con.print_at(row, line_col, line_attr, std::string(line_width, ' '));
    for (int c = top; c < std::min(columns(), top + view_lines); ++c) draw_line(c);
  }

  // The pointer to column c, the view moved so that it shows it.
  void point_at(int c) {
    // The old pointer is kept before at changes, because draw_line picks the colour by comparing
    // with at; the old line is then redrawn without the pointer colour.
    const int was = at;
    at = c;
    if (c < top || c >= top + view_lines) {
      // Centres the target where it can: of 40 columns, target 20 gives top 13, while target 39
      // gives 32, held to 26 so the last page stays full. The inner max keeps the upper bound from
      // going below 0 in a short table.
      top = std::clamp(c - view_lines / 2, 0, std::max(0, columns() - view_lines));
      draw_view();
      return;
    }
    if (was >= 0) draw_line(was);
    draw_line(at);
  }

  // The next choosable column after (or before) the pointer, or the pointer's own.
  int step(int direction, int times = 1) const {
    // Counts in choosable columns, not lines: with 0, 2 and 5 choosable and the pointer at 2, one
    // step down gives 5, and so does a page. choosable must not be empty, or the clamp's bounds
    // would cross.
    auto it = std::find(choosable.begin(), choosable.end(), at);
    const auto pos = static_cast<int>(it - choosable.begin());
    const int last = static_cast<int>(choosable.size()) - 1;
    return choosable[static_cast<size_t>(std::clamp(pos + direction * times, 0, last))];
  }
};

}  // namespace

std::string column_line(const TableColumn& column) {
  std::string note;
  // Tested first, as a column whose only numbers are too large also has none present.
  if (column.overflow_line > 0) {
    note = "too large, line " + std::to_string(column.overflow_line);
  } else if (column.present() == 0) {
    note = "no numbers";
  }
  std::string line = padded(column.name, name_width) + right_aligned(column.rows(), count_width) +
                     right_aligned(column.missing, count_width) + "  " + note;
  return padded(line, line_width);
}

ChosenColumn chosen_column(const std::string& table_name, const Table& table, int column) {
  // A column number outside the table, 0 included, throws here.
  const TableColumn& col = table.columns.at(static_cast<size_t>(column - 1));
  auto series = std::make_shared<TableSeries>();
  series->table_name = table_name;
  series->column_name = col.name;
  series->column = column;
  series->columns = static_cast<int>(table.columns.size());
  series->missing = col.missing;
  series->values = interpolated(col.values);
  std::string shown = trim_blanks(col.name.substr(0, static_cast<size_t>(listing_cell_width)));
  if (shown.empty()) shown = "column " + std::to_string(column);
  return {std::move(series), std::move(shown)};
}

void table_column_list(Console& con, const std::string& table_name, const Table& table, const ChooseColumn& choose) {
  ColumnList list{con, table, {}, 0, -1};
  for (int c = 0; c < list.columns(); ++c)
    if (table.columns[static_cast<size_t>(c)].choosable()) list.choosable.push_back(c);

  con.draw_box(box_top, box_left, box_bottom, box_right, 2, 31, 16);
  const std::string title = " " + table_name + ": " + std::to_string(list.columns()) +
                            (list.columns() == 1 ? " Column " : " Columns ");
  con.print_at(box_top, std::max(box_left + 1, 41 - static_cast<int>(title.size()) / 2), 30, title);
  draw_screen_texts(con, box_texts);
  if (list.choosable.empty()) {
    con.print_at(21, 41 - static_cast<int>(std::string_view(nothing_to_choose).size()) / 2, 28, nothing_to_choose);
  } else {
    list.at = list.choosable.front();
    // Puts a first choosable column beyond the opening page on the bottom line: index 20 gives top
    // 7.
    list.top = std::max(0, list.at - view_lines + 1);
  }
  list.draw_view();

  for (;;) {
    const std::string k = con.wait_key();
    // Extended keys arrive as a zero byte and then the scan code, so a scan code equal to 27 or 13
    // is not taken for Esc or Enter.
    const bool extended = k.size() == 2 && k[0] == '\0';
    const int code = k.empty() ? 0 : static_cast<unsigned char>(extended ? k[1] : k[0]);
    if (!extended && code == 27) return;
    // With nothing choosable only Esc acts; this also keeps step, front and back away from an
    // empty list.
    if (list.at < 0) {
      if (!extended && code == '\r') alert_tone(con);
      continue;
    }
    if (!extended) {
      if (code != '\r') continue;
      if (!choose(list.at + 1)) {
        alert_tone(con);
        continue;
      }
      // On the last choosable column the pointer stays put, so another Enter offers the same
      // column again.
      list.point_at(list.step(1));
      continue;
    }
    switch (code) {
      case scan::up: list.point_at(list.step(-1)); break;
      case scan::down: list.point_at(list.step(1)); break;
      case scan::pgup: list.point_at(list.step(-1, view_lines)); break;
      case scan::pgdn: list.point_at(list.step(1, view_lines)); break;
      case scan::home: list.point_at(list.choosable.front()); break;
      case scan::end: list.point_at(list.choosable.back()); break;
      default: break;
    }
  }
}

}  // namespace tv
