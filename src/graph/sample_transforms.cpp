/*
 * Changes the sample block of each file in place while keeping the plotted curves in step with the
 * stored values. Each change runs between an erase and a redraw of its file, and the erase works
 * only while the old values are still stored. The flags in g.transforms record what was applied,
 * and the status line and block texts are built from them. detrend and z_scores test their own
 * flags to avoid a second application; log_transform and taper leave that to the caller. The
 * prompting transforms remove their box before touching the curves.
 */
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

// What a transform reads and changes: the console, the settings it reads, the graph state and
// the store whose block it changes.
struct Block {
  Console& con;
  const Settings& set;
  GraphState& g;
  SeriesStore& s;
  GraphOut out() const { return {con, set.display_mode}; }
};

// Erases file f, changes its block, draws it again. A change that fails leaves the block as it
// was and the file drawn.
template <class Change>
void redraw_changed(const Block& b, int f, Change&& change) {
  // plot_series works out the pixels from the stored values, so the erase has to come before the
  // change; afterwards the old rows could no longer be found.
  plot_series(b.con, b.g, b.s, b.set, f, Pen::erase);
  try {
    change(sample_block(b.g, b.s, f));
  } catch (...) {
    // Rethrowing ends the loop over the files, so the caller does not reach the line that sets its
    // flag.
    plot_series(b.con, b.g, b.s, b.set, f, Pen::draw);
    throw;
  }
  plot_series(b.con, b.g, b.s, b.set, f, Pen::draw);
}

template <class Change>
void for_every_file(const Block& b, Change&& change) {
  // The change is passed on as an lvalue and not forwarded, since the same callable serves each
  // file in turn.
  for (int f = 1; f <= b.s.file_count; ++f) redraw_changed(b, f, change);
}

// The length of the scale text on the status line, which the L and Z marks follow.
int scale_text_length(const Settings& set) {
  // Has to cut the text exactly as show_status_line does: the leading character dropped, then at
  // most four kept. A three-character text fills columns 34 to 36, which puts L at 37 and Z at 38.
  const std::string t = number_text(set.ordinate_scale).substr(1);
  return static_cast<int>(std::min<size_t>(t.size(), 4));
}

int prompt_row(const GraphState& g) { return g.status_row / 2; }

// The pause comes before the restore so that the echoed choice can be seen. The corner given here
// must match the area held in behind.
void close_prompt(const Block& b, const SavedArea& behind) {
  b.con.delay(1);
  b.con.gfx().restore_area(200, b.g.frame_bottom_y / 2 - 30, behind);
  b.con.show_cursor(false);
  set_graph_text_colour(b.out(), 7);
}

}  // namespace

void log_transform(Console& con, const Settings& set, GraphState& g, SeriesStore& s) {
  const Block b{con, set, g, s};
  for_every_file(b, [](std::span<float> v) { log10_block(v); });
  graph_text(b.out(), g.status_row, 34 + scale_text_length(set), 12, "L");
  set_graph_text_colour(b.out(), 7);
  g.transforms.log_applied = true;
}

void hanning(Console& con, const Settings& set, GraphState& g, SeriesStore& s) {
  if (g.interrupted) return;
  const Block b{con, set, g, s};
  const GraphOut out = b.out();
  con.flush_keys();
  graph_text(out, g.status_row, 64, 12, "* WAIT *  ");
  graph_text(out, g.status_row, 54, 7, "Han");
  set_graph_text_colour(out, 14);
  // The caller has already counted this pass, so the number shown includes it.
  con.print_text({number_text(static_cast<float>(g.transforms.hanning_passes))}, End::semicolon);
  set_graph_text_colour(out, 7);
  for (int f = 1; f <= s.file_count; ++f) {
    set_graph_text_colour(out, f + 9);
    const int label = s.label_row(f);
    // With more than five files the blanked field is the row directly above the label, otherwise
    // two rows above.
    graph_text(out, s.file_count > 5 ? label - 1 : label - 2, 2, f + 9, std::string(7, ' '));
    graph_text(out, label, 12, f + 9, " ");
    graph_text(out, label, 79, f + 9, " ");
    redraw_changed(b, f, [](std::span<float> v) { hanning_pass(v); });
  }
  graph_text(out, g.status_row, 64, 7, std::string(10, ' '));
}

void detrend(Console& con, const Settings& set, GraphState& g, SeriesStore& s) {
  const Block b{con, set, g, s};
  const GraphOut out = b.out();
  const SavedArea behind = prompt_box(con, g.status_row, g.frame_bottom_y);
  const int row = prompt_row(g);
  con.locate(row, 32);
  for (const auto& [colour, text] : {std::pair{7, "("}, {14, "L"}, {7, ")in ("}, {14, "M"}, {7, ")n ("},
                                     {14, "P"}, {7, ")reWh"}})
    graph_text(out, colour, text);
  set_graph_text_colour(out, 12);
  const std::string key = wait_key_from(con, "LMP");
  // The columns follow from the prompt starting at 32: "(" takes 32, L 33, ")in (" 34 to 38, M 39,
  // ")n (" 40 to 43 and P 44. A change to the wording moves them.
  const int key_col = key == "L" ? 33 : key == "M" ? 39 : 44;
  graph_text(out, row, key_col, 12, key);
  con.locate(row, key_col + 1, 1);
  close_prompt(b, behind);

  TransformFlags& t = g.transforms;
  if (key == "L" && !t.linear_detrended) {
    // A file holding one point of a longer block has no line to remove; a one-point block
    // itself is the division by zero it always was.
    const bool one_point_block = g.window_end == g.window_start;
    for_every_file(b, [one_point_block](std::span<float> v) {
      if (v.size() >= 2 || (v.size() == 1 && one_point_block)) linear_detrend(v);
    });
    t.linear_detrended = true;
  } else if (key == "M" && !t.mean_detrended) {
    for_every_file(b, [](std::span<float> v) { mean_detrend(v); });
    t.mean_detrended = true;
  } else if (key == "P" && !t.prewhitened) {
    for_every_file(b, [](std::span<float> v) { prewhiten(v); });
    t.prewhitened = true;
  } else {
    // Reached when the chosen detrending was already applied; the block stays as it is.
    alert_tone(con);
  }
}

void taper(Console& con, const Settings& set, GraphState& g, SeriesStore& s) {
  const Block b{con, set, g, s};
  const SavedArea behind = prompt_box(con, g.status_row, g.frame_bottom_y);
  const int row = prompt_row(g);
  // The prompt is 16 characters long and fills columns 32 to 47, so the answer goes at 48.
  graph_text(b.out(), row, 32, 12, "% Taper (1..0): ");
  set_graph_text_colour(b.out(), 14);
  con.locate(row, 48, 1);
  const std::string key = wait_key_from(con, "1234567890");
  TransformFlags& t = g.transforms;
  // Digits stand for tenths: "3" gives 0.3 and the text "30", while "0" gives the whole block, 1
  // and "100". taper_text must not stay empty, because the block texts use it to tell whether a
  // taper was applied.
  if (key == "0") {
    t.taper_fraction = 1;
    t.taper_text = "100";
  } else {
    t.taper_fraction = static_cast<float>(key[0] - '0') / 10.0f;
    t.taper_text = key + "0";
  }
  graph_text(b.out(), row, 48, 14, t.taper_text);
  close_prompt(b, behind);
  const float fraction = t.taper_fraction;
  for_every_file(b, [fraction](std::span<float> v) { cosine_taper(v, fraction); });
  t.taper_applied = true;
}

// Both arrays are made anew on each call, so after a loop over the files only the last file's
// entries hold results. The returned doubles keep the precision that the single copies lose.
MeanSd series_mean_sd(AnalysisArrays& a, const GraphState& g, const SeriesStore& s, int f) {
  a.stat_mean = Array1<float>(0, f);
  a.stat_sd = Array1<float>(0, f);
  const MeanSd m = block_mean_sd(sample_block(g, s, f));
  a.stat_mean(f) = static_cast<float>(m.mean);
  a.stat_sd(f) = static_cast<float>(m.sd);
  return m;
}

void z_scores(Console& con, const Settings& set, GraphState& g, SeriesStore& s, AnalysisArrays& a) {
  TransformFlags& t = g.transforms;
  if (t.zscored) return;
  const Block b{con, set, g, s};
  for (int f = 1; f <= s.file_count; ++f) {
    if (held_points(g, s, f) == 0) continue;  // nothing of the block to standardise
    // Taken before the redraw and captured by value, so the whole block is standardised by the
    // mean and deviation of its unchanged values.
    const MeanSd m = series_mean_sd(a, g, s, f);
    redraw_changed(b, f, [m](std::span<float> v) { z_score_block(v, m); });
  }
  // One column beyond the place of the L, which keeps its column whether or not the log was
  // applied.
  graph_text(b.out(), g.status_row, 35 + scale_text_length(set), 12, "Z");
  set_graph_text_colour(b.out(), 7);
  t.zscored = true;
  // The arrays were only working space here and are left empty on return.
  a.stat_mean = Array1<float>();
  a.stat_sd = Array1<float>();
}

}  // namespace tv
