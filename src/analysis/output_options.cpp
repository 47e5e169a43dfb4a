#include "analysis/output_options.hpp"

#include <string>

#include "analysis/analysis_screen.hpp"
#include "console/keyboard.hpp"
#include "graph/graph_drawing.hpp"
#include "program/program.hpp"
#include "results/result_graph.hpp"
#include "results/results_file.hpp"
#include "results/results_table.hpp"

namespace tv {

namespace {

struct ResultWord {
  const char* word;
  int col;
};

ResultWord result_word(int analysis_kind) {
  switch (analysis_kind) {
    case kind::autocorrelation:
    case kind::cross_correlation: return {"Correlations", 23};
    case kind::auto_spectra:
    case kind::cross_spectra: return {"Spectra", 26};
    case kind::moments: return {"Moments", 26};
    default: return {"Statistics", 25};
  }
}

// An option, the kinds that offer it, and its row (kinds 5 and 6 move some up or down).
struct OptionLine {
  char key;
  int first_kind, last_kind;
  int col_offset;
  const char* before;
  const char* after;
};
constexpr OptionLine option_lines[] = {
    {'D', kind::autocorrelation, kind::moments, 0, "(D) Display ", " On-Screen"},
    {'G', kind::autocorrelation, kind::cross_spectra, 1, "(G) Graph ", " On-Screen"},
    {'W', kind::autocorrelation, kind::statistics, 2, "(W) Write ", " to Disk"},
};

int option_row(char key, int analysis_kind) {
  switch (key) {
    case 'D': return analysis_kind == kind::moments ? 11 : 10;
    case 'G': return 12;
    default: return analysis_kind == kind::moments ? 13 : analysis_kind == kind::statistics ? 12 : 14;
  }
}

bool offered(const OptionLine& o, int analysis_kind) {
  return o.first_kind <= analysis_kind && analysis_kind <= o.last_kind;
}

void draw_options(Program& p) {
  Console& con = p.con;
  const int k = p.analysis.analysis_kind;
  con.draw_box(8, 1, 16, 80, 32, 7, 7);
  con.draw_box(8, 15, 16, 65, 2, 31, 16);
  con.print_at(8, 29, 30, " Analysis Output Options ");
  const ResultWord w = result_word(k);
  for (const OptionLine& o : option_lines)
    if (offered(o, k))
      draw_menu_item(con, option_row(o.key, k), w.col + o.col_offset, std::string(o.before) + w.word + o.after, 31, 30);
  end_to_return_prompt(con);
}

void present(Program& p, char key) {
  switch (key) {
    case 'D': show_results_table(p); break;
    case 'G': show_result_graph(p); break;
    case 'W':
      build_block_text(p);
      write_results_file(p);
      break;
    default: break;
  }
}

}  // namespace

void release_results(Program& p) {
  AnalysisArrays& a = p.analysis;
  for (Array1<float>* v : {&a.stat_mean, &a.stat_sd, &a.stat_min, &a.stat_max, &a.stat_slope, &a.stat_intercept,
                           &a.stat_slew, &a.stat_lability, &a.cross_phase, &a.raw_cross_amplitude,
                           &a.smoothed_cross_power, &a.root_coherence, &a.result_vector})
    *v = Array1<float>();
  for (Array2<float>* v : {&a.raw_power, &a.co_spectrum, &a.quad_spectrum, &a.spectrum_phase, &a.spectrum_imag,
                           &a.spectrum_real, &a.smoothed_power, &a.pearson_matrix, &a.moment_table})
    *v = Array2<float>();
}

Entry output_options(Program& p) {
  Console& con = p.con;
  KeyState& keys = p.keys;
  const int k = p.analysis.analysis_kind;
  draw_options(p);
  for (;;) {
    con.set_keyboard_flags(static_cast<uint8_t>(con.keyboard_flags() & ~num_lock_bit));
    read_command_key(con, keys);
    if (keys.enter_pressed == 1) continue;
    if (keys.extended_key == 1) {
      if (keys.key_code != scan::end) continue;
      con.set_colour(7, 0);
      con.clear_screen();
      release_results(p);
      return Entry::analysis_menu;
    }
    const int code = keys.key_code >= 'a' && keys.key_code <= 'z' ? keys.key_code - 32 : keys.key_code;
    const OptionLine* chosen = nullptr;
    for (const OptionLine& o : option_lines)
      if (o.key == code) chosen = &o;
    if (chosen == nullptr) continue;
    if (offered(*chosen, k)) present(p, chosen->key);
    con.set_colour(7, 0);
    return analysis_entry(k);
  }
}

}  // namespace tv
