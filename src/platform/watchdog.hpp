#pragma once
// Ends a run that overstays its time even when the program never reaches the host again (a loop
// without a stop check). The host notices the time itself at its next call and ends the run in
// order; only when it has not done so a grace period later does the watchdog act, from its own
// thread, where the program's state may be half changed: the last dumps are written by a forked
// copy of the process (a crash or hang there harms nothing) and the process ends with its status.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tv {

class Watchdog {
 public:
  using Clock = std::chrono::steady_clock;
  struct Actions {
    std::function<void()> last_dumps;  // run in the forked copy; may be empty
    std::function<void()> end;         // default: _exit with the status
  };
  Watchdog(Clock::time_point deadline, Clock::duration grace, int status, Actions actions);
  ~Watchdog();

  // The run ends in order from here. Once the watchdog has begun to act this never returns (the
  // process ends): the two endings never write the dumps at the same time.
  void disarm();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // How long the forked copy may take over the dumps.
  static constexpr auto dump_patience = std::chrono::seconds(5);

 private:
  void watch(Clock::time_point until, int status);
  void dump_from_a_copy();

  Actions actions_;
  std::mutex mutex_;
  std::condition_variable disarmed_cv_;
  bool disarmed_ = false;
  std::thread thread_;
};

}  // namespace tv
