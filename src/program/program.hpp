#pragma once
// The whole program state as plain structs per subsystem, and the reference to the console.
// menu_initialise resets it to its start-up value in one assignment; only the settings files
// and the resident markers live outside it.
#include <string>

#include "console/bounded_array.hpp"
#include "console/console.hpp"
#include "console/prompts.hpp"
#include "program/analysis_state.hpp"
#include "program/cursor_state.hpp"
#include "program/graph_state.hpp"
#include "program/table_series.hpp"

namespace tv {

// The fourteen program parameters kept in TRACEVUE.PAR, and auto_scale derived from them.
struct Settings {
  int display_mode = 0;
  float points_n = 0;
  int32_t plot_offset = 0;
  float ordinate_scale = 0;
  int absolute_values = 0;
  float mark_fraction = 0;
  float random_access_input = 0;
  int header_lines = 0;
  int record_length = 0;
  float window_kind = 0;
  float window_span = 0;
  int window_passes = 0;
  std::string spectral_scaling;
  std::string printer_type;
  bool auto_scale = false;
};

// The chosen input files and their points.
struct SeriesStore {
  int file_count = 0;
  bool graph_requested = false;
  std::string data_drive;
  bool help_seen = false;
  Array1<std::string> file_names, title_line_1, title_line_2;
  Array1<int> points_read, more_points, label_row, baseline_y;
  Array1<int> header_row;
  Array1<TableSeriesSlot> table_series;  // the chosen table columns, by file slot
  Array2<float> series_values;
};

// The resident marker bytes.
enum Marker { graph_active_marker = 0, display_mode_marker = 1, title_shown_marker = 2 };

// The screen an analysis-handler error returns towards: the analysis menu or the graph.
enum class ErrorOrigin { analysis, graph };

enum class Handler { restart, data_drive, parameter, title_line, analysis, file_error };

struct ErrorState {
  Handler error_handler_in_force = Handler::restart;
  ErrorOrigin graph_or_analysis = ErrorOrigin::analysis;
  bool file_error_flag = false;
  int error_number = 0;
  // The file, line and item the error came from, shown below the report's message.
  std::string error_detail;
};

struct MenuState {
  int max_display_mode = 0;
  int help_page = 0;
};

struct ProgramState {
  Settings settings;
  SeriesStore store;
  GraphState graph;
  CursorState cursor;
  AnalysisArrays analysis;
  KeyState keys;
  MenuState menu;
  ErrorState errors;
  std::string print_caption;
};

struct Program : ProgramState {
  explicit Program(Console& c) : con(c) {}
  // Every variable back to zero or empty; the console (screen, files, markers) stays.
  void clear_state() { static_cast<ProgramState&>(*this) = ProgramState{}; }
  Console& con;
  // A programming error (a std::exception other than BasicError) ends the run instead of
  // showing error 51, so the tests see it. Survives clear_state.
  bool strict = false;
};

}  // namespace tv
