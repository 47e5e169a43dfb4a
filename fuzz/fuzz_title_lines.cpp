// Any bytes as one to six series files in memory, through the title-lines screen: each file shows
// its title lines as they stand in the file or the input-error notice with its error line, the
// screen holds exactly that, and no file is left open.
//
// Byte 0 chooses the file count (1-6) and the header-lines setting (1-4); bits 0-5 of byte 1 mark
// files that are not plain files, bits 6-7 say what they are instead: missing, a directory, gone
// when opened, or a file with a long host name chosen by its alias. The rest, cut at each
// "\n%%\n", are the files' bytes.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.hpp"
#include "console/file_system_short_names.hpp"
#include "console/number_text.hpp"
#include "program/graph_layout.hpp"
#include "series/graph_start.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const std::string notice = " * File Input Error - Check File for Non-ASCII Characters * ";
constexpr std::string_view separator = "\n%%\n";

enum class Kind { plain, missing, directory, vanishing, long_name };

// What reading a file's title lines should give: the lines, or the error and where it arose.
struct Expected {
  std::string line_1, line_2;
  int error = 0, location = 0;
};

// The reading rules of a text file's lines, written out independently: a UTF-8 byte-order mark
// at the start is not data, a Ctrl-Z ends the data, a line ends at CR LF, LF or a lone CR and
// holds at most 255 characters (a longer one is error 13); a line holding a NUL is no title line.
Expected expected_lines(std::string_view bytes, int lines) {
  Expected e;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\x1A'));
  for (int k = 1; k <= lines; ++k) {
    if (bytes.empty()) {
      e.error = tv::err::input_past_end;
      e.location = k + 1;
      return e;
    }
    const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    if (end > 255) {
      e.error = tv::err::type_mismatch;
      e.location = k + 1;
      return e;
    }
    const std::string_view line = bytes.substr(0, end);
    if (line.find('\0') != std::string_view::npos) {
      e.error = tv::err::input_past_end;
      e.location = k + 1;
      return e;
    }
    (k == 1 ? e.line_1 : e.line_2) = std::string(line);
    bytes.remove_prefix(end);
    if (!bytes.empty()) bytes.remove_prefix(bytes.size() >= 2 && bytes[0] == '\r' && bytes[1] == '\n' ? 2 : 1);
  }
  return e;
}

std::string padded(std::string s) {
  s.resize(80, ' ');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int count = 1 + data[0] % 6;
  const int header_lines = 1 + (data[0] / 6) % 4;
  const int lines = header_lines == 2 ? 2 : 1;
  std::vector<std::string> bodies;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  while (static_cast<int>(bodies.size()) < count) {
    const size_t cut = rest.find(separator);
    bodies.emplace_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + separator.size());
  }

  tv::test::TestMachine m(tv::test::InMemory{}, "x");
  tv::Program& p = *m.p;
  tv::test::prepare_store(p, count, 8);
  for (tv::Array1<std::string>* a : {&p.store.title_line_1, &p.store.title_line_2})
    for (int f = 1; f <= count; ++f) (*a)(f) = "left from an earlier file set";
  p.settings.header_lines = header_lines;
  p.settings.random_access_input = 0;
  const std::string start = tv::test::TestMachine::memory_start;

  std::vector<Kind> kinds(7, Kind::plain);
  std::vector<std::string> host_names(7);
  for (int f = 1; f <= count; ++f) {
    if (data[1] & (1 << (f - 1))) kinds[f] = static_cast<Kind>(1 + (data[1] >> 6));
    const std::string& body = bodies[f - 1];
    host_names[f] = kinds[f] == Kind::long_name ? "Series number " + std::to_string(f) + " of six.dat"
                                                : "s" + std::to_string(f) + ".dat";
    const std::string path = start + "/" + host_names[f];
    if (kinds[f] == Kind::directory) m.memory->make_directory(path);
    else if (kinds[f] != Kind::missing) m.memory->write_file(path, body);
    if (kinds[f] == Kind::vanishing) m.memory->vanish_on_open(path);
    p.store.file_names(f) = host_names[f];
  }
  // A long host name is chosen, as the directory listing offers it, by its alias.
  std::vector<tv::DirectoryEntry> entries;
  check(m.memory->list(start, entries) == 0);
  const std::vector<std::string> dos = tv::short_names(entries);
  for (size_t i = 0; i < entries.size(); ++i)
    for (int f = 1; f <= count; ++f)
      if (kinds[f] == Kind::long_name && entries[i].name == host_names[f]) p.store.file_names(f) = dos[i];

  tv::Entry next = tv::Entry::exit;
  check(m.run([&] { next = tv::graph_start(p); }));
  check(next == tv::Entry::restart_graph);
  check(!p.con.files().is_open(tv::series_channel));

  // header_row is discarded at the end; the layout gives the rows again.
  p.store.header_row.dim(0, 10);
  tv::store_graph_layout(tv::graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);
  int failures = 0;
  for (int f = 1; f <= count; ++f) {
    Expected e;
    switch (kinds[f]) {
      case Kind::missing:
      case Kind::vanishing: e = {{}, {}, tv::err::file_not_found, 1}; break;
      case Kind::directory: e = {{}, {}, tv::error_number_for_errno(EISDIR, false), 1}; break;
      default: e = expected_lines(bodies[f - 1], lines); break;
    }
    const tv::SeriesStore& s = p.store;
    if (e.error != 0) {
      ++failures;
      check(s.title_line_1(f) == notice);
      // Both lines are cleared before reading, so nothing is left from the earlier file set.
      check(s.title_line_2(f).empty());
      const std::string error_line = "Error #" + tv::number_text(static_cast<float>(e.error)) + "   Code #" +
                                     tv::number_text(static_cast<float>(e.location)) + " ";
      check(m.text(failures, 1, static_cast<int>(error_line.size())) == error_line);
    } else {
      check(s.title_line_1(f) == e.line_1);
      check(s.title_line_2(f) == e.line_2);
    }
  }
  // Each file's rows, except those a later error line wrote over (error lines take rows 1, 2 ...).
  for (int f = 1; f <= count; ++f) {
    const tv::SeriesStore& s = p.store;
    const int row = s.header_row(f);
    const std::string shown[] = {tv::series_path(tv::series_format(p.settings, s.data_drive), s.file_names(f)), s.title_line_1(f).substr(0, 80),
                                 s.title_line_2(f).substr(0, 80)};
    const int attrs[] = {f + 25, 31, 31};
    for (int k = 0; k <= lines; ++k) {
      if (row + k <= failures) continue;
      check(m.row(row + k) == padded(shown[k]));
      // An empty line writes no cell, so its row keeps the box's colours.
      check(shown[k].empty() || m.attr(row + k, 1) == attrs[k]);
    }
  }
  return 0;
}
