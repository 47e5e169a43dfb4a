// The texts that describe the graph: the status line and the sample block line and header.
#include <algorithm>
#include <string>

#include "console/number_text.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

constexpr char right_arrow = '\x1A';
constexpr char bullet = '\xF9';  // ∙
constexpr int cleared_status_columns = 53;  // up to the Hanning read-out, which has its own blanking

// Shortens only; a text of n characters or fewer comes back whole.
std::string first_chars(std::string s, size_t n) { return s.substr(0, std::min(s.size(), n)); }

// After the block line, each file that holds fewer of the block's points: "∙name 309 Pts",
// as many as the row has room for.
void show_own_counts(GraphOut out, const GraphState& g, const SeriesStore& s) {
  // Needs the cursor just after the block line, since the room left is measured from it again for
  // each file.
  for (int f = 1; f <= s.file_count; ++f) {
    const int held = held_points(g, s, f);
    if (held >= sample_block_points(g)) continue;
    const std::string& name = s.file_names(f);
    // A name without a dot is used whole, because substr accepts find's npos as a length.
    const std::string stem = std::string(1, bullet) + name.substr(0, name.find('.')), count = whole_text(held);
    const size_t room = static_cast<size_t>(std::max(0, 80 - out.con.cursor_col()));
    // The 4 is the length of " Pts". A three-letter stem with its bullet and the count " 309" need
    // 12 columns, so the cursor may stand at 68 at most. The first file that does not fit ends the
    // list, even if a later one is shorter.
    if (stem.size() + count.size() + 4 > room) return;
    graph_text(out, 7, stem);
    graph_text(out, 10, count);
    graph_text(out, 7, " Pts");
  }
}

}  // namespace

void set_graph_text_colour(GraphOut out, int c) {
  if (out.display_mode != 0) out.con.set_colour(c);
}

// Ending with a semicolon leaves the cursor behind the text, which lets calls without a position
// follow one another on a row.
void graph_text(GraphOut out, int colour, std::string_view text) {
  set_graph_text_colour(out, colour);
  out.con.print_text({text}, End::semicolon);
}

void graph_text(GraphOut out, int row, int col, int colour, std::string_view text) {
  out.con.locate(row, col);
  graph_text(out, colour, text);
}

// A double holds whole numbers exactly up to 2^53, far beyond the sum of two 32-bit point numbers.
// The text starts with a sign position, which callers drop with substr(1) where no gap is wanted.
std::string whole_text(int64_t v) { return number_text_double(static_cast<double>(v)); }

void show_status_line(Console& con, const Settings& s, const GraphState& g) {
  const GraphOut out{con, s.display_mode};
  const TransformFlags& t = g.transforms;
  const int row = g.status_row;
  // A shorter number must not leave digits of a longer one behind.
  graph_text(out, row, 1, 7, std::string(cleared_status_columns, ' '));
  graph_text(out, row, 2, 7, "N:");
  graph_text(out, 14, number_text(s.points_n) + " ");
  graph_text(out, row, 12, 7, "Offset:");
  graph_text(out, 14, whole_text(s.plot_offset) + " ");
  graph_text(out, row, 26, 7, "Scale: x");
  // At most four characters keep the scale within columns 34 to 37, so the L and Z marks end by
  // column 39, clear of the sign setting at 41. log_transform and z_scores find their columns from
  // this same cut.
  graph_text(out, row, 34, 14, first_chars(number_text(s.ordinate_scale).substr(1), 4));
  // A blank stands in for a missing L, so that Z keeps its column.
  graph_text(out, 12, t.log_applied ? "L" : " ");
  graph_text(out, 12, t.zscored ? "Z" : " ");
  graph_text(out, row, 41, 14, usable_absolute_values(s.absolute_values) ? "Ab  " : "Sn  ");
  graph_text(out, row, 45, 7, "Bd:");
  graph_text(out, row, 48, 14, number_text(s.mark_fraction).substr(1));
  graph_text(out, row, 76, 2, "H");
  graph_text(out, row, 77, 7, "/");
  graph_text(out, row, 78, 4, "Esc");
  if (t.hanning_passes > 0) graph_text(out, row, 54, 7, "Han" + number_text(static_cast<float>(t.hanning_passes)));
  set_graph_text_colour(out, 7);
}

std::string block_text_for(const GraphState& g, int32_t plot_offset, int points) {
  const TransformFlags& t = g.transforms;
  const int64_t offset = plot_offset;
  // For a block from 101 to 200, 60 points end at 160 and 100 points at 200; a larger count is
  // held to window_end. With an offset of 1000 the first case reads "60 Pts from Pt 1101 to 1160".
  // The sums are 64-bit because offset plus point number may exceed 32 bits.
  const int64_t last = std::min<int64_t>(g.window_end, int64_t{g.window_start} + points - 1);
  std::string text = first_chars(whole_text(points).substr(1), 7) + " Pts from Pt" +
                     whole_text(offset + g.window_start) + " to" + whole_text(offset + last);
  if (t.log_applied) text += "* Log ";
  if (t.mean_detrended) text += "* MDt ";
  if (t.linear_detrended) text += "* LDt ";
  if (!t.taper_text.empty()) text += "* " + t.taper_text + "% Cos";
  return text;
}

void build_block_text(GraphState& g, int32_t plot_offset) {
  // Set first, as the next line passes it on as the point count; a full count makes the text end
  // at window_end.
  g.block_length = sample_block_points(g);
  g.block_text = block_text_for(g, plot_offset, g.block_length);
}

void show_block_header(Console& con, const Settings& set, GraphState& g, const SeriesStore& s) {
  const GraphOut out{con, set.display_mode};
  const TransformFlags& t = g.transforms;
  const int64_t offset = set.plot_offset;
  // Stored before the test for too few points, so callers can rely on block_length even when only
  // the warning is shown.
  g.block_length = sample_block_points(g);
  const int row = g.block_header_row == 0 ? 1 : g.block_header_row;
  // Blocks of one or two points get the warning in place of the whole line, and the cursor is not
  // moved to a new row by the newline below.
  if (g.block_length < 3) {
    constexpr const char* too_few = "Too Few Data Points To Calculate Reliable Statistics";
    // A result graph shows the same line on the graphics screen, where print_at cannot reach.
    if (con.graphics_mode()) {
      graph_text(out, row, 14, 12, too_few);
      set_graph_text_colour(out, 7);
    } else {
      con.print_at(row, 14, 12, too_few);
    }
    return;
  }
  con.locate(row, 1, 0);
  graph_text(out, 10, first_chars(whole_text(g.block_length).substr(1), 7));
  graph_text(out, 7, " Pts from Pt");
  graph_text(out, 10, whole_text(offset + g.window_start));
  graph_text(out, 7, std::string(1, right_arrow));
  // This is the end of the block itself, whatever the files hold; shorter files are listed with
  // their own counts at the end of the row.
  graph_text(out, 10, whole_text(offset + g.window_end));
  set_graph_text_colour(out, 7);
  const std::string dot(1, bullet);
  if (t.log_applied) graph_text(out, 7, dot + "Log");
  if (t.hanning_passes > 0) {
    graph_text(out, 7, dot + "Han");
    graph_text(out, 10, number_text(static_cast<float>(t.hanning_passes)));
  }
  if (t.mean_detrended) graph_text(out, 7, dot + "MDt");
  if (t.linear_detrended) graph_text(out, 7, dot + "LDt");
  // The text is tested and not taper_applied, the same test as in block_text_for.
  if (!t.taper_text.empty()) {
    graph_text(out, 7, dot);
    graph_text(out, 10, t.taper_text + "%");
    graph_text(out, 7, " Cos");
  }
  // Comes last on the row because it fills whatever room the marks above have left; the newline
  // must follow it, or the cursor column would no longer tell that room.
  show_own_counts(out, g, s);
  con.print_text({}, End::newline);
}

}  // namespace tv
