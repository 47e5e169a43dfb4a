// Any DOS name against any directory tree in memory. The first line is the name (or a search
// pattern), every further line a host entry to make under drive B: (a trailing "/" makes a
// directory). A name resolves inside its drive or is refused with the program's error number,
// and every file the listing shows opens, under the name shown, that file and no other.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool inside(const std::string& path, const std::string& root) {
  return path == root || path.rfind(root + "/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto disk = std::make_shared<tv::MemoryFileSystem>();
  disk->clear();
  disk->make_directory("/d/b");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t first_end = input.find('\n');
  const std::string name(input.substr(0, first_end));
  std::set<std::string> made;  // host names of the files made directly on B:
  // A directory of a few dozen entries shows every clash; more would only slow the search.
  int entries = 0;
  for (size_t at = first_end; at != std::string_view::npos && at < input.size() && entries < 48; ++entries) {
    const size_t next = input.find('\n', at + 1);
    std::string entry(input.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
    at = next;
    const bool directory = !entry.empty() && entry.back() == '/';
    if (directory) entry.pop_back();
    if (entry.empty() || entry == "." || entry == ".." || entry.find('/') != std::string::npos) continue;
    if (directory) {
      if (!made.count(entry)) disk->make_directory("/d/b/" + entry);
    } else if (disk->kind("/d/b/" + entry) == tv::FileKind::none) {
      disk->write_file("/d/b/" + entry, entry);
      made.insert(entry);
    }
  }

  tv::DosFiles files;
  files.use_file_system(disk);
  files.set_start_directory("/d");
  files.map_drive('B', "/d/b");
  const bool on_b = name.size() >= 2 && name[1] == ':' && (name[0] == 'b' || name[0] == 'B');
  try {
    const std::string path = files.host_path(name).generic_string();
    check(inside(path, on_b ? "/d/b" : "/d"));
  } catch (const tv::BasicError& e) {
    check(e.number == tv::err::bad_file_name);
  }
  try {
    files.open(name, tv::FileMode::input, 1);
    files.close(1);
  } catch (const tv::BasicError& e) {
    check(e.number > 0 && !files.is_open(1));
  }

  // Every file of B: once, each under a name that opens it.
  const std::vector<std::string> listed = files.find_files("B:\\*.*");
  std::set<std::string> seen;
  for (const std::string& shown : listed) {
    check(shown.size() <= 12);
    files.open("B:" + shown, tv::FileMode::input, 1);
    const std::string host = files.host_path("B:" + shown).filename().string();
    check(made.count(host) && seen.insert(host).second);
    files.close(1);
  }
  size_t visible = 0;
  for (const std::string& m : made) visible += m[0] != '.';
  check(seen.size() == visible);
  return 0;
}
