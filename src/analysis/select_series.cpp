/*
 * Lets the user pick one or two of the loaded files by digit and stores the picks in first_series
 * and second_series. The kind's table row says how many are needed and whether H opens the help.
 * An empty return means the picks are complete; an Entry tells the caller to leave at once.
 */
#include "analysis/select_series.hpp"

#include <string>

#include "analysis/analysis_screen.hpp"
#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "program/program.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

const char* analysis_name(AnalysisKind k) { return known_kind(k) ? kind_row(k).name : ""; }

bool offers_help(AnalysisKind k) { return known_kind(k) && kind_row(k).offers_help; }

void draw_selection_box(Console& con, AnalysisKind k, const SeriesStore& store, int needed) {
  con.draw_box(9, 5, 15, 75, 2, 31, 16);
  const std::string title = " Select" + number_text(static_cast<float>(needed)) + " File" + (needed == 2 ? "s" : "") +
                            " for " + analysis_name(k) + " Analysis ";
  con.print_at(9, 40 - static_cast<int>(title.size()) / 2, 30, title);
  for (int d = 1; d <= store.file_count; ++d) {
    const std::string digit = number_text(static_cast<float>(d)).substr(1);
    // Three files to a row, at columns 13, 34 and 55: files 1 to 3 stand on row 12 and files 4 to
    // 6 on row 13.
    draw_menu_item(con, 12 + d / 4, 13 + ((d - 1) % 3) * 21, "(" + digit.substr(digit.size() - 1) + ") " + store.file_names(d),
                   31, 30);
  }
}

}  // namespace

std::optional<Entry> select_series(Program& p) {
  Console& con = p.con;
  KeyState& keys = p.keys;
  AnalysisArrays& a = p.analysis;
  const int needed = known_kind(a.analysis_kind) ? kind_row(a.analysis_kind).series : 1;
  draw_selection_box(con, a.analysis_kind, p.store, needed);
  for (int picks = 0;;) {
    read_command_key(con, keys);
    // Counted before the key is checked, so a rejected key has to take its count back.
    ++picks;
    // Enter keeps the last key's value; it must not count as that digit again.
    const bool ordinary = !keys.extended_key && !keys.enter_pressed;
    if (ordinary && (keys.key_code == 'H' || keys.key_code == 'h') && offers_help(a.analysis_kind)) {
      help_screens(p.con, p.keys, p.menu.help_page, p.store.graph_requested, p.print_caption);
      return analysis_entry(a.analysis_kind);
    }
    if (!ordinary && !keys.enter_pressed && keys.key_code == scan::end) return Entry::analysis_menu;
    const int v = static_cast<int>(keys.key_value);
    if (!ordinary || v < 1 || v > p.store.file_count) {
      alert_tone(con);
      --picks;
      continue;
    }
    if (picks == 1) {
      // Stored at once, so End at the second pick still leaves first_series changed.
      a.first_series = v;
      point_at_series(con, v);
      if (needed == 2) continue;
      wait_ticks(con, 6);
      return std::nullopt;
    }
    if (v == a.first_series) {
      alert_tone(con);
      // The first pick stands; the next key counts as the second pick again.
      picks = 1;
      continue;
    }
    point_at_series(con, v);
    a.second_series = v;
    wait_ticks(con, 6);
    return std::nullopt;
  }
}

}  // namespace tv
