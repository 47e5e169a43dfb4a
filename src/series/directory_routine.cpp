#include "series/directory_routine.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/dos_files.hpp"
#include "console/fields.hpp"
#include "console/half_block_frame.hpp"
#include "console/number_text.hpp"
#include "console/screen_text.hpp"
#include "program/program.hpp"
#include "series/file_bytes.hpp"
#include "series/table_column_list.hpp"
#include "series/table_reader.hpp"

namespace tv {

namespace {

constexpr ScreenText prefix_screen[] = {
    {1, 26, 14, " TRACEVUE Directory Routine "},
    {11, 7, 30, "Prefix of Acceptable Files (Optional, Up to 7 Chars): "},
    {13, 7, 31, "NOTE: If you specify a prefix, only files with that prefix will be"},
    {14, 13, 31, "displayed. To display all files, just press the 'Enter' key."},
    {15, 13, 31, "Press the 'F1' key to return to the TRACEVUE Main Menu."},
    {11, 68, 30, "*.*"},
};

constexpr ScreenText pointing_help[] = {
    {2, 3, 7, "Point ("},
    {2, 10, 14, "\x1B\x12\x1A"},
    {2, 13, 7, ") to File(s) and Press "},
    {2, 36, 14, "Enter"},
    {2, 42, 7, "after each, then Press"},
    {2, 65, 10, "G"},
    {2, 66, 7, " to Graph Data"},
};

constexpr ScreenText return_prompt[] = {{25, 68, 12, "Esc"}, {25, 72, 7, "to Return"}};

// F1 types this mark; no file name can hold it.
constexpr char menu_mark = '|';
// Characters DOS refuses in a file name; a prefix holding one could only list nothing or
// look outside the data drive.
constexpr std::string_view refused_in_prefix = ".\"/\\[]:<>+=;, ";

constexpr int max_names = 480, name_slots = 512, blank_slots = 7;
constexpr int names_per_row = 6, view_rows = 20, scroll_names = view_rows * names_per_row;
constexpr int top_row = 4, bottom_row = top_row + view_rows - 1;
constexpr int first_col = 3, col_step = 13, last_col = first_col + col_step * (names_per_row - 1);
constexpr int cell_width = listing_cell_width;
constexpr int name_attr = 10, pointer_attr = 206;

std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The names found, in their 512 slots: after a complete search sorted and followed by seven
// single blanks, so the last row of the list is filled with blank names.
struct Listing {
  std::vector<std::string> slots;
  std::string pattern;
  // The table whose column list was opened last, so opening it again does not read it again.
  std::string table_name;
  std::shared_ptr<const Table> table;
  int count = 0;
  int scroll = 0;  // the view starts at name 6 * scroll + 1
  int last_row = top_row;

  const std::string& name(int k) const {
    static const std::string none;
    return k >= 1 && k <= name_slots ? slots[static_cast<size_t>(k - 1)] : none;
  }
  bool names_below_view() const { return names_per_row * (scroll + view_rows) < count; }
};

Listing collect_names(Program& p, const std::string& pattern) {
  Listing list;
  for (const std::string& found : p.con.files().find_files(p.store.data_drive + pattern)) {
    // A name wider than its cell could not be shown whole, nor read back from the screen.
    if (found.size() > cell_width) continue;
    list.slots.push_back(lower_case(found));
    if (static_cast<int>(list.slots.size()) == max_names) break;
  }
  list.count = static_cast<int>(list.slots.size());
  if (list.count < max_names) {
    // std::string compares its characters as unsigned bytes: the order of the character codes.
    std::sort(list.slots.begin(), list.slots.end());
    list.slots.insert(list.slots.end(), blank_slots, " ");
  }
  list.slots.resize(name_slots);
  return list;
}

void write_view_row(Console& con, const Listing& list, int screen_row) {
  const int first = names_per_row * (list.scroll + screen_row - top_row);
  for (int c = 1; c <= names_per_row; ++c)
    con.print_at(screen_row, col_step * c - 10, name_attr, list.name(first + c));
}

void draw_view(Console& con, Listing& list) {
  const int rows = (list.count + names_per_row - 1) / names_per_row;
  list.last_row = std::min(bottom_row, top_row + rows - 1);
  for (int r = top_row; r <= list.last_row; ++r) write_view_row(con, list, r);
}

// The prefix prompt: the pattern to list, or nothing when F1 asks for the main menu.
std::optional<std::string> prefix_prompt(Program& p) {
  Console& con = p.con;
  con.flush_keys();
  con.set_colour(7, 0);
  con.clear_screen();
  con.show_cursor(false);
  p.store.file_count = 0;

  rule_line(con, 1);
  con.draw_box(9, 4, 17, 75, 2, 31, 16);
  draw_half_block_frame(con, 9, 17, 4, 75);
  draw_screen_texts(con, prefix_screen);

  con.set_caps_lock(true);
  con.set_soft_key(1, std::string(1, menu_mark) + "\r");
  con.flush_keys();
  std::string prefix;
  bool to_menu = false;
  for (;;) {
    std::string field;
    int exit_code = 0;
    text_field(con, 7, field, 61, 11, 14, 4, 1, exit_code);
    prefix = trim_blanks(field);
    con.set_caps_lock(false);
    // F1 after typed letters still means the menu.
    to_menu = prefix.find(menu_mark) != std::string::npos;
    if (to_menu || prefix.find_first_of(refused_in_prefix) == std::string::npos) break;
    alert_tone(con);
  }
  con.set_soft_key(1, "");
  con.set_caps_lock(false);
  if (to_menu) return std::nullopt;
  return prefix + "*.*";
}

void draw_listing(Program& p, Listing& list) {
  Console& con = p.con;
  con.set_colour(7, 0);
  con.clear_screen();
  con.draw_box(3, 1, 24, 80, 1, 4, 0);
  con.set_num_lock(false);

  std::string header = number_text(static_cast<float>(list.count)) + " Files on Drive " + p.store.data_drive +
                       " With Prefix " + list.pattern;
  if (list.count > scroll_names) header += " (Use +/- Keys to Scroll \x12)";
  con.print_at(1, std::max(1, 41 - static_cast<int>(header.size()) / 2), 14, header);
  draw_screen_texts(con, return_prompt);
  if (list.count > 0) {
    draw_screen_texts(con, pointing_help);
    draw_view(con, list);
  }
}

Listing show_listing(Program& p, const std::string& pattern) {
  Listing list = collect_names(p, pattern);
  list.pattern = pattern;
  draw_listing(p, list);
  return list;
}

void wait_for_escape(Console& con) {
  while (con.wait_key() != "\x1B") {
  }
}

struct Pointer {
  int row = top_row, col = first_col;
  int fg = 0;        // the foreground under the pointer before it was highlighted
  std::string name;  // the 12 cells under the pointer

  void highlight(Console& con) {
    fg = con.cell_attribute(row, col) % 16;
    name = con.read_screen(row, col, cell_width);
    con.print_at(row, col, pointer_attr, name);
  }
  void remove_highlight(Console& con) const {
    if (fg != 0) con.print_at(row, col, name_attr, name);
  }
};

void show_chosen(Console& con, const SeriesStore& s, int f) {
  con.print_at(24, col_step * f - 10, f + 9, s.file_names(f));
  con.print_at(25, 1, 14, unsigned_text(static_cast<float>(f)));
  con.print_at(25, 3, 7, f > 1 ? "Files" : "File");
}

// Adds the name to the chosen files and shows it on row 24 in its file's colour; a table
// column comes with its series.
void choose(Program& p, const std::string& name, TableSeriesSlot column = {}) {
  SeriesStore& s = p.store;
  ++s.file_count;
  s.file_names(s.file_count) = trim_blanks(name);
  s.table_series(s.file_count) = std::move(column);
  show_chosen(p.con, s, s.file_count);
}

void choose_column(Program& p, const std::string& table_name, const Table& table, int column) {
  ChosenColumn chosen = chosen_column(table_name, table, column);
  choose(p, chosen.shown, TableSeriesSlot{std::move(chosen.series), 0});
}

// Enter on a table: its column list over the listing, then the listing again as it was.
void open_table(Program& p, Listing& list, const std::string& name) {
  if (list.table_name != name || !list.table) {
    list.table = std::make_shared<const Table>(read_table(file_bytes(p.con.files(), p.store.data_drive + name)));
    list.table_name = name;
  }
  const Table& table = *list.table;
  table_column_list(p.con, name, table, [&](int column) {
    if (p.store.file_count == 6) return false;
    choose_column(p, name, table, column);
    return true;
  });
  draw_listing(p, list);
  for (int f = 1; f <= p.store.file_count; ++f) show_chosen(p.con, p.store, f);
}

void step_right(Pointer& ptr, const Listing& list) {
  ptr.col += col_step;
  if (ptr.col <= last_col) return;
  ptr.col = first_col;
  ++ptr.row;
  if (ptr.row > list.last_row) ptr.row = top_row;
}

enum class Pointing { graph, back_to_prefix };

Pointing point_and_choose(Program& p, Listing& list) {
  Console& con = p.con;
  Pointer ptr;
  for (;;) {
    ptr.highlight(con);
    const std::string k = con.wait_key();
    con.set_num_lock(false);
    // Letters are kept apart from extended keys: H, K, M ... share the arrows' scan codes.
    const bool extended = k.size() == 2 && k[0] == '\0';
    const int code = k.empty() ? 0 : static_cast<unsigned char>(extended ? k[1] : k[0]);

    if (!extended && code == 27) return Pointing::back_to_prefix;
    if (!extended && (code == 'G' || code == 'g') && p.store.file_count > 0) return Pointing::graph;
    // Off before anything moves, so the highlight never travels with scrolled text; a key that
    // moves nothing gets it back at once.
    ptr.remove_highlight(con);

    if (!extended) {
      switch (code) {
        case '\r':
          if (ptr.name.empty() || ptr.name[0] == ' ') break;
          if (is_table_name(trim_blanks(ptr.name))) {
            open_table(p, list, trim_blanks(ptr.name));
            break;
          }
          if (p.store.file_count == 6) {
            alert_tone(con);
            break;
          }
          choose(p, ptr.name);
          step_right(ptr, list);
          break;
        case '+':
          if (ptr.row < list.last_row) {
            ptr.row = list.last_row;
          } else if (list.last_row == bottom_row && list.count > scroll_names && list.names_below_view()) {
            ++list.scroll;
            con.scroll_area(top_row, 2, bottom_row, 79, 1);
            write_view_row(con, list, bottom_row);
          }
          break;
        case '-':
          if (ptr.row > top_row) {
            ptr.row = top_row;
          } else if (list.scroll > 0 && list.count > scroll_names) {
            --list.scroll;
            con.scroll_area(top_row, 2, bottom_row, 79, -1);
            write_view_row(con, list, top_row);
          }
          break;
        default:
          break;
      }
      continue;
    }

    switch (code) {
      case scan::left: ptr.col = std::max(first_col, ptr.col - col_step); break;
      case scan::right: ptr.col = std::min(last_col, ptr.col + col_step); break;
      case scan::up: ptr.row = std::max(top_row, ptr.row - 1); break;
      case scan::down: ptr.row = std::min(list.last_row, ptr.row + 1); break;
      case scan::home: ptr.row = top_row, ptr.col = first_col; break;
      case scan::pgup: ptr.row = top_row, ptr.col = last_col; break;
      case scan::end: ptr.row = list.last_row, ptr.col = first_col; break;
      case scan::pgdn: ptr.row = list.last_row, ptr.col = last_col; break;
      default: break;
    }
  }
}

}  // namespace

void directory_routine(Program& p) {
  SeriesStore& s = p.store;
  s.file_names.dim(0, 10);
  s.table_series.dim(0, 10);
  for (;;) {
    const std::optional<std::string> pattern = prefix_prompt(p);
    if (!pattern) break;
    Listing list = show_listing(p, *pattern);
    if (list.count == 0) {
      wait_for_escape(p.con);
      break;
    }
    if (point_and_choose(p, list) == Pointing::graph) {
      s.graph_requested = true;
      return;
    }
  }
  s.file_count = 0;
  s.graph_requested = false;
}

}  // namespace tv
