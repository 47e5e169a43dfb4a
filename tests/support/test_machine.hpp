#pragma once
// A Program over a headless console with a key script, in a fresh temporary directory
// (mapped as the start directory and every drive), for tests that call routines directly.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/file_system_memory.hpp"
#include "platform/headless/headless_host.hpp"
#include "program/program.hpp"

namespace tv::test {

class TempDir {
 public:
  TempDir();
  explicit TempDir(std::nullptr_t) {}  // no directory at all
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (bytes exactly as given) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The names of the half-written replacements a writer left in a directory (none after any
// write, whole or failed).
std::vector<std::string> temporaries_left(FileSystem& fs, const std::filesystem::path& dir);
std::vector<std::string> temporaries_left(const std::filesystem::path& dir);

struct InMemory {};

// Headless, with the script, a fixed clock, and the markers and printer where given unless the
// test names its own.
HostOptions machine_options(const std::string& script, HostOptions options, const std::string& markers,
                            const std::string& printer);

// Runs f; a script that runs out while f waits ends it quietly. True when f returned itself.
template <class F>
bool run_until_script_ends(F&& f) {
  try {
    f();
    return true;
  } catch (const HostExit&) {
    return false;
  }
}

struct TestMachine {
  explicit TestMachine(const std::string& script = "", HostOptions options = {});
  // Over a file system in memory (start directory and every drive at memory_start): nothing
  // touches the disk, and its faults can be switched on.
  TestMachine(InMemory, const std::string& script = "", HostOptions options = {});
  static constexpr const char* memory_start = "/tracevue";
  // The text of a screen row (1-based), as CP437 bytes, 80 characters.
  std::string row(int r) const;
  std::string text(int r, int c, int length) const { return con->read_screen(r, c, length); }
  int attr(int r, int c) const { return con->cell_attribute(r, c); }
  template <class F>
  bool run(F&& f) {
    return run_until_script_ends(std::forward<F>(f));
  }

  TempDir dir;
  std::shared_ptr<MemoryFileSystem> memory;  // only in a machine made InMemory
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Console> con;
  std::unique_ptr<Program> p;
};

// A TRACEVUE.PAR of display mode 3 and the usual defaults.
extern const char* const standard_par;
// TRACEVUE.DSK ("B:"), TRACEVUE.PAR and markers that say the title screens were shown, so a run
// starts straight at the menu.
void write_start_files(const TempDir& dir, const std::string& par = standard_par);

// Runs the tracevue binary headless with a key script in dir; returns its exit status.
int run_tracevue(const std::filesystem::path& dir, const std::string& script, const std::string& extra_args = "");
// The lines of a dump file (NAME.txt or NAME.attr) written by run_tracevue under dir/dump.
std::string dump_line(const std::filesystem::path& dir, const std::string& file, int row);

}  // namespace tv::test
