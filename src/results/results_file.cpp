#include "results/results_file.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "console/fields.hpp"
#include "graph/graph_drawing.hpp"
#include "program/error_handlers.hpp"
#include "program/program.hpp"
#include "results/ask_output_path.hpp"
#include "results/results_csv.hpp"
#include "results/results_file_lines.hpp"

namespace tv {

namespace {

constexpr int cross_spectrum_channel = 3;
constexpr int csv_channel = 10;  // past the six series' files
constexpr int dialogue_row = 20;

struct Text {
  int row, col, attr;
  std::string text;
};

void draw_texts(Console& con, const std::vector<Text>& texts) {
  for (const Text& t : texts) con.print_at(t.row, t.col, t.attr, t.text);
}

std::vector<Text> heading_texts(AnalysisKind kind) {
  const ResultsFileKind& k = kind_row(kind).file;
  const std::string title = k.title;
  std::vector<Text> texts{{1, 41 - static_cast<int>(title.size()) / 2, 14, title}};
  if (kind == AnalysisKind::block_values) {
    texts.push_back({3, 2, 10, "NOTE: .DAT files are written for the marked Sample Block in each data file; if"});
    texts.push_back({4, 5, 10, "more than one file is graphed, TRACEVUE numbers the .DAT file names."});
  } else if (kind == AnalysisKind::cross_spectra) {
    texts.push_back({3, 2, 10, "NOTE: two .ASP (Auto-Spectrum) files, and one .CSP (Cross-Spectrum) file, are"});
    texts.push_back({4, 5, 10, "written for the marked Sample Block(s)."});
  } else {
    texts.push_back({3, 2, 10, std::string("NOTE: a ") + k.extension + " file is written for the marked Sample Block."});
  }
  return texts;
}

std::vector<Text> panel_texts(AnalysisKind kind) {
  const ResultsFileKind& k = kind_row(kind).file;
  const std::string ext = k.extension;
  std::vector<Text> texts{{5, 1, 4, std::string(80, '\xDC')}, {22, 1, 4, std::string(80, '\xDF')}};
  if (k.prefix) {
    texts.push_back({7, 5, 31, "Specify Prefix (1 - 7 characters) of " + ext + " file name(s), Data Drive (A-F),"});
    texts.push_back({8, 5, 31, "  and Optional Subdirectory."});
  } else {
    texts.push_back({7, 5, 31, "Specify Name (1 - 8 characters) of " + ext + " file, Data Drive (A-F), and"});
    texts.push_back({8, 5, 31, "  Optional Subdirectory.  Press 'Enter' to retain the default name."});
  }
  texts.push_back({25, 64, 7, std::string(17, ' ')});
  texts.push_back({10, 5, 31, k.prefix ? "Prefix of Files: " : "Name of File: "});
  return texts;
}

void draw_panel(Console& con, AnalysisKind kind) {
  con.draw_box(6, 1, 21, 80, 32, 16, 16);
  for (int row = 6; row <= 21; ++row) {
    con.print_at(row, 1, 20, "\xDD");
    con.print_at(row, 80, 20, "\xDE");
  }
  draw_texts(con, panel_texts(kind));
}

// The first series' name as far as a name can take it: the part before its extension, in
// capitals like a typed name, so Enter keeps a default the name check accepts.
std::string default_name(const SeriesStore& store, const AnalysisArrays& a, AnalysisKind kind) {
  if (!kind_row(kind).file.first_series_default) return "";
  const std::string& name = store.file_names(a.first_series);
  std::string base = name.substr(0, std::min<size_t>(name.find('.'), 8));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

void ask_name(Console& con, AnalysisKind kind, std::string& name) {
  const ResultsFileKind& k = kind_row(kind).file;
  for (;;) {
    con.set_caps_lock(true);
    if (k.prefix) {
      con.print_at(10, 30, 30, std::string("#") + k.extension);
    } else {
      con.print_at(10, 31, 30, k.extension);
    }
    con.set_colour(7, 0);
    int exit_code = 0;
    text_field(con, k.prefix ? 7 : 8, name, 23, 10, 14, 4, 1, exit_code);
    name = trim_blanks(name);
    con.set_caps_lock(false);
    if (name.empty()) {
      alert_tone(con);
      continue;
    }
    // A dot would give the file a second extension; a separator, colon or wildcard would
    // put it somewhere other than the directory chosen next.
    if (!usable_subdirectory(name)) {
      name.clear();
      alert_tone(con);
      continue;
    }
    return;
  }
}

// The overwrite question about file j, its path blinking in the file's colour; true for "Y".
bool may_overwrite(Console& con, const std::string& path, int j) {
  alert_tone(con);
  con.locate(dialogue_row, std::max(1, 17 - (static_cast<int>(path.size()) + 1) / 2));
  con.set_colour(15, 1);
  con.print_text({"   File  "}, End::semicolon);
  con.set_colour(j + 25, 1);
  con.print_text({std::string_view(path)}, End::semicolon);
  con.set_colour(15, 1);
  con.print_text({" Already Exists. Overwrite (Y/N)?"}, End::semicolon);
  con.set_colour(14, 1);
  con.print_text({"   "}, End::semicolon);
  const int answer_col = con.cursor_col() - 2;
  con.locate(dialogue_row, answer_col, 1);
  const std::string answer = wait_key_from(con, "YN");
  con.print_text({std::string_view(answer)}, End::semicolon);
  con.set_colour(7, 1);
  con.wait_ticks(9);
  con.show_cursor(false);
  return answer == "Y";
}

void clear_dialogue_row(Console& con) { con.print_at(dialogue_row, 3, 31, std::string(75, ' ')); }

enum class Outcome { done, re_enter, escape, start_over };

Outcome confirm(Console& con, AnalysisKind kind) {
  clear_dialogue_row(con);
  con.print_at(dialogue_row, 7, 31, " (R) Re-enter Data ");
  con.print_at(dialogue_row, 9, 30, "R");
  con.print_at(dialogue_row, 32, 31, " (   ) Escape ");
  con.print_at(dialogue_row, 34, 28, "Esc");
  con.print_at(dialogue_row, 51, 31, std::string(" (W) Write ") + kind_row(kind).file.extension + " File(s) ");
  con.print_at(dialogue_row, 53, 158, "W");
  for (;;) {
    const std::string k = con.wait_key();
    if (k.size() != 1) continue;  // only one-character keys answer; cursor and function keys are passed over
    if (k == "\x1B") return Outcome::escape;
    if (k == "R" || k == "r") return Outcome::re_enter;
    if (k == "W" || k == "w") return Outcome::done;
    alert_tone(con);
  }
}

struct Placement {
  int row, col, attr;  // where the path is shown while it is written
};

Placement placement_of(int j) {
  if (j <= 3) return {23, 25 * j - 20, j + 9};
  return {24, 25 * j - 95, j + 9};
}

// Channel j of the files, its failing lines reported by the file error handler.
ResultsChannel results_channel(Program& p, int channel) {
  return {p.con.files(), channel, [&p](int error_number) { file_error_report(p.con, p.errors, error_number); }};
}

// NAME.EXT.csv beside the text file, written whole through a temporary file that takes its
// place only on closing; false (the error shown) when it could not be.
bool write_csv_beside(Program& p, const std::string& path, const std::function<std::vector<std::string>()>& csv) {
  DosFiles& files = p.con.files();
  p.errors.file_error_flag = false;
  under_file_error_handler(p.con, p.errors, [&] {
    const std::vector<std::string> rows = csv();
    files.open(path + ".csv", FileMode::replace, csv_channel);
    TextSink& out = files.sink(csv_channel);
    for (const std::string& row : rows) {
      out.put(row);
      out.newline();
    }
    files.close(csv_channel);
  });
  if (p.errors.file_error_flag) files.discard(csv_channel);
  return !p.errors.file_error_flag;
}

// A CSV left from an earlier write no longer describes its text file.
void delete_csv_quietly(DosFiles& files, const std::string& path) {
  try {
    if (files.file_exists(path + ".csv")) files.delete_file(path + ".csv");
  } catch (const BasicError&) {
  }
}

// Opens, writes and closes one file and its CSV; what the failure rules say comes next.
Outcome write_one(Program& p, const std::string& path, int channel, Placement where, bool close_every_channel,
                  const std::function<void()>& write_lines, const std::function<std::vector<std::string>()>& csv) {
  Console& con = p.con;
  DosFiles& files = con.files();
  // A failure of the file before (the second .ASP's close) is not this file's.
  p.errors.file_error_flag = false;
  // An existing file is written over through a temporary file (FileMode::output), so whatever
  // fails, it keeps its old contents; a new file is written where it stands.
  const bool replacing = con.file_exists(path);
  auto discard = [&] {
    files.discard(channel);
    if (replacing) return;
    try {
      if (files.file_exists(path)) files.delete_file(path);
    } catch (const BasicError&) {
    }
  };

  con.show_cursor(false);
  con.set_colour(15, 1);
  under_file_error_handler(p.con, p.errors, [&] { files.open(path, FileMode::output, channel); });
  if (p.errors.file_error_flag) {
    close_all_quietly(files);
    con.set_colour(7, 0);
    con.clear_screen();
    return Outcome::start_over;
  }
  clear_dialogue_row(con);
  con.print_at(22, 4, 14, " Writing: ");
  con.print_at(where.row, where.col, where.attr, path);

  write_common_lines(results_channel(p, channel), p.store);
  // The first lines reach the disk at once, so a disk that cannot take them is known while the
  // file can still be removed.
  if (!p.errors.file_error_flag) under_file_error_handler(p.con, p.errors, [&] { files.flush(channel); });
  if (p.errors.file_error_flag) {
    discard();
    return Outcome::re_enter;
  }
  write_lines();
  // The pair stands or falls together: a text file that could not be written whole gets no
  // CSV, and a CSV that fails takes its text file with it. The text goes to the disk first, so a
  // disk that fills up fails the text file, as it did before it had a CSV.
  if (!p.errors.file_error_flag) under_file_error_handler(p.con, p.errors, [&] { files.flush(channel); });
  if (p.errors.file_error_flag && replacing) {
    files.discard(channel);
    return Outcome::done;
  }
  if (!p.errors.file_error_flag && !write_csv_beside(p, path, csv)) {
    discard();
    return Outcome::re_enter;
  }
  under_file_error_handler(p.con, p.errors, [&] {
    if (close_every_channel) {
      files.close_all();
    } else {
      files.close(channel);
    }
  });
  // A text file not written whole, up to its close, keeps no CSV beside it.
  if (p.errors.file_error_flag) delete_csv_quietly(files, path);
  return Outcome::done;
}

// The file name of file j of `count` (Data model of the file kinds).
std::string file_name(AnalysisKind kind, const std::string& name, int j, int count) {
  const std::string ext = kind_row(kind).file.extension;
  return kind_row(kind).file.prefix && count > 1 ? name + std::to_string(j) + ext : name + ext;
}

void write_kind_lines(const ResultsChannel& out, const ResultsSource& r, AnalysisKind kind, int j) {
  switch (kind) {
    case AnalysisKind::block_values: write_sample_lines(out, r, j); break;
    case AnalysisKind::autocorrelation: write_autocorrelation_lines(out, r); break;
    case AnalysisKind::cross_correlation: write_cross_correlation_lines(out, r); break;
    case AnalysisKind::auto_spectra: write_auto_spectrum_lines(out, r, 1); break;
    case AnalysisKind::cross_spectra: write_auto_spectrum_lines(out, r, j); break;
    case AnalysisKind::moments: write_moment_lines(out, r); break;
    case AnalysisKind::statistics: write_statistics_lines(out, r); break;
  }
}

// One file per graphed series for the block values, one per series of the pair for the cross
// spectra (the .CSP follows them), else one.
int file_count(const SeriesStore& store, AnalysisKind kind) {
  if (kind == AnalysisKind::block_values) return store.file_count;
  return kind == AnalysisKind::cross_spectra ? 2 : 1;
}

Outcome write_cross_spectrum_file(Program& p, const std::string& name) {
  const std::string path = p.store.data_drive + name + ".CSP";
  if (p.con.file_exists(path) && !may_overwrite(p.con, path, cross_spectrum_channel)) return Outcome::done;
  return write_one(
      p, path, cross_spectrum_channel, {22, 57, 12}, false,
      [&] { write_cross_spectrum_lines(results_channel(p, cross_spectrum_channel), results_source(p)); },
      [&] { return cross_spectrum_csv(results_source(p)); });
}

// Every file of the kind, each asked about when it exists.
Outcome write_files(Program& p, AnalysisKind kind, const std::string& name) {
  const int count = file_count(p.store, kind);
  for (int j = 1; j <= count; ++j) {
    p.errors.file_error_flag = false;
    const std::string path = p.store.data_drive + file_name(kind, name, j, count);
    const bool skipped = p.con.file_exists(path) && !may_overwrite(p.con, path, j);
    if (!skipped) {
      if (j == 1)
        if (const Outcome o = confirm(p.con, kind); o != Outcome::done) return o;
      const bool close_every_channel = kind == AnalysisKind::block_values;
      const Outcome o = write_one(
          p, path, j, placement_of(j), close_every_channel,
          [&] { write_kind_lines(results_channel(p, j), results_source(p), kind, j); },
          [&] { return results_csv(results_source(p), kind, j); });
      if (o != Outcome::done) return o;
    }
    // The cross spectrum belongs to the pair, so it is written whether or not the second
    // auto spectrum was kept.
    if (kind == AnalysisKind::cross_spectra && j == 2)
      if (const Outcome o = write_cross_spectrum_file(p, name); o != Outcome::done) return o;
  }
  return Outcome::done;
}

void start_screen(Program& p, AnalysisKind kind) {
  Console& con = p.con;
  con.set_text_mode();
  con.set_colour(7, 0);
  con.clear_screen();
  p.errors.file_error_flag = false;
  rule_line(con, 1);
  draw_texts(con, heading_texts(kind));
}

// The name asked for and the files written, again until they are written, the user leaves, or
// an opening failed.
Outcome name_and_write(Program& p, AnalysisKind kind, std::string& name) {
  Console& con = p.con;
  for (;;) {
    draw_panel(con, kind);
    ask_name(con, kind, name);
    con.print_at(10, 43, 31, "Select Drive for File(s):");
    p.errors.file_error_flag = false;
    ask_output_path(con, p.store.data_drive, PathForm::results);
    const Outcome o = write_files(p, kind, name);
    if (o != Outcome::re_enter) return o;
  }
}

}  // namespace

void write_results_file(Program& p) {
  const AnalysisKind kind = p.analysis.analysis_kind;
  if (!known_kind(kind)) return;
  Console& con = p.con;
  p.errors.error_handler_in_force = Handler::file_error;
  std::string name = default_name(p.store, p.analysis, kind);
  for (;;) {
    start_screen(p, kind);
    const Outcome o = name_and_write(p, kind, name);
    if (o == Outcome::escape) return;
    if (o == Outcome::done) break;
  }
  close_all_quietly(con.files());
  p.graph.block_text.clear();
  con.flush_keys();
  con.print_at(25, 64, 10, "Press Any Key ...");
  con.set_colour(7, 0);
  con.wait_key();
}

void write_results_files(Program& p, const std::string& name, ResultsFormats formats) {
  const AnalysisKind kind = p.analysis.analysis_kind;
  if (!known_kind(kind)) return;
  DosFiles& files = p.con.files();
  auto replace = [&](const std::string& path, int channel, const std::function<void()>& write) {
    files.open(path, FileMode::replace, channel);
    try {
      write();
      files.close(channel);
    } catch (...) {
      files.discard(channel);
      throw;
    }
  };
  auto write = [&](const std::string& path, int channel, const std::function<void()>& lines,
                   const std::function<std::vector<std::string>()>& csv) {
    if (formats.text)
      replace(path, channel, [&] {
        write_common_lines(results_channel(p, channel), p.store);
        lines();
      });
    if (formats.csv)
      replace(path + ".csv", csv_channel, [&] {
        TextSink& out = files.sink(csv_channel);
        for (const std::string& row : csv()) {
          out.put(row);
          out.newline();
        }
      });
  };
  const int count = file_count(p.store, kind);
  for (int j = 1; j <= count; ++j)
    write(
        p.store.data_drive + file_name(kind, name, j, count), j,
        [&] { write_kind_lines(results_channel(p, j), results_source(p), kind, j); },
        [&] { return results_csv(results_source(p), kind, j); });
  if (kind == AnalysisKind::cross_spectra)
    write(
        p.store.data_drive + name + ".CSP", cross_spectrum_channel,
        [&] { write_cross_spectrum_lines(results_channel(p, cross_spectrum_channel), results_source(p)); },
        [&] { return cross_spectrum_csv(results_source(p)); });
}

Entry write_sample_block(Program& p) {
  p.analysis.analysis_kind = AnalysisKind::block_values;
  build_block_text(p.graph, p.settings.plot_offset);
  write_results_file(p);
  return Entry::restart_graph;
}

}  // namespace tv
