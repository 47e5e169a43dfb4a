/*
 * Shows the output choices for the current kind of analysis and carries out the one picked. One
 * table drives the drawing, the row layout and the key lookup, with offered deciding which of its
 * lines a kind gets. After a choice, control returns to the entry analysis_entry gives for the
 * kind, and the result arrays are kept; End empties them and leads to the Analysis Menu.
 */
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

// An option, whether a kind offers it, and the column it keeps from the kind's result word.
struct OptionLine {
  char key;
  // Lambdas without captures convert to plain function pointers, which lets the table be constant.
  bool (*offered_for)(const AnalysisKindRow&);
  int col_offset;
  const char* before;
  const char* after;
};
constexpr OptionLine option_lines[] = {
    {'D', [](const AnalysisKindRow& r) { return r.table != TableLayout::none; }, 0, "(D) Display ", " On-Screen"},
    {'G', [](const AnalysisKindRow& r) { return r.graphed; }, 1, "(G) Graph ", " On-Screen"},
    {'W', [](const AnalysisKindRow&) { return true; }, 2, "(W) Write ", " to Disk"},
};

// Only the kinds with a result word come to this screen.
bool offered(const OptionLine& o, AnalysisKind k) {
  // The order matters: the kind is checked before its row is looked up. The null test also
  // protects draw_options, which joins result_word into a string.
  return known_kind(k) && kind_row(k).result_word != nullptr && o.offered_for(kind_row(k));
}

// The offered lines two rows apart, centred on row 12.
int option_row(const OptionLine& line, AnalysisKind k) {
  int offered_before = 0, count = 0;
  for (const OptionLine& o : option_lines) {
    if (!offered(o, k)) continue;
    if (o.key == line.key) offered_before = count;
    ++count;
  }
  return 12 - (count - 1) + 2 * offered_before;
}

void draw_options(Console& con, AnalysisKind k) {
  con.draw_box(8, 1, 16, 80, 32, 7, 7);
  con.draw_box(8, 15, 16, 65, 2, 31, 16);
  con.print_at(8, 29, 30, " Analysis Output Options ");
  for (const OptionLine& o : option_lines) {
    if (!offered(o, k)) continue;
    const AnalysisKindRow& r = kind_row(k);
    draw_menu_item(con, option_row(o, k), r.result_word_col + o.col_offset,
                   std::string(o.before) + r.result_word + o.after, 31, 30);
  }
  end_to_return_prompt(con);
}

void present(Program& p, char key) {
  switch (key) {
    case 'D': show_results_table(p); break;
    case 'G': show_result_graph(p); break;
    case 'W':
      build_block_text(p.graph, p.settings.plot_offset);
      write_results_file(p);
      break;
    default: break;
  }
}

}  // namespace

// The arrays are replaced by empty ones, not zeroed, so an analysis must dimension them again
// before it indexes them, as dimension_results and prepare_moments do.
void release_results(AnalysisArrays& a) {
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
  const AnalysisKind k = p.analysis.analysis_kind;
  draw_options(con, k);
  for (;;) {
    // Repeated before each key, so Num Lock pressed while the screen is up is switched off again.
    con.set_keyboard_flags(static_cast<uint8_t>(con.keyboard_flags() & ~num_lock_bit));
    read_command_key(con, keys);
    if (keys.enter_pressed) continue;
    // Extended keys are sorted out first because their scan codes overlap the letters: F10 is 68,
    // the same number as D.
    if (keys.extended_key) {
      if (keys.key_code != scan::end) continue;
      con.set_colour(7, 0);
      con.clear_screen();
      release_results(p.analysis);
      return Entry::analysis_menu;
    }
    // Folds lower case to upper: g is 103, and 103 - 32 = 71 is G.
    const int code = keys.key_code >= 'a' && keys.key_code <= 'z' ? keys.key_code - 32 : keys.key_code;
    const OptionLine* chosen = nullptr;
    for (const OptionLine& o : option_lines)
      if (o.key == code) chosen = &o;
    if (chosen == nullptr) continue;
    // A table key this kind doesn't offer presents nothing, but still leaves through
    // analysis_entry, while a key outside the table just waits for the next one.
    if (offered(*chosen, k)) present(p, chosen->key);
    con.set_colour(7, 0);
    return analysis_entry(k);
  }
}

}  // namespace tv
