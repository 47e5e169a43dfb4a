// The watchdog that ends a run which overstays --timeout without coming back to the host.
#include "platform/watchdog.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

using Clock = Watchdog::Clock;
using namespace std::chrono_literals;

TEST(Watchdog, ARunThatEndsInTimeIsLeftAlone) {
  std::atomic<bool> ended{false};
  {
    Watchdog dog(Clock::now() + 50ms, 0ms, 3, {{}, [&] { ended = true; }});
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(ended);
}

TEST(Watchdog, PastTheGraceItWritesTheDumpsFromACopyAndEnds) {
  TempDir dir;
  const std::string note = (dir.path() / "last").string();
  std::atomic<bool> ended{false};
  const auto start = Clock::now();
  Watchdog dog(start, 100ms, 3,
               {[&] { std::ofstream(note) << "written by the copy"; }, [&] { ended = true; }});
  while (!ended && Clock::now() - start < 10s) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(ended);
  EXPECT_GE(Clock::now() - start, 100ms);
  EXPECT_EQ(dir.read("last"), "written by the copy");
}

// A program stuck in a loop that never reaches the host again: the process ends with status 3
// and the final dumps show the screen as it was.
TEST(Watchdog, AHeadlessRunStuckInALoopEndsWithStatusThreeAndItsDumps) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's directory
  TempDir dir;
  const HostOptions o =
      host_options(MachineOptions{.dump_dir = (dir.path() / "dump").string(), .timeout_seconds = 0.3}, dir.path());
  std::filesystem::create_directories(o.dump_dir);
  EXPECT_EXIT(
      {
        HeadlessHost host(o);
        Console con(host);
        con.print_at(1, 1, 7, "Stuck in a loop");
        host.guard_with_watchdog(con);
        for (std::atomic<unsigned> spins{0};;) spins.fetch_add(1, std::memory_order_relaxed);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(dump_line(dir.path(), "final.txt", 1).substr(0, 15), "Stuck in a loop");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dump" / "final.png"));
}

}  // namespace
}  // namespace tv::test
