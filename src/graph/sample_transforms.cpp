#include "graph/sample_transforms.hpp"

#include <span>
#include <string>

#include "kernels/block_statistics.hpp"
#include "kernels/block_transforms.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

namespace {

// Erases file f, changes its block, draws it again. A change that fails leaves the block as it
// was and the file drawn.
template <class Change>
void redraw_changed(Program& p, int f, Change&& change) {
  plot_series(p, f, Pen::erase);
  try {
    change(sample_block(p, f));
  } catch (...) {
    plot_series(p, f, Pen::draw);
    throw;
  }
  plot_series(p, f, Pen::draw);
}

template <class Change>
void for_every_file(Program& p, Change&& change) {
  for (int f = 1; f <= p.store.file_count; ++f) redraw_changed(p, f, change);
}

// The length of the scale text on the status line, which the L and Z marks follow.
int scale_text_length(const Program& p) {
  const std::string t = number_text(p.settings.ordinate_scale).substr(1);
  return static_cast<int>(std::min<size_t>(t.size(), 4));
}

int prompt_row(const Program& p) { return p.graph.status_row / 2; }

void close_prompt(Program& p, const SavedArea& behind) {
  p.con.delay(1);
  p.con.gfx().restore_area(200, p.graph.frame_bottom_y / 2 - 30, behind);
  p.con.show_cursor(false);
  set_graph_text_colour(p, 7);
}

}  // namespace

void log_transform(Program& p) {
  for_every_file(p, [](std::span<float> v) { log10_block(v); });
  graph_text(p, p.graph.status_row, 34 + scale_text_length(p), 12, "L");
  set_graph_text_colour(p, 7);
  p.graph.transforms.log_applied = true;
}

void hanning(Program& p) {
  GraphState& g = p.graph;
  if (g.interrupted) return;
  Console& con = p.con;
  con.flush_keys();
  graph_text(p, g.status_row, 64, 12, "* WAIT *  ");
  graph_text(p, g.status_row, 54, 7, "Han");
  set_graph_text_colour(p, 14);
  con.print_text({number_text(static_cast<float>(g.transforms.hanning_passes))}, End::semicolon);
  set_graph_text_colour(p, 7);
  for (int f = 1; f <= p.store.file_count; ++f) {
    set_graph_text_colour(p, f + 9);
    const int label = p.store.label_row(f);
    graph_text(p, p.store.file_count > 5 ? label - 1 : label - 2, 2, f + 9, std::string(7, ' '));
    graph_text(p, label, 12, f + 9, " ");
    graph_text(p, label, 79, f + 9, " ");
    redraw_changed(p, f, [](std::span<float> v) { hanning_pass(v); });
  }
  graph_text(p, g.status_row, 64, 7, std::string(10, ' '));
}

void detrend(Program& p) {
  GraphState& g = p.graph;
  Console& con = p.con;
  const SavedArea behind = prompt_box(con, g.status_row, g.frame_bottom_y);
  const int row = prompt_row(p);
  con.locate(row, 32);
  for (const auto& [colour, text] : {std::pair{7, "("}, {14, "L"}, {7, ")in ("}, {14, "M"}, {7, ")n ("},
                                     {14, "P"}, {7, ")reWh"}})
    graph_text(p, colour, text);
  set_graph_text_colour(p, 12);
  const std::string key = wait_key_from(con, "LMP");
  const int key_col = key == "L" ? 33 : key == "M" ? 39 : 44;
  graph_text(p, row, key_col, 12, key);
  con.locate(row, key_col + 1, 1);
  close_prompt(p, behind);

  TransformFlags& t = g.transforms;
  if (key == "L" && !t.linear_detrended) {
    // A file holding one point of a longer block has no line to remove; a one-point block
    // itself is the division by zero it always was.
    const bool one_point_block = g.window_end == g.window_start;
    for_every_file(p, [one_point_block](std::span<float> v) {
      if (v.size() >= 2 || (v.size() == 1 && one_point_block)) linear_detrend(v);
    });
    t.linear_detrended = true;
  } else if (key == "M" && !t.mean_detrended) {
    for_every_file(p, [](std::span<float> v) { mean_detrend(v); });
    t.mean_detrended = true;
  } else if (key == "P" && !t.prewhitened) {
    for_every_file(p, [](std::span<float> v) { prewhiten(v); });
    t.prewhitened = true;
  } else {
    alert_tone(con);
  }
}

void taper(Program& p) {
  GraphState& g = p.graph;
  Console& con = p.con;
  const SavedArea behind = prompt_box(con, g.status_row, g.frame_bottom_y);
  const int row = prompt_row(p);
  graph_text(p, row, 32, 12, "% Taper (1..0): ");
  set_graph_text_colour(p, 14);
  con.locate(row, 48, 1);
  const std::string key = wait_key_from(con, "1234567890");
  TransformFlags& t = g.transforms;
  if (key == "0") {
    t.taper_fraction = 1;
    t.taper_text = "100";
  } else {
    t.taper_fraction = static_cast<float>(key[0] - '0') / 10.0f;
    t.taper_text = key + "0";
  }
  graph_text(p, row, 48, 14, t.taper_text);
  close_prompt(p, behind);
  const float fraction = t.taper_fraction;
  for_every_file(p, [fraction](std::span<float> v) { cosine_taper(v, fraction); });
  t.taper_applied = true;
}

MeanSd series_mean_sd(Program& p, int f) {
  AnalysisArrays& a = p.analysis;
  a.stat_mean = Array1<float>(0, f);
  a.stat_sd = Array1<float>(0, f);
  const MeanSd m = block_mean_sd(sample_block(p, f));
  a.stat_mean(f) = static_cast<float>(m.mean);
  a.stat_sd(f) = static_cast<float>(m.sd);
  return m;
}

void z_scores(Program& p) {
  TransformFlags& t = p.graph.transforms;
  if (t.zscored) return;
  AnalysisArrays& a = p.analysis;
  for (int f = 1; f <= p.store.file_count; ++f) {
    if (held_points(p, f) == 0) continue;  // nothing of the block to standardise
    const MeanSd m = series_mean_sd(p, f);
    redraw_changed(p, f, [m](std::span<float> v) { z_score_block(v, m); });
  }
  graph_text(p, p.graph.status_row, 35 + scale_text_length(p), 12, "Z");
  set_graph_text_colour(p, 7);
  t.zscored = true;
  a.stat_mean = Array1<float>();
  a.stat_sd = Array1<float>();
}

}  // namespace tv
