// Key scripts read as the run takes their keys: a long scripted session keeps the memory of a
// short one, and a script fed through a pipe is refused at its malformed token, not before.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

constexpr const char* cycle = "{PgUp}{End}{Alt+A}{Wait 1}{Esc}";

// Start files, and the sine example alone on drive B, graphed from the menu.
void set_up_sine(const TempDir& dir) {
  write_start_files(dir);
  std::filesystem::create_directories(dir.path() / "data");
  std::filesystem::copy_file(std::filesystem::path(TRACEVUE_SOURCE_DIR) / "examples" / "SINE.DAT",
                             dir.path() / "data" / "SINE.DAT");
}

constexpr const char* to_the_graph = "I{Enter}{Enter}Gx";

std::string cycles(int n) {
  std::string s = to_the_graph;
  for (int i = 0; i < n; ++i) s += cycle;
  return s + "{Snap end}";
}

struct Finished {
  int status = -1;
  long peak_kb = 0;  // the child's own peak resident set
  double seconds = 0;
};

// Starts the binary headless in dir on the script file; waited for by finish().
pid_t start(const std::filesystem::path& dir, const std::string& keys) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    ::setenv("TRACEVUE_STRICT", "1", 1);
    const std::string drive = "B=" + (dir / "data").string();
    ::execl(TRACEVUE_BINARY, TRACEVUE_BINARY, "--headless", "--keys", keys.c_str(), "--dump", "dump", "--markers",
            "markers", "--printer", "printer.prn", "--clock", "1988-05-01 10:00:00", "--drive", drive.c_str(),
            "--timeout", "120", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

Finished finish(pid_t pid, std::chrono::steady_clock::time_point started) {
  Finished f;
  int status = 0;
  rusage use{};
  if (::wait4(pid, &status, 0, &use) == pid && WIFEXITED(status)) f.status = WEXITSTATUS(status);
  f.peak_kb = use.ru_maxrss;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return f;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The re-graph and analysis menu cycle 2,000 times and 50,000 times: the same peak within 1 MB,
// where a script held whole grew by about 130 bytes a token.
TEST(LongScript, FiftyThousandCyclesPeakAsTwoThousandDo) {
  if (sanitized) GTEST_SKIP() << "under the sanitizers the memory is not the program's own";
  TempDir short_dir, long_dir;
  set_up_sine(short_dir);
  set_up_sine(long_dir);
  std::ofstream(short_dir.path() / "cycles.keys", std::ios::binary) << cycles(2000);
  std::ofstream(long_dir.path() / "cycles.keys", std::ios::binary) << cycles(50000);
  // Both at once, each its own process: the long run sets the test's length.
  const auto started = std::chrono::steady_clock::now();
  const pid_t short_pid = start(short_dir.path(), "cycles.keys"), long_pid = start(long_dir.path(), "cycles.keys");
  const Finished short_run = finish(short_pid, started), long_run = finish(long_pid, started);
  ASSERT_EQ(short_run.status, 0) << short_dir.read("stderr.txt");
  ASSERT_EQ(long_run.status, 0) << long_dir.read("stderr.txt");
  // Each reached its script's last step, on the analysis menu of the sine's block.
  for (const TempDir* dir : {&short_dir, &long_dir})
    EXPECT_NE(dump_line(dir->path(), "end.txt", 1).find(" TRACEVUE Analysis Menu "), std::string::npos);
  EXPECT_LE(long_run.peak_kb, short_run.peak_kb + 1024)
      << "2,000 cycles " << short_run.peak_kb << " KB, 50,000 cycles " << long_run.peak_kb << " KB in "
      << long_run.seconds << " s";
  std::printf("peak: 2,000 cycles %ld KB, 50,000 cycles %ld KB (%.1f s)\n", short_run.peak_kb, long_run.peak_kb,
              long_run.seconds);
}

// Runs the binary with the script coming through a pipe (--keys /dev/stdin); its exit status.
int run_piped(const std::filesystem::path& dir, const std::string& script) {
  std::ofstream(dir / "piped.keys", std::ios::binary) << script;
  const std::string cmd = "cd '" + dir.string() + "' && cat piped.keys | TRACEVUE_STRICT=1 '" TRACEVUE_BINARY
                          "' --headless --keys /dev/stdin --dump dump --markers markers --printer printer.prn"
                          " --clock '1988-05-01 10:00:00' --drive B=data >stdout.txt 2>stderr.txt";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A pipe cannot be read twice, so its script is not checked first: the keys before the malformed
// token have their effect, then the run ends with the one-line refusal, status 2, and the final
// dumps of the screen it reached.
TEST(LongScript, APipedScriptRunsUpToItsMalformedTokenThenEndsWithStatusTwo) {
  TempDir dir;
  set_up_sine(dir);
  ASSERT_EQ(run_piped(dir.path(), std::string(to_the_graph) + cycle + "{Snap menu}{Nope}{End}{Snap never}"), 2);
  EXPECT_EQ(dir.read("stderr.txt"), "tracevue: unknown key script token {Nope}\n");
  EXPECT_NE(dump_line(dir.path(), "menu.txt", 1).find(" TRACEVUE Analysis Menu "), std::string::npos);
  EXPECT_NE(dump_line(dir.path(), "final.txt", 1).find(" TRACEVUE Analysis Menu "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "dump" / "never.txt"));

  // A sound piped script runs to its end as a file's does.
  ASSERT_EQ(run_piped(dir.path(), std::string(to_the_graph) + cycle + "{End}{Snap graph}"), 0) << dir.read("stderr.txt");
  EXPECT_NE(dump_line(dir.path(), "graph.txt", 30).find(" N: 512"), std::string::npos) << dump_line(dir.path(), "graph.txt", 30);
}

}  // namespace
}  // namespace tv::test
