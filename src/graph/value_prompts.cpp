/*
 * Asks for one number in a box over the graph, keeps it in Settings if it is accepted and writes
 * the status line again. ask_value does the drawing and typing for all four callers, which differ
 * in their ValuePrompt, in the values they refuse and in what they count as an answer. It blanks
 * the value's place on the status line first, so each caller must write the setting back there,
 * changed or not.
 */
#include "graph/value_prompts.hpp"

#include <cmath>
#include <string>

#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr char field_fill = '\xF9';  // ∙

// The constants below fill this by position, so max_value has to stay ahead of min_value.
struct ValuePrompt {
  int status_col, status_blanks;  // the value's place on the status line, blanked meanwhile
  int prompt_col;
  const char* prompt;
  int width, decimals_allowed;
  float max_value, min_value;
  int field_col;
};

constexpr ValuePrompt offset_prompt{19, 7, 32, "New Offset: ", 5, 0, 99000, 0, 45};
constexpr ValuePrompt scale_prompt{34, 6, 33, "Ord Scale: ", 4, 0, 1000, 0, 45};
constexpr ValuePrompt bound_prompt{48, 6, 32, "HighLt Bound: ", 3, 1, 0.99f, 0, 46};
constexpr ValuePrompt points_prompt{4, 8, 32, "N of Points: ", 4, 0, 9999, 0, 46};

struct Typed {
  float value = 0;
  std::string field_text;
};

// The field is asked again, shown empty, while ask_again says the value cannot be taken.
template <class AskAgain>
Typed ask_value(Console& con, int display_mode, const GraphState& g, const ValuePrompt& v, AskAgain ask_again) {
  const GraphOut out{con, display_mode};
  con.set_num_lock(true);  // the keypad types digits
  graph_text(out, g.status_row, v.status_col, 7, std::string(static_cast<size_t>(v.status_blanks), ' '));
  const SavedArea behind = prompt_box(con, g.status_row, g.frame_bottom_y);
  const int row = g.status_row / 2;
  graph_text(out, row, v.prompt_col, 12, v.prompt);
  set_graph_text_colour(out, 14);
  Typed t;
  for (;;) {
    // Both start over each round, otherwise a refused entry would still be in them when the field
    // is asked again.
    t.field_text = std::string(1, field_fill);
    t.value = 0;
    numeric_field(con, v.width, v.decimals_allowed, v.max_value, v.min_value, t.field_text, t.value, v.field_col,
                  row, 14, 0, display_mode);
    if (!ask_again(t.value)) break;
    alert_tone(con);
  }
  con.gfx().restore_area(200, g.frame_bottom_y / 2 - 30, behind);
  return t;
}

bool never(float) { return false; }

// The smallest power of two at least n and at least 4, at most 8192.
float power_of_two_points(float n) {
  // 300 doubles its way up to 512, while 9999 stops at 8192.
  float points = 4;
  while (points < n && points < 8192) points *= 2;
  return points;
}

}  // namespace

bool ask_offset(Console& con, Settings& set, const GraphState& g) {
  const Typed t = ask_value(con, set.display_mode, g, offset_prompt, never);
  // 0 is a usable offset, so the value cannot tell an empty field; the text is compared with five
  // fill characters instead.
  const bool typed = t.field_text != std::string(static_cast<size_t>(offset_prompt.width), field_fill);
  if (typed) set.plot_offset = static_cast<int32_t>(std::nearbyint(t.value));
  graph_text({con, set.display_mode}, g.status_row, 19, 14, whole_text(set.plot_offset));
  return typed;
}

bool ask_scale(Console& con, Settings& set, const GraphState& g) {
  const Typed t = ask_value(con, set.display_mode, g, scale_prompt, never);
  // Here 0 counts as no answer, so a scale of 0 cannot be set.
  if (t.value != 0) set.ordinate_scale = t.value;
  graph_text({con, set.display_mode}, g.status_row, 34, 14, number_text(set.ordinate_scale).substr(1));
  return t.value != 0;
}

bool ask_bound(Console& con, Settings& set, const GraphState& g) {
  // 0.3 is asked again, 0 gets through and keeps the old bound, 0.75 is stored.
  const Typed t = ask_value(con, set.display_mode, g, bound_prompt, [](float v) { return v > 0 && v < 0.5f; });
  const GraphOut out{con, set.display_mode};
  if (t.value >= 0.5f) set.mark_fraction = t.value;
  graph_text(out, g.status_row, 47, 14, number_text(set.mark_fraction));
  set_graph_text_colour(out, 7);
  return t.value >= 0.5f;
}

bool ask_points(Console& con, Settings& set, const GraphState& g, SeriesStore& s) {
  // 1 and 2 are refused, while 0 ends the prompt and leaves N and the matrix alone.
  const Typed t = ask_value(con, set.display_mode, g, points_prompt, [](float v) { return v == 1 || v == 2; });
  if (t.value >= 3) {
    set.points_n = power_of_two_points(t.value);
    s.series_values.dim(1, s.file_count, 1, static_cast<int>(set.points_n));
  }
  graph_text({con, set.display_mode}, g.status_row, 4, 14, number_text(set.points_n));
  return t.value >= 3;
}

}  // namespace tv
