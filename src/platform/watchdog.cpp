#include "platform/watchdog.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tv {

Watchdog::Watchdog(Clock::time_point deadline, Clock::duration grace, int status, Actions actions)
    : actions_(std::move(actions)) {
  thread_ = std::thread([this, until = deadline + grace, status] { watch(until, status); });
}

Watchdog::~Watchdog() {
  disarm();
  thread_.join();
}

void Watchdog::disarm() {
  {
    std::lock_guard lock(mutex_);
    disarmed_ = true;
  }
  disarmed_cv_.notify_all();
}

void Watchdog::watch(Clock::time_point until, int status) {
  // Held from the decision to act to the end of the process, so disarm() waits there.
  std::unique_lock lock(mutex_);
  if (disarmed_cv_.wait_until(lock, until, [this] { return disarmed_; })) return;
  dump_from_a_copy();
  if (actions_.end) {
    actions_.end();
  } else {
    ::_exit(status);
  }
}

void Watchdog::dump_from_a_copy() {
  if (!actions_.last_dumps) return;
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    // The copy holds only this thread, and the state as it was at the fork.
    actions_.last_dumps();
    ::_exit(0);
  }
  const auto give_up = Clock::now() + dump_patience;
  int wstatus = 0;
  while (::waitpid(child, &wstatus, WNOHANG) == 0) {
    if (Clock::now() >= give_up) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &wstatus, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace tv
