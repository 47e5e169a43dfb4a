// Any set of host names on the data drive, in memory, through the directory routine and on to the
// title lines of the files chosen. The listing on the screen is the drive's files as their names
// (or short aliases) in lower case, every name the drive lists opens its own file, and every file
// chosen with the pointer keys is the one whose title lines are then read.
//
// Line 1 is typed into the prefix field (then Enter); each byte of line 2 is one key in the
// listing (< > ^ v H E U D for the arrows, Home, End, PgUp and PgDn, "." Enter, + -, g, x Esc;
// any other byte picks a key by its value), then G. Every further line is a host entry: a
// trailing "/" makes it a directory, a leading "N*" makes N of them, numbered before the dot.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/dos_files.hpp"
#include "series/directory_routine.hpp"
#include "series/graph_start.hpp"
#include "series/series_readers.hpp"
#include "support/test_machine.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// A few hundred names reach the listing's limit of 480; more would only slow every open.
constexpr int max_entries = 520;
// Each open lists and names the whole directory again: a short listing is opened name by name,
// a longer one at an even spread of this many names.
constexpr size_t all_opened = 48, spread_opened = 8;
constexpr const char* header_middle = " Files on Drive B: With Prefix ";

std::string key_for(unsigned char b) {
  static const std::map<char, std::string> named = {
      {'<', "{Left}"}, {'>', "{Right}"}, {'^', "{Up}"}, {'v', "{Down}"}, {'H', "{Home}"},
      {'E', "{End}"},  {'U', "{PgUp}"},  {'D', "{PgDn}"}, {'.', "{Enter}"}, {'+', "+"},
      {'-', "-"},      {'g', "g"},       {'x', "{Esc}"}};
  static const char* const others[] = {"{Left}", "{Right}", "{Up}", "{Down}", "{Home}", "{End}",
                                       "{PgUp}", "{PgDn}", "{Enter}", "+", "-", "g", "{Esc}",
                                       "K",  // a letter whose code is the left arrow's scan code
                                       "{F1}", "{Code 0}"};
  if (const auto it = named.find(static_cast<char>(b)); it != named.end()) return it->second;
  return others[b % 16];
}

// A byte as the key that types it into a field.
std::string typed(unsigned char b) {
  if (b == '{') return "{{";
  if (b >= 32 && b < 127) return std::string(1, static_cast<char>(b));
  return "{Code " + std::to_string(b) + "}";
}

std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trimmed(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

struct Drive {
  std::vector<std::string> names;  // host names; file i holds "#i"
  std::vector<bool> directory;
  std::set<std::string> made;

  void add(const std::string& name, bool is_directory) {
    if (static_cast<int>(names.size()) >= max_entries || name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos || !made.insert(name).second)
      return;
    names.push_back(name);
    directory.push_back(is_directory);
  }
  // The file a name opens on the drive: its number, after its first line "#i".
  int opened(tv::DosFiles& files, const std::string& name) const {
    files.open("B:" + name, tv::FileMode::input, 1);
    const std::string line = files.read_line(1);
    files.close(1);
    check(line.size() >= 2 && line[0] == '#');
    const int i = std::atoi(line.c_str() + 1);
    check(i >= 0 && i < static_cast<int>(names.size()) && !directory[static_cast<size_t>(i)] &&
          names[static_cast<size_t>(i)][0] != '.');
    return i;
  }
};

// Every file of the drive listed once, each under a name that opens it and is its own name
// whatever the case, or an alias.
void check_every_name_opens_its_file(const Drive& drive, tv::DosFiles& files) {
  const std::vector<std::string> listed = files.find_files("B:*.*");
  size_t visible = 0;
  for (size_t i = 0; i < drive.names.size(); ++i) visible += !drive.directory[i] && drive.names[i][0] != '.';
  check(listed.size() == visible);
  std::set<std::string> distinct;
  for (const std::string& shown : listed) check(shown.size() <= 12 && distinct.insert(lower_case(shown)).second);
  std::set<int> seen;
  const size_t step = listed.size() <= all_opened ? 1 : listed.size() / spread_opened;
  for (size_t k = 0; k < listed.size(); k += step) {
    const std::string name = lower_case(listed[k]);
    const int i = drive.opened(files, name);
    check(seen.insert(i).second);
    check(name == lower_case(drive.names[static_cast<size_t>(i)]) || name.find('~') != std::string::npos);
  }
}

// The listing on the screen, when there is one: the header's count, and a view of the names in
// order (sorted unless the listing stopped at 480) at some scroll position, with one pointer.
void check_listing(const tv::test::TestMachine& m, tv::DosFiles& files) {
  const std::string header = m.row(1);
  const size_t at = header.find(header_middle);
  if (at == std::string::npos) return;
  std::string pattern = header.substr(at + std::string_view(header_middle).size());
  pattern = trimmed(pattern.substr(0, pattern.find(" (Use")));
  std::vector<std::string> slots;
  for (const std::string& n : files.find_files("B:" + pattern)) {
    if (slots.size() == 480) break;
    slots.push_back(lower_case(n));
  }
  const int count = static_cast<int>(slots.size());
  check(std::atoi(header.substr(0, at).c_str()) == count);
  if (count == 0) return;
  if (count < 480) {
    std::sort(slots.begin(), slots.end());
    slots.insert(slots.end(), 7, "");
  }
  const auto slot = [&](int k) { return k >= 1 && k <= static_cast<int>(slots.size()) ? slots[k - 1] : ""; };
  const int last_row = std::min(23, 4 + (count + 5) / 6 - 1);
  std::string cells[24][7];
  for (int r = 4; r <= 23; ++r)
    for (int c = 1; c <= 6; ++c) cells[r][c] = trimmed(m.text(r, 13 * c - 10, 12));
  bool some_scroll = false;
  for (int scroll = 0; scroll <= 80 && !some_scroll; ++scroll) {
    bool all = true;
    for (int r = 4; r <= 23 && all; ++r)
      for (int c = 1; c <= 6 && all; ++c) all = cells[r][c] == (r <= last_row ? slot(6 * (scroll + r - 4) + c) : "");
    some_scroll = all;
  }
  check(some_scroll);
  int pointers = 0;
  for (int r = 4; r <= 23; ++r)
    for (int c = 1; c <= 6; ++c) pointers += m.attr(r, 13 * c - 10) == 206;
  check(pointers == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (size_t at = 0; at <= input.size();) {
    const size_t end = std::min(input.find('\n', at), input.size());
    lines.push_back(input.substr(at, end - at));
    at = end + 1;
  }
  std::string script;
  for (unsigned char b : lines[0].substr(0, 12)) script += typed(b);
  script += "{Enter}";
  if (lines.size() > 1)
    for (unsigned char b : lines[1].substr(0, 200)) script += key_for(b);
  script += "Gx";  // G graphs what was chosen; any key ends the title lines

  Drive drive;
  for (size_t l = 2; l < lines.size(); ++l) {
    std::string entry(lines[l]);
    const bool is_directory = !entry.empty() && entry.back() == '/';
    if (is_directory) entry.pop_back();
    int copies = 1;
    if (const size_t star = entry.find('*'); star >= 1 && star <= 3 && entry.find_first_not_of("0123456789") == star) {
      copies = std::atoi(entry.c_str());
      entry.erase(0, star + 1);
    }
    const size_t dot = entry.rfind('.');
    for (int j = 0; j < copies; ++j) {
      std::string name = entry;
      if (j > 0) name.insert(dot == std::string::npos ? name.size() : dot, std::to_string(j));
      drive.add(name, is_directory);
    }
  }

  tv::test::TestMachine m(tv::test::InMemory{}, script);
  tv::Program& p = *m.p;
  const std::string start = tv::test::TestMachine::memory_start;
  for (size_t i = 0; i < drive.names.size(); ++i) {
    const std::string path = start + "/" + drive.names[i];
    if (drive.directory[i]) m.memory->make_directory(path);
    else m.memory->write_file(path, "#" + std::to_string(i) + "\r\n1\r\n");
  }
  p.store.data_drive = "B:";
  tv::DosFiles& files = p.con.files();

  const bool returned = m.run([&] { tv::directory_routine(p); });
  tv::SeriesStore& s = p.store;
  check(s.file_count >= 0 && s.file_count <= 6);
  check_listing(m, files);
  check_every_name_opens_its_file(drive, files);
  if (!returned) return 0;
  check(s.graph_requested == (s.file_count > 0 ? 1 : 0));
  if (s.file_count == 0) return 0;

  // The chosen files, on row 24 in their colours, then their title lines.
  std::vector<int> chosen(7);
  for (int f = 1; f <= s.file_count; ++f) {
    const std::string& name = s.file_names(f);
    check(m.text(24, 13 * f - 10, static_cast<int>(name.size())) == name);
    check(m.attr(24, 13 * f - 10) == f + 9);
    chosen[f] = drive.opened(files, name);
  }
  for (tv::Array1<int>* a : {&s.label_row, &s.baseline_y}) a->dim(1, 10);
  for (tv::Array1<std::string>* a : {&s.title_line_1, &s.title_line_2}) a->dim(1, 10);
  p.settings.header_lines = 1;
  p.settings.random_access_input = 0;
  tv::Entry next = tv::Entry::exit;
  check(m.run([&] { next = tv::graph_start(p); }));
  check(next == tv::Entry::restart_graph);
  for (int f = 1; f <= s.file_count; ++f) check(s.title_line_1(f) == "#" + std::to_string(chosen[f]));
  check(!files.is_open(tv::series_channel));
  return 0;
}
