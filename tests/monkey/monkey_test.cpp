// Random keys over the whole program, seed by seed: every screen, every kind of series file, every
// display mode, and the faults a disk and a printer show. The program must never crash (the
// sanitizer build runs this too), never stop waiting for keys, never meet an internal error,
// never write outside the data drives and the start directory, and never leave a file that a
// failure report says was not written.
//
// TRACEVUE_MONKEY_SEEDS (default 50), TRACEVUE_MONKEY_KEYS (keys per seed, default 8000),
// TRACEVUE_MONKEY_FIRST_SEED (default 1) and TRACEVUE_MONKEY_STALL_SECONDS (default 20) change
// the run; `make soak` runs many more.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/file_system_memory.hpp"
#include "monkey/monkey_disk.hpp"
#include "monkey/monkey_host.hpp"
#include "program/entries.hpp"
#include "program/program.hpp"
#include "support/recording_file_system.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == 0) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return *end == 0 && n >= 0 ? n : fallback;
}

std::vector<uint32_t> seeds() {
  const auto first = static_cast<uint32_t>(env_number("TRACEVUE_MONKEY_FIRST_SEED", 1));
  const auto count = static_cast<uint32_t>(env_number("TRACEVUE_MONKEY_SEEDS", 50));
  std::vector<uint32_t> s;
  for (uint32_t i = 0; i < count; ++i) s.push_back(first + i);
  return s;
}

struct SeedRun {
  int keys = 0;
  int program_runs = 0;
  double seconds = 0;
  bool stalled = false;
  std::string internal_error;
  std::vector<std::string> violations;
  std::string recent_keys;
  std::map<std::string, int> screens, titles;
};

SeedRun run_seed(uint32_t seed, const MonkeySetup& setup) {
  auto memory = std::make_shared<MemoryFileSystem>();
  write_series_files(*memory);
  memory->write_file(std::string(monkey_start) + "/TRACEVUE.PAR", setup.par);
  if (setup.dsk) memory->write_file(std::string(monkey_start) + "/TRACEVUE.DSK", *setup.dsk);
  if (setup.faults.disk_fills_after) memory->fill_after(*setup.faults.disk_fills_after);
  if (setup.faults.fail_close) memory->fail_close(EIO);
  auto disk = std::make_shared<RecordingFileSystem>(
      memory, std::vector<std::filesystem::path>{monkey_start, monkey_data, monkey_second});

  MonkeyLimits limits;
  limits.keys = static_cast<int>(env_number("TRACEVUE_MONKEY_KEYS", 8000));
  limits.stall_seconds = static_cast<double>(env_number("TRACEVUE_MONKEY_STALL_SECONDS", 20));
  TestMachine m(MachineOptions{
      .file_system = disk,
      .start_directory = monkey_start,
      .drives = {{'B', monkey_data}, {'D', monkey_second}},
      .adapter_code = setup.adapter_code,
      .timeout_seconds = 1e7,  // the monkey keeps its own time
      .make_host = [&](const HostOptions& o) { return std::make_unique<MonkeyHost>(o, seed, limits); }});
  MonkeyHost& host = m.host_as<MonkeyHost>();
  host.set_printer(setup.faults.printer_offline, setup.faults.printer_fails_after);
  host.at_rest = [&] { disk->check_left_files(); };

  SeedRun r;
  const auto start = std::chrono::steady_clock::now();
  // Escape on the main menu ends the program; the user starts it again on the same disk.
  for (bool more = true; more;) {
    m.p = std::make_unique<Program>(*m.con);
    m.p->strict = true;
    const int before = host.keys_typed();
    ++r.program_runs;
    try {
      const bool ended_itself = m.run([&] { run(*m.p); });
      if (ended_itself) disk->check_left_files();
      more = ended_itself && host.keys_typed() > before;
    } catch (const std::exception& e) {
      r.internal_error = e.what();
      more = false;
    }
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.keys = host.keys_typed();
  r.stalled = host.stalled();
  r.violations = disk->violations();
  r.recent_keys = host.recent_keys();
  r.screens = host.screens_seen();
  r.titles = host.titles_seen();
  return r;
}

struct Totals {
  int seeds = 0;
  long keys = 0;
  double seconds = 0;
  ~Totals() {
    if (seeds > 1)
      std::printf("[ monkey   ] %d seeds, %ld keys in %.1f s: %.0f keys per second\n", seeds, keys, seconds,
                  seconds > 0 ? static_cast<double>(keys) / seconds : 0.0);
  }
};
Totals totals;

class Monkey : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Monkey, RandomKeysNeverCrashHangOrHarmTheDisk) {
  const uint32_t seed = GetParam();
  const MonkeySetup setup = monkey_setup(seed);
  const SeedRun r = run_seed(seed, setup);
  ++totals.seeds;
  totals.keys += r.keys;
  totals.seconds += r.seconds;
  const std::string replay = "seed " + std::to_string(seed) + " (" + setup.describe() +
                             "); replay with TRACEVUE_MONKEY_FIRST_SEED=" + std::to_string(seed) +
                             " TRACEVUE_MONKEY_SEEDS=1; the last keys: " + r.recent_keys;
  EXPECT_TRUE(r.internal_error.empty()) << "internal error: " << r.internal_error << "\n" << replay;
  EXPECT_FALSE(r.stalled) << "the program went " << env_number("TRACEVUE_MONKEY_STALL_SECONDS", 20)
                          << " s without waiting for a key\n" << replay;
  for (const std::string& v : r.violations) ADD_FAILURE() << v << "\n" << replay;
  // A run that ended early for any other reason would prove nothing.
  if (r.internal_error.empty() && !r.stalled) {
    EXPECT_EQ(r.keys, env_number("TRACEVUE_MONKEY_KEYS", 8000)) << replay;
  }
  std::string screens;
  for (const auto& [name, n] : r.screens) screens += " " + name + " " + std::to_string(n) + ",";
  if (std::getenv("TRACEVUE_MONKEY_TRACE"))
    for (const auto& [title, n] : r.titles) std::printf("[ monkey   ]   %6d  %s\n", n, title.c_str());
  RecordProperty("keys_per_second", std::to_string(static_cast<int>(r.keys / std::max(r.seconds, 1e-9))));
  std::printf("[ monkey   ] seed %u: %d keys, %d program runs, %.2f s;%s\n", seed, r.keys, r.program_runs,
              r.seconds, screens.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<uint32_t>& i) { return "seed_" + std::to_string(i.param); });

}  // namespace
}  // namespace tv::test
