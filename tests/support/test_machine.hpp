#pragma once
// A Program over a headless console with a key script, in a fresh temporary directory
// (mapped as the start directory and every drive), for tests that call routines directly.
#include <cstdio>
#include <filesystem>
#include <functional>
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
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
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

enum class MachineFiles {
  temp_dir,  // a fresh temporary directory, the start directory and every drive
  memory,    // a file system in memory at TestMachine::memory_start: nothing touches the disk
};

// What a test machine is made of; a test names only what it changes, as in
// TestMachine m(MachineOptions{.script = "x", .tone_log = true}).
struct MachineOptions {
  std::string script;
  MachineFiles files = MachineFiles::temp_dir;
  // A file system of the test's own (a disk laid out in memory, a recording wrapper), with its
  // start directory and drives; it takes the place of `files`.
  std::shared_ptr<FileSystem> file_system;
  std::filesystem::path start_directory;
  std::vector<std::pair<char, std::filesystem::path>> drives;
  bool strict = true;     // a programming error fails the test instead of showing error 51
  bool tone_log = false;  // the host logs each tone, for tones()
  int adapter_code = HostOptions{}.adapter_code;
  bool printer_offline = false;
  std::string printer_file;  // empty: TRACEVUE.PRN in the machine's directory (none in memory)
  std::string dump_dir;      // screen dumps, none when empty
  double timeout_seconds = HostOptions{}.timeout_seconds;
  HostTime clock{1988, 5, 1, 10 * 3600.0};  // the virtual clock's start
  // A host of the test's own class (one that watches or faults) over the options the machine made.
  std::function<std::unique_ptr<HeadlessHost>(const HostOptions&)> make_host;
};

// The options with the key script set.
inline MachineOptions with_script(MachineOptions options, const std::string& script) {
  options.script = script;
  return options;
}

// The options over a file system in memory.
inline MachineOptions in_memory(MachineOptions options) {
  options.files = MachineFiles::memory;
  return options;
}

// The options with a host of class H, made over the machine's host options.
template <class H>
MachineOptions with_host(MachineOptions options) {
  options.make_host = [](const HostOptions& o) { return std::make_unique<H>(o); };
  return options;
}

// The headless host's options for a machine over dir (markers and printer there; none without a
// directory), with the machine's fixed clock.
HostOptions host_options(const MachineOptions& options, const std::filesystem::path& dir);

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
  explicit TestMachine(const std::string& script = "");
  // Over a file system in memory (start directory and every drive at memory_start): nothing
  // touches the disk, and its faults can be switched on.
  TestMachine(InMemory, const std::string& script = "");
  explicit TestMachine(MachineOptions options);
  static constexpr const char* memory_start = "/tracevue";
  // The text of a screen row (1-based), as CP437 bytes, 80 characters.
  std::string row(int r) const;
  std::string text(int r, int c, int length) const { return con->read_screen(r, c, length); }
  int attr(int r, int c) const { return con->cell_attribute(r, c); }
  template <class F>
  bool run(F&& f) {
    return run_until_script_ends(std::forward<F>(f));
  }
  // The host as the class the options made it.
  template <class H>
  H& host_as() const {
    return static_cast<H&>(*host);
  }
  // The tone log's lines, and each tone without its tick (see tones_of), with tone_log.
  std::string sound_log() const;
  std::vector<std::string> tones() const;

  TempDir dir;
  std::unique_ptr<TempDir> logs;              // only with tone_log
  std::shared_ptr<MemoryFileSystem> memory;  // only in a machine made in memory
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Console> con;
  std::unique_ptr<Program> p;
};

// Each tone of a sound log without its tick: "FREQUENCY_HZ DURATION_TICKS".
std::vector<std::string> tones_of(const std::string& log);

// What the process writes to stderr while one of these stands (file descriptor 2 goes to a
// temporary file, and back when text() is called or the capture ends).
class CapturedStderr {
 public:
  CapturedStderr();
  ~CapturedStderr();
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;
  // Ends the capture and gives what was written.
  std::string text();

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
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
