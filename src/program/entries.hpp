#pragma once
// Screens hand control to one another without returning: each entry returns where control
// goes next, and run() steps from entry to entry, so the stack stays flat.
#include <exception>

namespace tv {

struct Program;

enum class Entry {
  program_start,
  menu_initialise,
  menu_after_settings,  // the rest of menu_initialise once the settings are read: the adapter check, the menu
  menu_redraw,
  graph_start,
  restart_graph,
  draw_graph,
  graph_command_loop,
  graph_help,       // H on the graph screen: the help screens, then the graph again
  graph_directory,  // Esc on the graph screen: the directory routine, then a new graph or the menu
  analysis_menu,
  autocorrelation,
  cross_correlation,
  general_statistics,
  moment_analysis,
  spectral_analysis,
  write_sample_block,  // Alt W on the graph screen: the sample blocks to disk, then the graph run again
  exit,
};

// Runs the program from program_start until it ends.
void run(Program& p);

// A std::exception reached the trampoline: its what() goes to stderr; the user sees error 51
// and the run goes on where the handler in force continues, or, when p.strict is set, the
// exception goes on up and ends the run.
Entry internal_error_reached(Program& p, const std::exception& e);
// One step: the entry's screen, and where control goes next.
Entry step(Program& p, Entry e);

// One step with its failures trapped: a BasicError goes to the handler in force, running out
// of memory is error 7 there, any other std::exception goes to internal_error_reached.
using StepFunction = Entry (*)(Program&, Entry);
Entry trapped_step(Program& p, Entry e, StepFunction screen = step);

}  // namespace tv
