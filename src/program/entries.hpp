#pragma once
// Screens hand control to one another without returning: each entry returns where control
// goes next, and run() steps from entry to entry, so the stack stays flat.
namespace tv {

struct Program;

enum class Entry {
  program_start,
  menu_initialise,
  menu_after_settings,  // menu_initialise from its step 5, keeping every variable
  menu_redraw,
  graph_start,
  restart_graph,
  draw_graph,
  graph_command_loop,
  analysis_menu,
  exit,
};

// Runs the program from program_start until it ends.
void run(Program& p);
// One step: the entry's screen, and where control goes next.
Entry step(Program& p, Entry e);

}  // namespace tv
