// The graph screen's command table, row by row: from a given state a key is taken or refused,
// and what it leaves behind (the transform flags, the cursor, the marks and their toggles).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "graph/graph_screen_fixture.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

using test::GraphScreen;

using Given = void (*)(Program&);
using Probe = double (*)(const Program&);
constexpr double any = std::numeric_limits<double>::quiet_NaN();  // only whether it changed

struct Row {
  const char* name;
  Given given;        // state set directly (nullptr: none)
  const char* setup;  // then keys that bring the graph to the state
  const char* key;    // the command, with its prompt's answer
  bool taken;         // the probe changes
  Probe probe;
  double after;  // the probe's value after the key
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// Positive, varied values: every transform changes them, the logarithm among them.
std::vector<float> values() {
  return test::points(512, [](int i) { return 2 + (i * 7) % 5 + 0.25 * (i % 3); });
}

double run_row(const Row& r, bool with_key) {
  GraphScreen s(std::string(r.setup) + (with_key ? r.key : ""));
  s.graph(512, {values()});
  if (r.given != nullptr) r.given(s.p);
  s.keys();
  return r.probe(s.p);
}

class CommandTable : public ::testing::TestWithParam<Row> {};

TEST_P(CommandTable, KeyIsTakenOrRefusedAndLeavesItsState) {
  const Row& r = GetParam();
  const double before = run_row(r, false), after = run_row(r, true);
  EXPECT_EQ(after != before, r.taken) << "before " << before << ", after " << after;
  if (!std::isnan(r.after)) {
    EXPECT_EQ(after, r.after);
  }
}

// ----- state

void extremes_shown(Program& p) { p.cursor.maxmin_shown = true; }
void cursor_moving(Program& p) { p.cursor.cursor_inc = 1; }
void tapered(Program& p) { p.graph.transforms.taper_applied = true; }
void logged(Program& p) { p.graph.transforms.log_applied = true; }
void interrupted(Program& p) { p.graph.interrupted = true; }
void mode_2(Program& p) { p.settings.display_mode = 2; }
void mode_3(Program& p) { p.settings.display_mode = 3; }
void no_page(Program& p) { p.graph.page_size = 0; }
// The block marked with the cursor moving at point 3.
void end_marked(Program& p) {
  p.cursor.cursor_pos = 3;
  p.cursor.cursor_inc = 1;
  p.cursor.window_start_marked = p.cursor.window_end_marked = true;
}
void start_marked(Program& p) { p.cursor.window_start_marked = true; }
void cursor_past_the_points(Program& p) { p.cursor.cursor_pos = p.graph.last_read_max + 1; }

// ----- probes

double first_value(const Program& p) { return p.store.series_values(1, 1); }
double hanning_passes(const Program& p) { return p.graph.transforms.hanning_passes; }
double mean_detrended(const Program& p) { return p.graph.transforms.mean_detrended; }
double taper_applied(const Program& p) { return p.graph.transforms.taper_applied; }
// The plot area's pixels, as a number that changes with any of them; the status row below it
// changes with every tail.
double plot_area(const Program& p) {
  const std::vector<uint8_t> pixels = p.con.gfx().pixels();
  const auto end = pixels.begin() + static_cast<std::ptrdiff_t>(p.graph.plot_max_y) * 640;
  return static_cast<double>(std::hash<std::string>{}(std::string(pixels.begin(), end)));
}
double colours(const Program& p) { return p.graph.cga_colour * 100 + p.graph.palette_table(8); }
double offset(const Program& p) { return p.settings.plot_offset; }
double cursor_pos(const Program& p) { return p.cursor.cursor_pos; }
double hcursor(const Program& p) { return p.cursor.hcursor_offset * 10 + p.cursor.hcursor_shown; }
double start_mark(const Program& p) { return p.cursor.window_start_marked; }
double end_mark(const Program& p) { return p.cursor.window_end_marked; }
double maxmin(const Program& p) { return p.cursor.maxmin_shown; }
double bounds(const Program& p) { return p.cursor.bounds_shown; }
double overlay(const Program& p) { return p.graph.overlay; }
double absolute(const Program& p) { return p.settings.absolute_values; }

constexpr const char* three_right = "{Right}{Right}{Right}";

const Row rows[] = {
    // Alt T: no extremes shown, the cursor still, no taper yet.
    {"alt_t_on_a_clean_graph", nullptr, "", "{Alt+T}2", true, taper_applied, 1},
    {"alt_t_with_extremes_shown", extremes_shown, "", "{Alt+T}2", false, first_value, any},
    {"alt_t_after_the_cursor_moved", cursor_moving, "", "{Alt+T}2", false, first_value, any},
    {"alt_t_once_tapered", tapered, "", "{Alt+T}2", false, first_value, any},
    // Alt D needs no extremes shown; a moving cursor does not matter.
    {"alt_d_on_a_clean_graph", nullptr, "", "{Alt+D}M", true, mean_detrended, 1},
    {"alt_d_after_the_cursor_moved", nullptr, "{Right}", "{Alt+D}M", true, mean_detrended, 1},
    {"alt_d_with_extremes_shown", extremes_shown, "", "{Alt+D}M", false, first_value, any},
    // Alt H: no extremes shown and the cursor still; each pass counts.
    {"alt_h_on_a_clean_graph", nullptr, "", "{Alt+H}", true, hanning_passes, 1},
    {"alt_h_twice", nullptr, "{Alt+H}", "{Alt+H}", true, hanning_passes, 2},
    {"alt_h_with_extremes_shown", extremes_shown, "", "{Alt+H}", false, first_value, any},
    {"alt_h_after_the_cursor_moved", cursor_moving, "", "{Alt+H}", false, first_value, any},
    {"alt_h_after_alt_b", nullptr, "{Alt+B}", "{Alt+H}", false, first_value, any},
    {"alt_h_after_alt_b_and_alt_m", nullptr, "{Alt+B}{Alt+M}", "{Alt+H}", true, hanning_passes, 1},
    // Alt X once only; Alt Z always.
    {"alt_x_on_a_clean_graph", nullptr, "", "{Alt+X}", true, first_value, any},
    {"alt_x_once_logged", logged, "", "{Alt+X}", false, first_value, any},
    {"alt_z_with_extremes_shown", extremes_shown, "", "{Alt+Z}", true, first_value, any},
    // Alt G, Up and Down wait for a whole drawing.
    {"alt_g_drawn", nullptr, "", "{Alt+G}", true, plot_area, any},
    {"alt_g_interrupted", interrupted, "", "{Alt+G}", false, plot_area, any},
    {"up_drawn", nullptr, "", "{Up}", true, hcursor, any},
    {"up_interrupted", interrupted, "", "{Up}", false, hcursor, any},
    {"down_interrupted", interrupted, "", "{Down}", false, hcursor, any},
    // Alt C in display modes 0-2 only.
    {"alt_c_mode_0", nullptr, "", "{Alt+C}", true, colours, 2 * 100 + 8},
    {"alt_c_mode_2", mode_2, "", "{Alt+C}", true, colours, 1 * 100 + 9},
    {"alt_c_mode_3", mode_3, "", "{Alt+C}", false, colours, any},
    // Paging needs a page size.
    {"pgup", nullptr, "", "{PgUp}", true, offset, 64},
    {"pgup_without_a_page", no_page, "", "{PgUp}", false, offset, 0},
    {"pgdn_at_offset_0_stays_0", nullptr, "", "{PgDn}", false, offset, 0},
    // The arrows keep within the points read and stop once the block is marked.
    {"left_from_point_3", nullptr, three_right, "{Left}", true, cursor_pos, 2},
    {"left_at_point_1", nullptr, "{Right}", "{Left}", false, cursor_pos, 1},
    {"left_past_the_points", cursor_past_the_points, "", "{Left}", false, cursor_pos, any},
    {"left_with_the_end_marked", end_marked, "", "{Left}", false, cursor_pos, 3},
    {"right_from_point_3", nullptr, three_right, "{Right}", true, cursor_pos, 4},
    {"right_with_the_end_marked", end_marked, "", "{Right}", false, cursor_pos, 3},
    // The Ctrl arrows only once the cursor moves.
    {"ctrl_right_still", nullptr, "", "{Ctrl+Right}", false, cursor_pos, 0},
    {"ctrl_right_moving", nullptr, three_right, "{Ctrl+Right}", true, cursor_pos, 4},
    {"ctrl_left_moving", nullptr, three_right, "{Ctrl+Left}", true, cursor_pos, 2},
    {"ctrl_left_with_the_end_marked", end_marked, "", "{Ctrl+Left}", false, cursor_pos, 3},
    // F1 once the cursor moves, once; F2 after F1, beyond the start.
    {"f1_moving", nullptr, three_right, "{F1}", true, start_mark, 1},
    {"f1_still", nullptr, "", "{F1}", false, start_mark, 0},
    {"f1_again", start_marked, three_right, "{F1}", false, cursor_pos, 3},
    {"f2_after_f1", nullptr, "{Right}{Right}{Right}{F1}{Right}", "{F2}", true, end_mark, 1},
    {"f2_without_f1", nullptr, three_right, "{F2}", false, end_mark, 0},
    {"f2_at_the_start", nullptr, "{Right}{Right}{Right}{F1}", "{Left}{Left}{F2}", false, end_mark, 0},
    // The toggles: Alt M marks and unmarks; Alt B computes the extremes once and toggles bounds.
    {"alt_m", nullptr, "", "{Alt+M}", true, maxmin, 1},
    {"alt_m_twice", nullptr, "{Alt+M}", "{Alt+M}", true, maxmin, 0},
    {"alt_b", nullptr, "", "{Alt+B}", true, maxmin, 1},
    {"alt_b_bounds", nullptr, "", "{Alt+B}", true, bounds, 1},
    {"alt_b_twice_keeps_the_extremes", nullptr, "{Alt+B}", "{Alt+B}", false, maxmin, 1},
    {"alt_b_twice_removes_the_bounds", nullptr, "{Alt+B}", "{Alt+B}", true, bounds, 0},
    {"alt_l", nullptr, "", "{Alt+L}", true, overlay, 1},
    {"alt_v", nullptr, "", "{Alt+V}", true, absolute, 1},
    {"alt_v_twice", nullptr, "{Alt+V}", "{Alt+V}", true, absolute, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, CommandTable, ::testing::ValuesIn(rows), test::CaseName{});

// After every command that ends in the tail, N is held to 2 .. 16384 (N may come from the
// parameter file unchecked).
struct NCase {
  const char* name;
  float n;
  float held;
};
void PrintTo(const NCase& c, std::ostream* os) { *os << c.name; }
class TailHoldsN : public ::testing::TestWithParam<NCase> {};

TEST_P(TailHoldsN, WithinTwoTo16384) {
  GraphScreen s("{PgUp}");
  s.graph(512, {values()});
  s.p.settings.points_n = GetParam().n;
  s.keys();
  EXPECT_EQ(s.p.settings.points_n, GetParam().held);
  EXPECT_EQ(s.p.graph.page_size, static_cast<int>(GetParam().held) / 8);
}

INSTANTIATE_TEST_SUITE_P(Rows, TailHoldsN,
                         ::testing::Values(NCase{"largest_kept", 16384, 16384}, NCase{"above_held", 20000, 16384},
                                           NCase{"below_held", 1, 2}, NCase{"power_of_two_kept", 8192, 8192}),
                         test::CaseName{});

// The tail keeps the ordinate scale a command leaves, only 0 becoming 1.
TEST(TailHoldsScale, KeepsAScaleAndMakesZeroOne) {
  for (const float scale : {8.0f, 1000.0f, 0.0f}) {
    GraphScreen s("{PgUp}");
    s.graph(512, {values()});
    s.p.settings.ordinate_scale = scale;
    s.keys();
    EXPECT_EQ(s.p.settings.ordinate_scale, scale == 0 ? 1 : scale) << scale;
  }
}

}  // namespace
}  // namespace tv
