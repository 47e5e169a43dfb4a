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

HostOptions machine_options(const std::string& script, HostOptions options, const std::string& markers,
                            const std::string& printer) {
  options.headless = true;
  options.script = script;
  if (options.markers_file.empty()) options.markers_file = markers;
  if (options.printer_file == "TRACEVUE.PRN") options.printer_file = printer;
  if (!options.clock) options.clock = HostTime{1988, 5, 1, 10 * 3600.0};
  return options;
}

TestMachine::TestMachine(const std::string& script, HostOptions options) {
  host = std::make_unique<HeadlessHost>(machine_options(script, std::move(options), (dir.path() / "markers").string(),
                                                        (dir.path() / "TRACEVUE.PRN").string()));
  con = std::make_unique<Console>(*host);
  con->files().set_start_directory(dir.path());
  p = std::make_unique<Program>(*con);
  p->strict = true;  // a programming error fails the test instead of showing error 51
}

TestMachine::TestMachine(InMemory, const std::string& script, HostOptions options)
    : dir(nullptr), memory(std::make_shared<MemoryFileSystem>()) {
  host = std::make_unique<HeadlessHost>(machine_options(script, std::move(options), "/dev/null", "/dev/null"));
  con = std::make_unique<Console>(*host);
  memory->make_directory(memory_start);
  con->files().use_file_system(memory);
  con->files().set_start_directory(memory_start);
  p = std::make_unique<Program>(*con);
  p->strict = true;
}

std::string TestMachine::row(int r) const { return con->read_screen(r, 1, 80); }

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
