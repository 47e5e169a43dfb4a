#include <cstdio>
#include <new>

#include "analysis/analysis_menu.hpp"
#include "analysis/correlation.hpp"
#include "analysis/general_statistics.hpp"
#include "analysis/moment_analysis.hpp"
#include "analysis/spectral_analysis.hpp"
#include "graph/command_loop.hpp"
#include "graph/graph_drawing.hpp"
#include "series/graph_start.hpp"
#include "shell/graph_exits.hpp"
#include "program/entries.hpp"
#include "program/error_handlers.hpp"
#include "shell/main_menu.hpp"
#include "program/program.hpp"
#include "results/results_file.hpp"

namespace tv {

Entry step(Program& p, Entry e) {
  switch (e) {
    case Entry::program_start: return program_start(p);
    case Entry::menu_initialise: return menu_initialise(p);
    case Entry::menu_after_settings: return menu_after_settings(p);
    case Entry::menu_redraw: return menu_redraw(p);
    case Entry::graph_start: return graph_start(p);
    case Entry::restart_graph: return restart_graph(p);
    case Entry::draw_graph: return draw_graph(p);
    case Entry::graph_command_loop: return graph_command_loop(p);
    case Entry::graph_help: return graph_help(p);
    case Entry::graph_directory: return graph_directory(p);
    case Entry::analysis_menu: return analysis_menu(p);
    case Entry::autocorrelation: return autocorrelation(p);
    case Entry::cross_correlation: return cross_correlation(p);
    case Entry::general_statistics: return general_statistics(p);
    case Entry::moment_analysis: return moment_analysis(p);
    case Entry::spectral_analysis: return spectral_analysis(p);
    case Entry::write_sample_block: return write_sample_block(p);
    case Entry::exit: break;
  }
  return Entry::exit;
}

Entry internal_error_reached(Program& p, const std::exception& e) {
  std::fprintf(stderr, "tracevue: internal error: %s\n", e.what());
  if (p.strict) throw;
  return handle_error(p, err::internal_error);
}

Entry trapped_step(Program& p, Entry e, StepFunction screen) {
  try {
    return screen(p, e);
  } catch (const BasicError& err) {
    return handle_error(p, err.number);
  } catch (const std::bad_alloc&) {
    return handle_error(p, err::out_of_memory);
  } catch (const std::exception& err) {
    return internal_error_reached(p, err);
  }
}

void run(Program& p) {
  for (Entry e = Entry::program_start; e != Entry::exit;) e = trapped_step(p, e);
}

}  // namespace tv
