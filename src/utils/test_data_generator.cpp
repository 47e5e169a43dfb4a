#include "utils/test_data_generator.hpp"

#include <cmath>
#include <iterator>
#include <string>

#include "console/cp437_text.hpp"
#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "program/error_handlers.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr Utf8Text generator_texts[] = {
    {1, 25, 14, " TRACEVUE Test Data Generation "},
    {3, 6, 7, "This routine generates a time series file readable by TRACEVUE, which"},
    {4, 6, 7, "you can use to explore TRACEVUE's time series analyses. Points in the"},
    {5, 6, 7, "the time series fit the following equation, whose variables you supply:"},
    {7, 11, 26, "MEAN"},
    {7, 15, 31, " + "},
    {7, 18, 26, "A"},
    {7, 19, 31, "∙COS["},
    {7, 24, 26, "w1"},
    {7, 26, 31, "∙(I-"},
    {7, 30, 26, "X1"},
    {7, 32, 31, ")] + "},
    {7, 37, 26, "B"},
    {7, 38, 31, "∙SIN["},
    {7, 43, 26, "w2"},
    {7, 45, 31, "∙(I-"},
    {7, 49, 26, "X2"},
    {7, 51, 31, ")] + "},
    {7, 56, 26, "C"},
    {7, 57, 31, "∙RAND - "},
    {7, 65, 26, "D"},
    {7, 66, 31, "∙RAND"},
    {9, 12, 7, "wherein I = 0 .. N-1, with"},
    {9, 39, 10, "N"},
    {9, 41, 7, "being the number of points in "},
    {10, 14, 7, "the time series file. RAND varies randomly from 0-1."},
    {12, 9, 7, "Now Supply Variables (Press the 'Enter' key for Default Values):"},
};

static_assert(std::size(generator_texts) == 27);

enum Var { n_var, mean_var, a_var, w1_var, x1_var, b_var, w2_var, x2_var, c_var, d_var, var_count };

struct Variable {
  const char* name;
  int row, name_col, prompt_col;
  const char* prompt;
  int width;
  float default_value;  // w1 and w2: 2 pi / N instead
};

// In the order asked.
constexpr Variable variables[var_count] = {
    {"N", 14, 11, 16, "(Default 512): ", 5, 512},
    {"MEAN", 15, 11, 16, "(Default 0):   ", 5, 0},
    {"A", 16, 11, 16, "(Default 50):  ", 5, 50},
    {"w1", 16, 41, 44, "(Default 2π/N): ", 7, 0},
    {"X1", 17, 11, 16, "(Default 0):   ", 5, 0},
    {"B", 18, 11, 16, "(Default 0):   ", 5, 0},
    {"w2", 18, 41, 44, "(Default 2π/N): ", 7, 0},
    {"X2", 19, 11, 16, "(Default 0):   ", 5, 0},
    {"C", 20, 11, 16, "(Default 0):   ", 5, 0},
    {"D", 21, 11, 16, "(Default 0):   ", 5, 0},
};

bool is_angle(int k) { return k == w1_var || k == w2_var; }

constexpr double pi = 3.14159265;
constexpr const char* angle_picture = "##.######";
constexpr int field_attr = 14 + 16 * 4;

void draw_frame_box(Console& con, int top, int bottom) {
  con.draw_box(top, 8, bottom, 73, 32, 16, 16);
  for (int r = top; r <= bottom; ++r) {
    con.print_at(r, 7, 4, "\xDE");
    con.print_at(r, 74, 4, "\xDD");
  }
}

void draw_screen(Console& con) {
  con.set_colour(7, 0);
  con.clear_screen();
  con.draw_box(1, 1, 25, 80, 2, 4, 7);
  draw_frame_box(con, 7, 7);
  draw_frame_box(con, 14, 21);
  draw_utf8_texts(con, generator_texts);
}

void bottom_edge(Console& con) { con.print_at(25, 2, 4, std::string(76, '\xCD')); }

// The ten values; those not asked in a pass keep what they held.
struct Formula {
  float v[var_count] = {};
  float value(float i, float r1, float r2) const {
    return v[mean_var] + v[a_var] * std::cos(v[w1_var] * (i - v[x1_var])) +
           v[b_var] * std::sin(v[w2_var] * (i - v[x2_var])) + v[c_var] * r1 - v[d_var] * r2;
  }
};

enum class PassResult { done, again };

PassResult entry_pass(Console& con, Formula& f) {
  draw_frame_box(con, 14, 21);
  for (int k = 0; k < var_count; ++k) {
    if ((k == w1_var && f.v[a_var] == 0) || (k == w2_var && f.v[b_var] == 0)) continue;
    const Variable& var = variables[k];
    const std::string prompt = cp437(var.prompt);
    const int blanks_col = var.prompt_col + static_cast<int>(prompt.size());
    const int field_col = blanks_col + 2;
    con.print_at(var.row, var.name_col, 26, var.name);
    con.print_at(var.row, var.prompt_col, 31, prompt);
    con.set_colour(14, 1);
    con.locate(var.row, blanks_col);
    con.print_text({Spc{10}}, End::semicolon);

    std::string field_text = " ";
    float typed = 0;
    numeric_field(con, var.width, 1, 16384, 0, field_text, typed, field_col, var.row, 14, 4, 99);

    const bool blank = trim_blanks(field_text).empty();
    float taken = typed;
    if (blank) {
      taken = is_angle(k) ? static_cast<float>(2.0 / f.v[n_var] * pi) : var.default_value;
    } else if (k == n_var) {
      if (typed <= 4) {
        alert_tone(con);
        return PassResult::again;
      }
      taken = std::nearbyint(typed);
    }
    f.v[k] = taken;

    if (is_angle(k)) {
      con.set_colour(14, 4);
      con.locate(var.row, blanks_col);
      con.print_using(angle_picture, {static_cast<double>(taken)}, End::semicolon);
    } else {
      // Padded to the field, so no typed digit is left showing beside the value.
      std::string shown = unsigned_text(taken);
      if (static_cast<int>(shown.size()) < var.width) shown.resize(static_cast<size_t>(var.width), ' ');
      con.print_at(var.row, field_col, field_attr, shown);
    }
    con.flush_keys();
  }
  return PassResult::done;
}

// The choice on row 25 after an entry pass.
enum class Choice { write, re_enter, escape };

Choice confirmation(Console& con) {
  con.print_at(25, 6, 7, " (R) Re-enter Data ");
  con.print_at(25, 8, 14, "R");
  con.print_at(25, 29, 7, " (   ) Escape to Menu ");
  con.print_at(25, 31, 12, "Esc");
  con.print_at(25, 55, 7, " (W) Write .GEN File ");
  con.print_at(25, 57, 142, "W");
  for (;;) {
    const std::string k = con.wait_key();
    if (k.size() != 1) continue;
    if (k[0] == 27) return Choice::escape;
    if (k[0] == 'R' || k[0] == 'r') return Choice::re_enter;
    if (k[0] == 'W' || k[0] == 'w') return Choice::write;
    alert_tone(con);
  }
}

// The name typed for the file, without drive or extension.
std::string ask_file_name(Console& con, const std::string& drive) {
  const int name_col = 36 + static_cast<int>(drive.size());
  con.print_at(23, 9, 7, "Record Time Series on File ");
  con.print_at(23, 36, 14, drive);
  con.print_at(23, name_col, 14, "        .GEN");
  for (;;) {
    con.set_caps_lock(true);
    std::string name;
    int exit_code = 0;
    text_field(con, 8, name, name_col, 23, 14, 4, 1, exit_code);
    name = trim_blanks(name);
    con.set_caps_lock(false);
    if (!name.empty() && name.find('.') == std::string::npos) return name;
    alert_tone(con);
  }
}

std::string formula_line(const Formula& f) {
  const float* v = f.v;
  return number_text(v[mean_var]) + " +" + number_text(v[a_var]) + "*COS[" + format_using(angle_picture, v[w1_var]) +
         "*(I-" + number_text(v[x1_var]) + ")] +" + number_text(v[b_var]) + "*SIN[" +
         format_using(angle_picture, v[w2_var]) + "*(I-" + number_text(v[x2_var]) + ")] +" + number_text(v[c_var]) +
         "*RAND" + " " + "-" + number_text(v[d_var]) + "*RAND";
}

// The file appears, or replaces one of that name, only once it is whole, so no truncated
// series is left to be taken for a finished one, and a failure keeps what was there.
void write_gen_file(Console& con, ErrorState& errors, const std::string& path, const Formula& f) {
  DosFiles& files = con.files();
  constexpr int channel = 1;
  under_file_error_handler(con, errors, [&] { files.open(path, FileMode::replace, channel); });
  if (errors.file_error_flag) return;
  under_file_error_handler(con, errors, [&] {
    const std::string header = formula_line(f);
    files.write_items(channel, {std::string_view(header)});
    for (float i = 0; i < f.v[n_var]; i += 1) {
      const float r1 = con.rnd();
      const float r2 = con.rnd();
      files.write_items(channel, {f.value(i, r1, r2)});
    }
    files.close(channel);
  });
  if (errors.file_error_flag) files.discard(channel);
}

// The screen, the entries, the file name and the file; returns early when the user escapes or
// the file cannot be opened.
void generate(Console& con, ErrorState& errors, const std::string& drive) {
  errors.file_error_flag = false;
  draw_screen(con);
  con.randomize(con.time_seconds());

  Formula f;
  for (;;) {
    if (entry_pass(con, f) == PassResult::again) continue;
    const Choice choice = confirmation(con);
    if (choice == Choice::escape) return;
    bottom_edge(con);
    if (choice == Choice::write) break;
  }

  const std::string name = ask_file_name(con, drive);
  std::string shown = drive + name;
  shown.resize(drive.size() + 8, ' ');
  con.print_at(24, 23, 7, "Writing File ");
  con.print_at(24, 36, 14, shown + ".GEN");

  write_gen_file(con, errors, drive + name + ".GEN", f);
  if (errors.file_error_flag) return;
  wait_any_key(con);
}

}  // namespace

// The file error handler stays in force after the generator returns, as every handler does
// until the next screen installs its own.
void generate_test_data(Program& p) {
  p.errors.error_handler_in_force = Handler::file_error;
  generate(p.con, p.errors, p.store.data_drive);
}

}  // namespace tv
