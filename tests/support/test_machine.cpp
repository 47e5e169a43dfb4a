#include "support/test_machine.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tv::test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("tracevue-test-" + std::to_string(rd()) + std::to_string(getpid()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const {
  const auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

std::vector<std::string> temporaries_left(FileSystem& fs, const std::filesystem::path& dir) {
  std::vector<DirectoryEntry> entries;
  fs.list(dir, entries);
  std::vector<std::string> left;
  for (const DirectoryEntry& e : entries)
    if (e.name.rfind(".tracevue-", 0) == 0) left.push_back(e.name);
  return left;
}

std::vector<std::string> temporaries_left(const std::filesystem::path& dir) {
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(".tracevue-", 0) == 0) left.push_back(e.path().filename().string());
  return left;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

HostOptions host_options(const MachineOptions& m, const std::filesystem::path& dir) {
  HostOptions o;
  o.headless = true;
  o.script = m.script;
  o.clock = m.clock;
  o.markers_file = dir.empty() ? "/dev/null" : (dir / "markers").string();
  o.printer_file = !m.printer_file.empty() ? m.printer_file
                    : dir.empty()             ? "/dev/null"
                                              : (dir / "TRACEVUE.PRN").string();
  o.printer_offline = m.printer_offline;
  o.adapter_code = m.adapter_code;
  o.dump_dir = m.dump_dir;
  o.timeout_seconds = m.timeout_seconds;
  return o;
}

TestMachine::TestMachine(const std::string& script) : TestMachine(MachineOptions{.script = script}) {}

TestMachine::TestMachine(InMemory, const std::string& script)
    : TestMachine(MachineOptions{.script = script, .files = MachineFiles::memory}) {}

TestMachine::TestMachine(MachineOptions options)
    : dir(options.files == MachineFiles::temp_dir && !options.file_system ? TempDir() : TempDir(nullptr)) {
  HostOptions o = host_options(options, dir.path());
  if (options.tone_log) {
    logs = std::make_unique<TempDir>();
    o.sound_log = (logs->path() / "sound.log").string();
  }
  host = options.make_host ? options.make_host(o) : std::make_unique<HeadlessHost>(o);
  con = std::make_unique<Console>(*host);
  if (options.file_system) {
    con->files().use_file_system(options.file_system);
    con->files().set_start_directory(options.start_directory);
  } else if (options.files == MachineFiles::memory) {
    memory = std::make_shared<MemoryFileSystem>();
    memory->make_directory(memory_start);
    con->files().use_file_system(memory);
    con->files().set_start_directory(memory_start);
  } else {
    con->files().set_start_directory(dir.path());
  }
  for (const auto& [letter, path] : options.drives) con->files().map_drive(letter, path);
  p = std::make_unique<Program>(*con);
  p->strict = options.strict;
}

std::string TestMachine::sound_log() const { return logs ? logs->read("sound.log") : std::string(); }

std::vector<std::string> TestMachine::tones() const { return tones_of(sound_log()); }

std::vector<std::string> tones_of(const std::string& log) {
  std::vector<std::string> out;
  for (size_t at = 0, end; at < log.size() && (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = log.substr(at, end - at);
    out.push_back(line.substr(line.find(' ') + 1));
  }
  return out;
}

std::string TestMachine::row(int r) const { return con->read_screen(r, 1, 80); }

CapturedStderr::CapturedStderr() : saved_(dup(STDERR_FILENO)), file_(std::tmpfile()) {
  std::fflush(stderr);
  if (file_ != nullptr) dup2(fileno(file_), STDERR_FILENO);
}

std::string CapturedStderr::text() {
  if (file_ == nullptr) return {};
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  std::string out;
  std::rewind(file_);
  for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
  std::fclose(file_);
  file_ = nullptr;
  return out;
}

CapturedStderr::~CapturedStderr() {
  text();
  close(saved_);
}

const char* const standard_par =
    " 3 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

void write_start_files(const TempDir& dir, const std::string& par) {
  dir.write("TRACEVUE.DSK", "B:\r\n");
  dir.write("TRACEVUE.PAR", par);
  dir.write("markers", std::string("\0\0:", 3));
}

int run_tracevue(const std::filesystem::path& dir, const std::string& script, const std::string& extra_args) {
  std::ofstream(dir / "script.keys", std::ios::binary) << script;
  const std::string cmd = "cd '" + dir.string() + "' && TRACEVUE_STRICT=1 '" TRACEVUE_BINARY "' --headless --keys script.keys --dump dump" +
                          " --markers markers --printer printer.prn --clock '1988-05-01 10:00:00' " + extra_args +
                          " >stdout.txt 2>stderr.txt";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string dump_line(const std::filesystem::path& dir, const std::string& file, int row) {
  std::ifstream in(dir / "dump" / file, std::ios::binary);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

}  // namespace tv::test
