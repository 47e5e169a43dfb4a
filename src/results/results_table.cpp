/*
 * Shows the current results as paged tables and runs the key loop that turns the pages.
 * start_paging works out the range of points and the number of tables, draw_page paints one page
 * from that state, and step_back and step_on change it on Left and Right. A page must be drawn
 * before a step, since draw_page sets the page_last that step_on reads. Spectral layouts get one
 * row per frequency; the other kinds fill groups of 20 rows side by side.
 */
#include "results/results_table.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "console/screen_text.hpp"
#include "graph/graph_drawing.hpp"
#include "printing/screen_printing.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "results/result_values.hpp"

namespace tv {
namespace {

// Rows 4 to 23 give 20 rows to a page or group, and the page sizes below rest on that.
constexpr int first_data_row = 4, last_data_row = 23;
constexpr int red = 4, grey = 7, white = 15, yellow = 14;
constexpr int print_code = 25;  // Alt-P's scan code and Ctrl-Y's character code alike

constexpr std::array<ScreenText, 6> bottom_row{{
    {25, 1, yellow, "\x1B"},
    {25, 3, grey, "Prev"},
    {25, 34, 10, "End"},
    {25, 37, grey, " to Return"},
    {25, 75, grey, "Next"},
    {25, 80, yellow, "\x1A"},
}};

// The kinds shown in columns of 20 rows, one group after another.
struct GroupedKind {
  // Groups times 20 rows: four groups hold 80 points, five hold 100. Changing the groups or the
  // data rows means changing this too.
  int page_size;
  std::vector<int> groups;  // first column of each
  const char* index_heading;
  const char* value_heading;
  int value_heading_offset;
  int value_offset;
  const char* picture;  // nullptr: the value's number text as it is
  bool signed_index;    // the index keeps its sign position
};

// The spectral kinds never get here, as start_paging and draw_page test for them first, so the
// default serves the block values. The layouts are static, so the reference returned stays valid.
const GroupedKind& grouped_kind(AnalysisKind kind) {
  static const GroupedKind values{80, {1, 21, 41, 61}, "Pt", "Val", 6, 5, nullptr, false};
  static const GroupedKind correlations{100, {1, 18, 35, 52, 69}, "Lag", "Corr", 7, 4, "##.####", false};
  static const GroupedKind lagged_both_ways{100, {1, 18, 35, 52, 69}, "Lag", "Corr", 7, 4, "##.####", true};
  static const GroupedKind moments{80, {1, 23, 45, 67}, "Ind", "Moment", 8, 4, "######.###", false};
  switch (kind) {
    case AnalysisKind::autocorrelation: return correlations;
    case AnalysisKind::cross_correlation: return lagged_both_ways;
    case AnalysisKind::moments: return moments;
    default: return values;
  }
}

// Row 3 of the spectral sub-tables 1-7, the first text followed directly by the second.
constexpr std::array<std::array<const char*, 2>, 7> spectral_headings{{
    {"Ind    Freq      Period ", "               Real             Imag             Phase"},
    {"Ind    Freq      Period ", "            AutoAmpl        PwrSpecEst       MagSpecEst"},
    {"Ind    Freq      Period ", "               Real             Imag             Phase"},
    {"Ind    Freq      Period ", "            AutoAmpl        PwrSpecEst       MagSpecEst"},
    {"Ind    Freq      Period         ", "  Co-Spectrum     Quad-Spectrum          Phase"},
    {"Ind    Freq      Period         ", "   CrossAmpl        PwrSpecEst       MagSpecEst"},
    {"Ind    Freq      Period         ", "    Gain 1/2         Gain 2/1          \xFB Coher"},
}};

constexpr const char* frequency_picture = "#.####";
constexpr const char* period_picture = "####.####";
constexpr const char* value_picture = "###########.#####";
constexpr const char* phase_picture = "###.####";
constexpr const char* pivot_picture = "######.##";

bool spectral(AnalysisKind kind) { return kind_row(kind).table == TableLayout::spectral; }

// The paging state of one call.
struct Paging {
  AnalysisKind kind = AnalysisKind::block_values;
  // Counts from 1: a file number for block values, a sub-table number for spectra, and 1
  // throughout for the other kinds.
  int table = 1;
  int first = 0, last = 0;
  int page_size = 20;
  int page_start = 0;
  // Set by draw_page; step_on compares it with last to see whether more pages follow.
  int page_last = 0;
  // The page start of the table that step_on left last, which step_back returns to.
  int remembered_start = 0;
  int tables = 1;
};

// The last point of file f's table: the last point of the block it holds (one before the first
// when it holds none).
int last_held(const ResultsSource& r, int f) { return r.graph.window_start + r.block.held.at(static_cast<size_t>(f)) - 1; }

Paging start_paging(const ResultsSource& r) {
  Paging pg;
  pg.kind = r.analysis.analysis_kind;
  const int points = result_points(r.analysis, r.graph.block_length), half = points / 2;
  switch (pg.kind) {
    case AnalysisKind::block_values:
      // Only the first file's range is set here; the steps work out last again for each file, as
      // files may hold different numbers of points.
      pg.first = r.graph.window_start, pg.last = last_held(r, 1), pg.tables = r.store.file_count;
      break;
    case AnalysisKind::autocorrelation:
      pg.first = 0, pg.last = points;
      break;
    case AnalysisKind::cross_correlation:
      pg.first = -half, pg.last = half;
      break;
    case AnalysisKind::auto_spectra:
    case AnalysisKind::cross_spectra:
      pg.first = 0, pg.last = r.analysis.fft_size / 2, pg.tables = pg.kind == AnalysisKind::auto_spectra ? 2 : 7;
      break;
    default:
      pg.first = 1, pg.last = r.analysis.moment_count;
      break;
  }
  pg.page_size = spectral(pg.kind) ? last_data_row - first_data_row + 1 : grouped_kind(pg.kind).page_size;
  pg.page_start = pg.first;
  return pg;
}

// A number cell: exponent forms go through print_using, the rest into the picture's field.
void number_cell(Console& con, int row, int col, int attr, const char* picture, std::optional<float> v) {
  if (v) print_number_at(con, row, col, attr, grey, 0, picture, number_text(*v));
}

// Names in a row, each directly after the one before.
struct Named {
  int attr;
  std::string text;
};
void print_names(Console& con, int row, std::initializer_list<Named> names) {
  int col = 1;
  for (const Named& n : names) {
    con.print_at(row, col, n.attr, n.text);
    col += static_cast<int>(n.text.size());
  }
}

void pair_names(Console& con, const ResultsSource& r, int first_attr, int second_attr) {
  const AnalysisArrays& a = r.analysis;
  print_names(con, 2, {{first_attr, r.store.file_names(a.first_series)},
                       {white, " w/ "},
                       {second_attr, r.store.file_names(a.second_series)}});
}

// Ends at column 78; the numbers in yellow except on the two-colour screen.
void window_description_at_right(Console& con, const ResultsSource& r) {
  const std::vector<TextPiece> pieces = window_description_pieces(r.settings, r.analysis);
  // A description of 30 characters starts at column 49 and ends at 78. The pieces printed below
  // must add up to this same text, or the right edge moves.
  con.locate(2, 79 - static_cast<int>(window_description(r.settings, r.analysis).size()));
  for (const TextPiece& piece : pieces) {
    if (r.settings.display_mode > 0) con.set_colour(piece.number ? yellow : grey);
    con.print_text({std::string_view(piece.text)}, End::semicolon);
  }
}

void moments_title(Console& con, const AnalysisArrays& a) {
  const std::string title = moment_title(a);
  // The title ends at column 71, directly before the pivot: 20 characters start at column 52.
  con.print_at(2, 72 - static_cast<int>(title.size()), yellow, title);
  print_number_at(con, 2, 72, white, grey, 0, pivot_picture, number_text(static_cast<float>(a.moment_pivot)));
}

void draw_title(Console& con, const ResultsSource& r, const Paging& pg) {
  const AnalysisArrays& a = r.analysis;
  const auto& names = r.store.file_names;
  switch (pg.kind) {
    case AnalysisKind::block_values:
      // File 1 has colour 10, file 2 has 11 and so on, the same colours the directory screen gives
      // the chosen files.
      con.print_at(2, 1, pg.table + 9, names(pg.table));
      break;
    case AnalysisKind::autocorrelation:
      con.print_at(2, 1, 10, names(a.first_series));
      break;
    case AnalysisKind::cross_correlation:
      pair_names(con, r, 10, 11);
      break;
    case AnalysisKind::moments:
      con.print_at(2, 1, 10, names(a.first_series));
      moments_title(con, a);
      break;
    default: {
      // Slot 0 marks a sub-table that belongs to both series; otherwise the slot tells which of
      // the two the sub-table describes.
      const int slot = sub_table_slot(pg.table);
      if (slot == 0) {
        pair_names(con, r, a.first_series + 9, a.second_series + 9);
      } else {
        const int series = slot == 1 ? a.first_series : a.second_series;
        con.print_at(2, 1, series + 9, names(series));
      }
      window_description_at_right(con, r);
      break;
    }
  }
}

void group_heading(Console& con, const GroupedKind& g, int col) {
  con.print_at(3, col, red, g.index_heading);
  con.print_at(3, col + g.value_heading_offset, red, g.value_heading);
}

void grouped_cell(Console& con, const ResultsSource& r, const Paging& pg, const GroupedKind& g, int row, int col,
                  int i) {
  const std::string index = number_text(static_cast<float>(i));
  // The text starts with a sign position, which only the cross-correlation lags need, so the other
  // kinds drop the first character.
  con.print_at(row, col, red, g.signed_index ? index : index.substr(1));
  if (pg.kind == AnalysisKind::block_values) {
    con.print_at(row, col + g.value_offset, grey, number_text(r.store.series_values(pg.table, i)));
  } else {
    number_cell(con, row, col + g.value_offset, grey, g.picture, r.analysis.result_vector(i));
  }
}

void grouped_rows(Console& con, const ResultsSource& r, const Paging& pg) {
  const GroupedKind& g = grouped_kind(pg.kind);
  // A file that holds no points has last one below first, which gives the notice instead of a
  // heading over nothing.
  if (pg.kind == AnalysisKind::block_values && pg.last < pg.first) {
    con.print_at(first_data_row, 1, grey, no_points_notice);
    return;
  }
  size_t group = 0;
  int row = 3;
  group_heading(con, g, g.groups[group]);
  for (int i = pg.page_start; i <= pg.page_last; ++i) {
    ++row;
    grouped_cell(con, r, pg, g, row, g.groups[group], i);
    // A new group opens only when another point follows, so exactly 20 points leave no bare second
    // heading. 45 points fill groups of 20, 20 and 5.
    if (row == last_data_row && i < pg.page_last && group + 1 < g.groups.size()) {
      row = 3;
      group_heading(con, g, g.groups[++group]);
    }
  }
}

void spectral_rows(Console& con, const AnalysisArrays& a, const Paging& pg) {
  const auto& heading = spectral_headings[static_cast<size_t>(pg.table - 1)];
  print_names(con, 3, {{red, heading[0]}, {red, heading[1]}});
  const int m = a.fft_size;
  int row = first_data_row;
  for (int i = pg.page_start; i <= pg.page_last; ++i, ++row) {
    con.print_at(row, 1, red, index_text(i));
    number_cell(con, row, 7, grey, frequency_picture, spectral_frequency(i, m));
    number_cell(con, row, 15, grey, period_picture, spectral_period(i, m));
    con.print_at(row, 27, red, "|");
    const SpectralValues v = spectral_values(a, pg.table, i);
    // The three value cells are 17 wide and meet without a gap at 28, 45 and 62. The phase cell
    // covers 71 to 78, inside the third, so a row has room for only one of those two.
    number_cell(con, row, 28, grey, value_picture, v.a);
    number_cell(con, row, 45, grey, value_picture, v.b);
    number_cell(con, row, 62, grey, value_picture, v.c);
    number_cell(con, row, 71, grey, phase_picture, v.d);
  }
}

void draw_page(Program& p, const ResultsSource& r, Paging& pg) {
  Console& con = p.con;
  con.set_colour(grey, 0);
  con.clear_screen();
  p.graph.block_header_row = 1;
  show_block_header(p.con, p.settings, p.graph, p.store);
  draw_screen_texts(con, bottom_row);
  draw_title(con, r, pg);
  // Cut to the last point: with first 1 and last 100, the page of 80 that starts at 81 ends at
  // 100, not 160.
  pg.page_last = std::min(pg.page_start + pg.page_size - 1, pg.last);
  if (spectral(pg.kind)) {
    spectral_rows(con, r.analysis, pg);
  } else {
    grouped_rows(con, r, pg);
  }
}

bool has_tables(AnalysisKind kind) { return kind == AnalysisKind::block_values || spectral(kind); }

// Left: false when the table is left.
bool step_back(Console& con, const ResultsSource& r, Paging& pg) {
  if (pg.page_start == pg.first) {
    if (pg.table == 1) {
      con.clear_screen();
      return false;
    }
    if (has_tables(pg.kind)) {
      --pg.table;
      // Goes back to the page that was showing when Right last left a table, rather than to the
      // table's start. All spectral sub-tables have the same range, so only block values need the
      // check below.
      pg.page_start = pg.remembered_start;
      if (pg.kind == AnalysisKind::block_values) {
        // The page start kept from another file may lie past this file's last point.
        pg.last = last_held(r, pg.table);
        // Moves to the start of this file's last page. With first 1, last 100 and pages of 80, 99
        // / 80 * 80 is 80, so the page starts at 81; a file without points gets first.
        if (pg.page_start > pg.last) pg.page_start = pg.first + std::max(0, pg.last - pg.first) / pg.page_size * pg.page_size;
      }
    }
  } else if (pg.page_start >= pg.first + pg.page_size) {
    pg.page_start -= pg.page_size;
  }
  return true;
}

// Right: false when the last table is complete.
bool step_on(Console& con, const ResultsSource& r, Paging& pg) {
  if (pg.page_last < pg.last) {
    pg.page_start += pg.page_size;
    return true;
  }
  if (!has_tables(pg.kind) || pg.table == pg.tables) {
    con.clear_screen();
    return false;
  }
  ++pg.table;
  // Kept before page_start is reset, or Left could not return to this page.
  pg.remembered_start = pg.page_start;
  pg.page_start = pg.first;
  if (pg.kind == AnalysisKind::block_values) pg.last = last_held(r, pg.table);
  return true;
}

// The key the user gave, Enter standing for the one before it.
struct RememberedKey {
  int code = 0;
  bool extended = false;
  void take(const std::string& key) {
    if (key.size() == 2) {
      code = static_cast<unsigned char>(key[1]), extended = true;
    } else if (key.size() == 1 && key[0] != '\r') {
      code = static_cast<unsigned char>(key[0]), extended = false;
    }
  }
};

}  // namespace

void show_results_table(Program& p) {
  Console& con = p.con;
  // The general statistics have a screen of their own; nothing else has a table.
  const AnalysisKind kind = p.analysis.analysis_kind;
  if (!known_kind(kind) || kind_row(kind).table == TableLayout::none) return;
  const ResultsSource r = results_source(p);
  Paging pg = start_paging(r);
  // Lives across page turns, so Enter after Right steps on again.
  RememberedKey key;
  for (;;) {
    draw_page(p, r, pg);
    // Drops keys typed while the page was drawn, so a held arrow does not queue up page turns.
    con.flush_keys();
    // With Num Lock on, the keypad arrows and End would arrive as digits and be passed over below.
    con.set_num_lock(false);
    for (bool turned = false; !turned;) {
      con.show_cursor(false);  // the print question may have shown it
      key.take(con.wait_key());
      p.print_caption = kind_row(pg.kind).table_caption;
      // Enter after a print prints again, as the remembered code is still 25.
      if (key.code == print_code) print_text_screen(p.con, p.print_caption);
      // Letters share numbers with scan codes: Left is 75, which is also the character K. Without
      // this test a plain K would turn the page.
      if (!key.extended) continue;
      switch (key.code) {
        case scan::end:
          // End leaves the page on the screen, while stepping off either end clears it first.
          return;
        case scan::left:
          if (!step_back(con, r, pg)) return;
          turned = true;
          break;
        case scan::right:
          if (!step_on(con, r, pg)) return;
          turned = true;
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace tv
