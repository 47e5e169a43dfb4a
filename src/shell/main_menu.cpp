#include "shell/main_menu.hpp"

#include <cctype>

#include "series/directory_routine.hpp"
#include "shell/data_drive_choice.hpp"
#include "shell/defaults_routine.hpp"
#include "program/credit.hpp"
#include "program/program.hpp"
#include "console/screen_text.hpp"
#include "shell/settings_files.hpp"
#include "utils/distribution_notice.hpp"
#include "utils/information_screens.hpp"
#include "utils/test_data_generator.hpp"

namespace tv {

namespace {

constexpr ScreenText menu_titles[] = {
    {1, 1, 14, "Program TRACEVUE"},
    {1, 65, 14, credit_text},
    {2, 1, 14, "Graphical Analysis of Time Series"},
    {2, 67, 14, "Ver 1.0 - 5/88"},
};

constexpr ScreenText menu_items[] = {
    {9, 20, 0, "(I) Name Input Files and Begin Graphing."},
    {12, 8, 0, "(C) Change Display Mode."},
    {14, 8, 0, "(D) Change Data Drive."},
    {16, 8, 0, "(F) TRACEVUE Flow Chart."},
    {12, 50, 0, "(G) Generate Test Data."},
    {14, 50, 0, "(H) Show Help Screens."},
    {16, 50, 0, "(S) Set Program Defaults."},
};

constexpr ScreenText menu_fixed[] = {
    {5, 31, 14, " TRACEVUE Main Menu "},
    {7, 29, 26, "Press a Highlighted Key:"},
    {19, 30, 31, "(   ) Escape to DOS."},
    {19, 31, 28, "Esc"},
};

struct ModeLabel {
  const char* adapter;
  const char* lines;
};
constexpr ModeLabel mode_labels[] = {{"CGA", "(200"}, {"EGA", "(200"}, {"EGA", "(350"}, {"VGA", "(480"}};

void dimension_store(SeriesStore& s, GraphState& g, AnalysisArrays& a) {
  s.more_points.dim(1, 10);
  s.label_row.dim(1, 10);
  s.points_read.dim(1, 10);
  s.baseline_y.dim(1, 10);
  s.series_values.dim(0, 1, 0, 1);
  g.scaled_max.dim(0, 1, 0, 10);
  g.scaled_min.dim(0, 1, 0, 10);
  a.stat_mean.dim(0, 10);
  a.stat_sd.dim(0, 10);
  for (Array2<float>* m : {&a.raw_power, &a.co_spectrum, &a.quad_spectrum}) m->dim(0, 0, 0, 2);
  for (Array1<float>* v : {&a.cross_phase, &a.raw_cross_amplitude, &a.smoothed_cross_power, &a.root_coherence})
    v->dim(0, 2);
  for (Array2<float>* m : {&a.spectrum_phase, &a.spectrum_imag, &a.spectrum_real, &a.smoothed_power})
    m->dim(0, 0, 0, 2);
  a.result_vector.dim(0, 0);
  s.file_names.dim(1, 10);
  s.title_line_1.dim(1, 10);
  s.title_line_2.dim(1, 10);
}

void draw_input_kind(Console& con, const Settings& s) {
  if (s.random_access_input == 1) {
    con.print_at(10, 27, 23, "(Random Access Input Files)");
  } else if (s.header_lines > 0) {
    con.print_at(10, 24, 23, "(Sequential ASCII Files w/ Headers) ");
  } else {
    con.print_at(10, 28, 23, "(Sequential ASCII Files)");
  }
}

void draw_menu(Console& con, Settings& settings, const SeriesStore& store) {
  con.set_caps_lock(false);
  con.set_colour(7, 0);
  con.set_text_mode();
  draw_screen_texts(con, menu_titles);
  con.flush_keys();
  rule_line(con, 3);
  con.draw_box(5, 1, 22, 80, 2, 20, 16);
  draw_screen_texts(con, menu_fixed);
  for (const ScreenText& item : menu_items) draw_menu_item(con, item.row, item.col, item.text, 31, 30);
  draw_input_kind(con, settings);
  if (!store.help_seen) con.print_at(14, 51, 158, "H");
  con.print_at(21, 2, 10, con.date_text());
  const int len = static_cast<int>(store.data_drive.size());
  con.print_at(25, 70 - len, 7, "Data Drive ");
  con.print_at(25, 81 - len, 14, store.data_drive);
  show_display_mode_label(con, settings.display_mode);
  con.flush_keys();
}

Entry escape_to_dos(Console& con) {
  for (int m : {graph_active_marker, display_mode_marker, title_shown_marker}) con.set_marker(m, 0);
  con.set_colour(0, 1);
  con.clear_screen();
  draw_screen_texts(con, distribution_notice);
  wait_any_key(con);
  con.set_colour(7, 0);
  con.clear_screen();
  return Entry::exit;
}

}  // namespace

int max_display_mode_for(int code) {
  if (code < 128) return -1;
  if (code == 132 || code == 134) return 2;
  if (code == 144 || code == 210) return 3;
  return 0;
}

Entry program_start(Program& p) {
  Console& con = p.con;
  p.clear_state();
  con.files().close_all();
  con.keyboard().function_key_labels = false;
  p.errors.error_handler_in_force = Handler::restart;
  con.set_colour(7, 1);
  con.set_text_mode();
  if (con.marker(title_shown_marker) != ':') title_screens(con);
  return Entry::menu_initialise;
}

Entry menu_initialise(Program& p) {
  Console& con = p.con;
  p.clear_state();
  con.files().close_all();
  con.keyboard().function_key_labels = false;
  dimension_store(p.store, p.graph, p.analysis);
  con.clear_soft_keys();
  read_settings_files(con, p.settings, p.store.data_drive, p.errors);
  return Entry::menu_after_settings;
}

Entry menu_after_settings(Program& p) {
  Console& con = p.con;
  con.set_colour(7, 0);
  con.clear_screen();
  const int max_mode = max_display_mode_for(con.detect_display_adapter());
  if (max_mode < 0) {
    con.set_colour(28, 0);
    con.clear_screen();
    con.print_text({"Graphics Adapter Required."});
    con.set_colour(7, 0);
    return Entry::exit;
  }
  p.menu.max_display_mode = max_mode;
  con.set_marker(graph_active_marker, 0);
  if (p.settings.display_mode > max_mode) {
    p.settings.display_mode = max_mode;
    con.set_marker(display_mode_marker, static_cast<uint8_t>(max_mode));
  }
  con.set_marker(title_shown_marker, ':');
  p.errors.error_handler_in_force = Handler::restart;
  return Entry::menu_redraw;
}

void show_display_mode_label(Console& con, int& display_mode) {
  if (con.marker(display_mode_marker) > 3) con.set_marker(display_mode_marker, 0);
  display_mode = con.marker(display_mode_marker);
  const ModeLabel& l = mode_labels[display_mode];
  con.print_at(25, 1, 14, l.adapter);
  con.print_at(25, 5, 7, std::string("Graphics ") + l.lines + " X 640)");
}

Entry menu_redraw(Program& p) {
  Console& con = p.con;
  draw_menu(con, p.settings, p.store);
  for (;;) {
    con.show_cursor(false);
    con.print_at(21, 72, 10, con.time_text());  // the clock runs while the menu waits
    const std::string k = con.idle_key();
    if (k.empty()) continue;
    p.keys.key_text = k;
    if (k[0] == 27) return escape_to_dos(con);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (k.size() != 1 || std::string_view("IHSCDGF").find(c) == std::string_view::npos) {
      alert_tone(con);
      continue;
    }
    switch (c) {
      case 'I':
        directory_routine(p);
        if (p.store.file_count > 0 && p.store.graph_requested) return Entry::graph_start;
        return Entry::menu_initialise;
      case 'H':
        p.store.help_seen = true;
        p.menu.help_page = 1;
        help_screens(p.con, p.keys, p.menu.help_page, p.store.graph_requested, p.print_caption);
        return Entry::menu_redraw;
      case 'S':
        defaults_routine(p);
        return Entry::menu_initialise;
      case 'C':
        p.settings.display_mode = p.settings.display_mode + 1 > p.menu.max_display_mode ? 0 : p.settings.display_mode + 1;
        con.set_marker(display_mode_marker, static_cast<uint8_t>(p.settings.display_mode));
        show_display_mode_label(con, p.settings.display_mode);
        continue;
      case 'D':
        data_drive_choice(p);
        return Entry::menu_initialise;
      case 'G':
        generate_test_data(p);
        return Entry::menu_redraw;
      case 'F':
        sweep_tone(con);
        flow_chart(con);
        return Entry::menu_redraw;
    }
  }
}

}  // namespace tv
